#include "Menu.h"

#include "DialogRules.h"
#include "Element.h"
#include "Mnemonic.h"
#include "Page.h"
#include "Popup.h"
#include "Window.h"

#include <string>
#include <string_view>

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_hMenu)
        return FALSE;
    if (nFlags & MF_SEPARATOR) {
        m_hMenu->ids.push_back(0);
        yox::web::page::MenuAppend(m_hMenu->handle, 0, "", -1, "", true);
        return TRUE;
    }
    std::string_view text = lpszNewItem ? lpszNewItem : "";
    std::string_view shortcut;
    if (const size_t tab = text.find('\t'); tab != std::string_view::npos) {
        shortcut = text.substr(tab + 1);
        text = text.substr(0, tab);
    }
    const yox::PrefixedText shown = yox::ResolvePrefixes(text);
    m_hMenu->ids.push_back(nIDNewItem);
    yox::web::page::MenuAppend(
        m_hMenu->handle, nIDNewItem, shown.text,
        shown.underlined.empty() ? -1 : static_cast<int>(shown.underlined.front()), shortcut,
        false);
    return TRUE;
}

namespace yox::web {

namespace {
// The menus live as long as their windows' wrappers hold them (CWnd::m_sysMenu).
struct OwnedMenu : CMenu {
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
    for (const UINT id : popup->ids)
        if (id)
            page::MenuEnable(popup->handle, id, SystemCommandEnabled(id, state));
    page::MenuOpen(popup->handle, x, y, byKey);
}

} // namespace yox::web
