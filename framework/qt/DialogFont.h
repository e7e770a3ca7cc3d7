// The screen's dialog units, and the font that stands in for a template's font.
#pragma once

#include "DialogUnits.h"
#include "Resources.h"

#include <QFont>

namespace yox::qt {
// The units on the primary screen.
DialogUnits ScreenDialogUnits();
// The font that stands in for the template's font, at a size where every caption of the
// template fits its control.
QFont DialogFont(const DialogTemplate& t);
} // namespace yox::qt
