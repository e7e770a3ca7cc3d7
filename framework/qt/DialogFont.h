// The screen's dialog units, and the font that stands in for a template's font.
#pragma once

#include "DialogUnits.h"
#include "Resources.h"

#include <QFont>

namespace yox::qt {
// The units on the primary screen.
DialogUnits ScreenDialogUnits();
// The font that stands in for the template's font, at a size where every caption of the
// template fits its control in these units; in units smaller than the screen's (a window shrunk
// to fit), smaller with them, so that each list also shows as many rows as at the normal size.
QFont DialogFont(const DialogTemplate& t, const DialogUnits& du);
} // namespace yox::qt
