// For the backends' halves of the drive and test-support libraries only.
#pragma once

#include "AfxNative.h"
#include "Drive.h"

class CWnd;

namespace yox::drive {
// The identifier of the control of `dialog` whose window is `window`: 0 for the dialog's own
// window, -1 for a window that is neither or none.
int ControlOf(const CWnd& dialog, HWND window);
// The height of a place other than a row (Blank, Above, Below) in a list whose client area runs
// from `top` to `bottom` (exclusive) and whose rows end at `rowsEnd`; false for the blank part
// of a list that its rows fill.
bool HeightOfPlace(ListPlace::Kind kind, int rowsEnd, int top, int bottom, int* y);
// Whether `dialog` is a dialog that has ended: its window is gone for the user, and a button
// still held over it is released nowhere.
bool HasEnded(const CWnd& dialog);
} // namespace yox::drive
