// For the Windows halves of the drive and test-support libraries only.
#pragma once

#include <windows.h>

namespace yox::drive {
// Runs the messages that are waiting through the dialog manager, as the modal loop does.
// `until`, when given, is a message (with its wParam) that ends the run once it arrives, or once
// `dialog` is no longer shown; it is not dispatched. False when it did not arrive within a few
// seconds.
bool Pump(HWND dialog, UINT until = 0, WPARAM untilParam = 0);
} // namespace yox::drive
