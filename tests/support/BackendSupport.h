// For the backends' halves of the drive and test-support libraries only.
#pragma once

#include "AfxNative.h"

class CWnd;

namespace yox::test {
// The identifier of the control of `dialog` whose window is `window`: 0 for the dialog's own
// window, -1 for a window that is neither or none.
int ControlOf(const CWnd& dialog, HWND window);
// Whether `dialog` is a dialog that has ended: its window is gone for the user, and a button
// still held over it is released nowhere.
bool HasEnded(const CWnd& dialog);
} // namespace yox::test
