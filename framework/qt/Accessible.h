// What assistive technology reads of a dialog: roles, names and texts of its controls, and
// group boxes that hold the buttons they frame.
#pragma once

class QWidget;

namespace yox::qt {
// Installs the layer's accessibility interfaces, once.
void InstallAccessibility();
// A modal box over `dialog` has come or gone: its controls' enabled state, as assistive
// technology reads it, has changed with it.
void AnnounceBlocked(QWidget* dialog, bool blocked);
} // namespace yox::qt
