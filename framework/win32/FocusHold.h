// The focus a disabled control holds. The platform leaves no control with the focus when the
// focused one is disabled, and the keys would stop working; the dialog takes the focus and holds
// it for that control instead, and hands it back if the control comes back first. Until then
// the keys go on from that control (KeyFilter.cpp).
#pragma once

#include "AfxNative.h"

namespace yox::win32 {

// Before `control` of `dialog` is disabled: where it has the focus, the dialog takes it and
// holds it for the control.
void HoldFocusFor(HWND dialog, HWND control);
// After `control` is enabled again: the focus that `dialog` holds for it goes back to it.
void GiveBackHeldFocus(HWND dialog, HWND control);
// The control `dialog` holds the focus for, or null; none once the focus has gone elsewhere.
HWND HeldFocus(HWND dialog);
// `dialog` holds the focus for no control any more: the focus goes elsewhere.
void DropHeldFocus(HWND dialog);

} // namespace yox::win32
