#include "FocusHold.h"

namespace {
// The dialog's property naming the control it holds the focus for (the test-support library
// reads it by this name).
constexpr const wchar_t* kFocusHeld = L"YoxFocusHeld";
} // namespace

void yox::win32::HoldFocusFor(HWND dialog, HWND control) {
    if (::GetFocus() != control)
        return;
    ::SetPropW(dialog, kFocusHeld, control);
    ::SetFocus(dialog);
}

void yox::win32::GiveBackHeldFocus(HWND dialog, HWND control) {
    if (::GetPropW(dialog, kFocusHeld) != control)
        return;
    ::RemovePropW(dialog, kFocusHeld);
    if (::GetFocus() == dialog)
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

HWND yox::win32::HeldFocus(HWND dialog) {
    auto* held = static_cast<HWND>(::GetPropW(dialog, kFocusHeld));
    if (held && ::GetFocus() != dialog) {
        DropHeldFocus(dialog);
        return nullptr;
    }
    return held;
}

void yox::win32::DropHeldFocus(HWND dialog) {
    ::RemovePropW(dialog, kFocusHeld);
}
