#include "DataExchange.h"

#include "ListBox.h"

#include <cstddef>
#include <string_view>

namespace {
// The control nIDC of the exchanging window, looked up the first time only; null when there is
// none.
const BoundControl* Bound(CDataExchange* pDX, int nIDC) {
    CWnd* dlg = pDX->m_pDlgWnd;
    const BoundControl* bound = dlg->FindBoundControl(nIDC);
    if (!bound) {
        CWnd* item = dlg->GetDlgItem(nIDC);
        bound = dlg->BindControl({nIDC, item, dynamic_cast<CListBox*>(item)});
    }
    return bound->item ? bound : nullptr;
}
} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd())
        return;
    if (CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.Attach(item->GetSafeHwnd(), nIDC);
}

// Push: select the first row, from the top, that begins with the value, without regard to
// case; the selection stays when none does. Pull: the selected row's whole text, or empty.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    const BoundControl* bound = Bound(pDX, nIDC);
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

// Push: the control shows the value (a text it already shows is not set again, one it shows
// the start of gets the rest appended). Pull: the control's whole text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const BoundControl* bound = Bound(pDX, nIDC);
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
    std::size_t shown = 0;
    if (pushed.Grown(value, &shown))
        item->ExtendWindowText(value, shown);
    else
        item->SetWindowText(value);
    pushed.Remember(value);
}
