// Reads what a static control shows, through the layer's own window operations.
#pragma once

#include "Wnd.h"

#include <string>

inline std::string LogViewText(const CDialog& dlg) {
    CWnd* pane = dlg.GetDlgItem(1010);
    if (!pane)
        return "<no pane>";
    CString text;
    pane->GetWindowText(text);
    return text.str();
}
