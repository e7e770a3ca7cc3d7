#include "DataExchange.h"

#include "ListBox.h"

#include <string_view>
#include <utility>

namespace {
CWnd* g_lockoutNotifyWindow = nullptr;
} // namespace

CWnd* AfxGetLockoutNotifyWindow() {
    return g_lockoutNotifyWindow;
}

CWnd* yox::SetLockoutNotifyWindow(CWnd* window) {
    return std::exchange(g_lockoutNotifyWindow, window);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd())
        return;
    if (CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.Attach(item->GetSafeHwnd(), nIDC);
}

// Push: select the first row, from the top, that begins with the value, without regard to
// case; the selection stays when none does. Pull: the selected row's whole text, or empty.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    const BoundControl* bound = pDX->m_pDlgWnd->GetBoundControl(nIDC);
    CListBox* list = bound ? bound->list : nullptr;
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int sel = list->GetCurSel();
        if (sel != LB_ERR)
            list->GetText(sel, value);
        else
            value.Empty();
        return;
    }
    // The same string, unchanged, and nothing moved in the list since its push: done.
    PushCache& pushed = list->GetPushCache();
    if (pushed.Holds(value))
        return;
    if (list->SelectString(-1, std::string_view(value)) == LB_ERR)
        pushed.Forget();
    else
        pushed.Remember(value);
}

// Push: the control shows the value (a text it already shows is not set again). Pull: the
// control's whole text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const BoundControl* bound = pDX->m_pDlgWnd->GetBoundControl(nIDC);
    if (!bound)
        return;
    CWnd* item = bound->item;
    if (pDX->m_bSaveAndValidate) {
        item->GetWindowText(value);
        return;
    }
    PushCache& pushed = item->GetPushCache();
    if (pushed.Holds(value))
        return;
    item->SetWindowText(value);
    pushed.Remember(value);
}
