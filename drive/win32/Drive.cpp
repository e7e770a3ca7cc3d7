// The Windows half of the drive library. A left click on a button is the button's own
// `BM_CLICK`, which it handles as a press and a release of the mouse; other buttons, the list's
// rows and drags are the controls' own mouse messages. All run through the dialog manager as
// the modal loop runs them.
#include "Drive.h"

#include "App.h"
#include "BackendSupport.h"
#include "Pump.h"
#include "Wnd.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace yox::drive {

// The platform has nothing to set up for windows no user sees.
bool StartHeadless() {
    return AfxWinInit() != FALSE;
}

namespace {
HWND ItemOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}

// The messages of a press and a release of `button`, and what the press holds down.
struct ButtonMessages {
    UINT down, up;
    WPARAM held;
};
ButtonMessages MessagesOf(Button button) {
    switch (button) {
    case Button::Right:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    case Button::Middle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
    case Button::Left:
        break;
    }
    return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
}

LPARAM PointParam(POINT point) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(point.x)),
                      static_cast<WORD>(static_cast<SHORT>(point.y)));
}

// The system gives a disabled window no mouse input, nor one that has ended (a press it had is
// released nowhere).
bool TakesMouse(const CWnd& dialog, HWND control) {
    return ::IsWindowEnabled(control) && ::IsWindowEnabled(dialog.GetSafeHwnd()) &&
           !HasEnded(dialog);
}

// Where `place` is in the client area of `list`; false when the list has no such place.
bool PointOf(HWND list, ListPlace place, POINT* point) {
    RECT client{};
    ::GetClientRect(list, &client);
    const LONG middle = (client.left + client.right) / 2;
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    const auto rowRect = [list](LRESULT row) {
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&item));
        return item;
    };
    if (place.kind == ListPlace::Row) {
        const std::string row(place.row);
        const auto find = [&](LRESULT after) {
            return ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(after),
                                  reinterpret_cast<LPARAM>(row.c_str()));
        };
        const LRESULT at = find(-1);
        if (at == LB_ERR || find(at) != at) // none, or more than one
            return false;
        RECT item = rowRect(at);
        if (item.top < client.top || item.bottom > client.bottom) {
            ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
            item = rowRect(at);
        }
        *point = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        return true;
    }
    const LONG rowsEnd = count > 0 ? rowRect(count - 1).bottom : client.top;
    int y = 0;
    if (!HeightOfPlace(place.kind, static_cast<int>(rowsEnd), static_cast<int>(client.top),
                       static_cast<int>(client.bottom), &y))
        return false;
    *point = {middle, y};
    return true;
}

// Where the pointer of a drag is, in its list's client area.
POINT g_dragPointer{};
} // namespace

bool ClickControl(const CWnd& dialog, int id, Button button) {
    const HWND control = ItemOf(dialog, id);
    if (!control)
        return false;
    if (TakesMouse(dialog, control)) {
        if (button == Button::Left) {
            ::SendMessageW(control, BM_CLICK, 0, 0);
        } else {
            RECT client{};
            ::GetClientRect(control, &client);
            const ButtonMessages m = MessagesOf(button);
            const LPARAM at = PointParam({client.right / 2, client.bottom / 2});
            ::SendMessageW(control, m.down, m.held, at);
            ::SendMessageW(control, m.up, 0, at);
        }
    }
    Pump(dialog.GetSafeHwnd());
    return true;
}

bool ClickRow(const CWnd& dialog, int id, std::string_view text) {
    return ClickInList(dialog, id, {ListPlace::Row, text});
}

bool ClickInList(const CWnd& dialog, int id, ListPlace at, Button button) {
    const HWND list = ItemOf(dialog, id);
    POINT point{};
    if (!list || !PointOf(list, at, &point))
        return false;
    if (TakesMouse(dialog, list)) {
        const ButtonMessages m = MessagesOf(button);
        ::SendMessageW(list, m.down, m.held, PointParam(point));
        ::SendMessageW(list, m.up, 0, PointParam(point));
    }
    Pump(dialog.GetSafeHwnd());
    return true;
}

bool PressInList(const CWnd& dialog, int id, ListPlace at) {
    const HWND list = ItemOf(dialog, id);
    if (!list || !PointOf(list, at, &g_dragPointer))
        return false;
    if (TakesMouse(dialog, list))
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(g_dragPointer));
    Pump(dialog.GetSafeHwnd());
    return true;
}

bool MoveInList(const CWnd& dialog, int id, ListPlace to) {
    const HWND list = ItemOf(dialog, id);
    POINT end{};
    if (!list || !PointOf(list, to, &end))
        return false;
    const LONG step =
        std::max<LONG>(static_cast<LONG>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)), 1);
    while (g_dragPointer.x != end.x || g_dragPointer.y != end.y) {
        g_dragPointer = {end.x, g_dragPointer.y + std::clamp(end.y - g_dragPointer.y, -step, step)};
        if (!HasEnded(dialog))
            ::SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, PointParam(g_dragPointer));
        Pump(dialog.GetSafeHwnd());
    }
    return true;
}

bool ReleaseInList(const CWnd& dialog, int id, ListPlace at) {
    const HWND list = ItemOf(dialog, id);
    if (!list || !PointOf(list, at, &g_dragPointer))
        return false;
    if (!HasEnded(dialog))
        ::SendMessageW(list, WM_LBUTTONUP, 0, PointParam(g_dragPointer));
    Pump(dialog.GetSafeHwnd());
    return true;
}

} // namespace yox::drive
