/*
 * Appends menu entries through the platform's wide call, converting their text first.
 */
#include "Menu.h"

#include "Text.h"

#include <string>

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_hMenu)
        return FALSE;
    // A separator carries no text, so lpszNewItem is ignored.
    if (nFlags & MF_SEPARATOR)
        return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, nullptr);
    const std::wstring text = yox::win32::ToWide(lpszNewItem ? lpszNewItem : "");
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, text.c_str());
}
