// The Windows half of the drive library: clicks are the controls' own mouse messages, run
// through the dialog manager as the modal loop runs them.
#include "Drive.h"

#include "Pump.h"
#include "Wnd.h"

#include <windows.h>

#include <string>

namespace yox::test {

namespace {
HWND ItemOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}

} // namespace

bool Pump(HWND dialog, UINT until, WPARAM untilParam) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (until && msg.message == until && msg.wParam == untilParam)
                return true;
            if (dialog && ::IsDialogMessageW(dialog, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // A window the messages have closed takes no more of them.
        if (!until || (dialog && !::IsWindowVisible(dialog)))
            return true;
        if (::GetTickCount() - start > 5000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

bool ClickControl(const CWnd& dialog, int id) {
    const HWND control = ItemOf(dialog, id);
    if (!control)
        return false;
    // The system gives a disabled window no mouse input.
    if (::IsWindowEnabled(control) && ::IsWindowEnabled(dialog.GetSafeHwnd()))
        ::SendMessageW(control, BM_CLICK, 0, 0);
    Pump(dialog.GetSafeHwnd());
    return true;
}

bool ClickRow(const CWnd& dialog, int id, std::string_view text) {
    const HWND list = ItemOf(dialog, id);
    if (!list)
        return false;
    const std::string row(text);
    const auto find = [&](LRESULT after) {
        return ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(after),
                              reinterpret_cast<LPARAM>(row.c_str()));
    };
    const LRESULT at = find(-1);
    if (at == LB_ERR || find(at) != at) // none, or more than one
        return false;
    if (::IsWindowEnabled(list)) {
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(at),
                       reinterpret_cast<LPARAM>(&item));
        RECT client{};
        ::GetClientRect(list, &client);
        if (item.top < client.top || item.bottom > client.bottom) {
            ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(at),
                           reinterpret_cast<LPARAM>(&item));
        }
        const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(list, WM_LBUTTONUP, 0, point);
    }
    Pump(dialog.GetSafeHwnd());
    return true;
}

} // namespace yox::test
