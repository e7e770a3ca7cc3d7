#include "Menu.h"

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
    result->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
    result->AppendMenu(MF_STRING, SC_MOVE, "&Move");
    result->AppendMenu(MF_STRING, SC_SIZE, "&Size");
    result->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    result->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    result->AppendMenu(MF_SEPARATOR);
    result->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return result;
}

void OpenSystemMenu(CWnd* wnd, int x, int y, bool byKey) {
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (!menu || !menu->GetSafeHmenu())
        return;
    const Element* window = wnd->GetSafeHwnd();
    Popup* popup = menu->GetSafeHmenu();
    for (const UINT id : popup->ids) {
        switch (id) {
        case SC_RESTORE:
            page::MenuEnable(popup->handle, id, window->minimized);
            break;
        case SC_MOVE: // a page cannot mean these of a window it lays out itself
        case SC_SIZE:
        case SC_MAXIMIZE:
            page::MenuEnable(popup->handle, id, false);
            break;
        case SC_MINIMIZE:
            page::MenuEnable(popup->handle, id, window->minimizeBox && !window->minimized);
            break;
        default:
            break;
        }
    }
    page::MenuOpen(popup->handle, x, y, byKey);
}

} // namespace yox::web
