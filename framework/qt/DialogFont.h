// The screen's dialog units, and the font that stands in for a template's font.
#pragma once

#include "DialogUnits.h"
#include "Resources.h"

#include <QFont>

namespace yox::qt {
// The units on the primary screen.
DialogUnits ScreenDialogUnits();
// The font that stands in for the template's font.
QFont DialogFont(const FontTemplate& font);
} // namespace yox::qt
