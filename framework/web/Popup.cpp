/*
 * Builds a window's system menu, opens it on the page and carries out window commands.
 * CWnd::GetSystemMenu calls NewSystemMenu when the wrapper holds no menu yet, and OpenSystemMenu
 * fetches it through there. CWnd::DefWindowProc passes a masked WM_SYSCOMMAND to WindowCommand,
 * which needs an attached window.
 */
#include "Popup.h"

#include "DialogRules.h"
#include "Element.h"
#include "Menu.h"
#include "Page.h"
#include "Window.h"

#include <memory>
#include <utility>

namespace yox::web {

namespace {
// The menus live as long as their windows' wrappers hold them (CWnd::m_sysMenu).
struct OwnedMenu : CMenu {
    // The base is initialized before m_popup, so popup.get() is read while the parameter still
    // owns the object.
    explicit OwnedMenu(std::unique_ptr<Popup> popup)
        : CMenu(popup.get()), m_popup(std::move(popup)) {}
    std::unique_ptr<Popup> m_popup;
};
} // namespace

std::unique_ptr<CMenu> NewSystemMenu(CWnd* wnd) {
    auto result = std::make_unique<OwnedMenu>(
        std::make_unique<Popup>(page::NewMenu(wnd->GetSafeHwnd()->handle)));
    for (const SystemMenuItem& item : SystemMenuItems())
        result->AppendMenu(item.command ? MF_STRING : MF_SEPARATOR, item.command, item.text);
    return result;
}

void OpenSystemMenu(CWnd* wnd, int x, int y, bool byKey) {
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (!menu || !menu->GetSafeHmenu())
        return;
    const Element* window = wnd->GetSafeHwnd();
    Popup* popup = menu->GetSafeHmenu();
    // The page lays a window out itself: it neither moves nor maximizes one.
    const WindowState state{
        .minimized = window->minimized, .minimizeBox = window->minimizeBox, .movable = false};
    // Set again at each opening, since minimized may have changed since the last one; separators
    // have id 0 and are skipped.
    for (const UINT id : popup->ids)
        if (id)
            page::MenuEnable(popup->handle, id, SystemCommandEnabled(id, state));
    page::MenuOpen(popup->handle, x, y, byKey);
}

void WindowCommand(CWnd* wnd, UINT command) {
    Element* window = wnd->GetSafeHwnd();
    switch (command) {
    case SC_CLOSE:
        wnd->SendMessage(WM_CLOSE);
        break;
    case SC_MINIMIZE:
    case SC_RESTORE: {
        const bool minimize = command == SC_MINIMIZE;
        // A repeated command does nothing. Minimizing needs the minimize box, restoring does not.
        if (window->minimized != minimize && (!minimize || window->minimizeBox)) {
            // The model changes before WM_PAINT is sent, so a handler that asks IsIconic gets the
            // new state.
            window->minimized = minimize;
            page::SetMinimized(window->handle, minimize);
            wnd->SendMessage(WM_PAINT);
        }
        break;
    }
    case SC_KEYMENU:
        OpenSystemMenu(wnd, 0, 0, true);
        break;
    default:
        break;
    }
}

} // namespace yox::web
