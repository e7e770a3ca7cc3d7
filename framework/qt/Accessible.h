// What assistive technology reads of a dialog: roles, names and texts of its controls, and
// group boxes that hold the buttons they frame.
#pragma once

namespace yox::qt {
// Installs the layer's accessibility interfaces, once.
void InstallAccessibility();
} // namespace yox::qt
