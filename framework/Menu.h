// A menu; the layer's windows have a system menu of their own.
#pragma once

#include "AfxTypes.h"

class CMenu {
public:
    explicit CMenu(HMENU hMenu = nullptr) : m_hMenu(hMenu) {}
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const char* lpszNewItem = nullptr);
    HMENU GetSafeHmenu() const { return m_hMenu; }

private:
    HMENU m_hMenu;
};
