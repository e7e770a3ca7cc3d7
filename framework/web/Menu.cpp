/*
 * Adds each menu item in two places, its identifier in ids and its row on the page.
 */
#include "Menu.h"

#include "Mnemonic.h"
#include "Page.h"
#include "Popup.h"

#include <string>
#include <string_view>

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_hMenu)
        return FALSE;
    if (nFlags & MF_SEPARATOR) {
        // The 0 holds the separator's place, so that positions in ids match the page's rows.
        m_hMenu->ids.push_back(0);
        yox::web::page::MenuAppend(m_hMenu->handle, 0, "", -1, "", true);
        return TRUE;
    }
    std::string_view text = lpszNewItem ? lpszNewItem : "";
    std::string_view shortcut;
    // "&Save\tCtrl+S" gives "&Save" and "Ctrl+S"; the shortcut is cut first, while text still
    // reaches past the tab.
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
