#include "DataExchange.h"

#include "ListBox.h"

#include <cstddef>
#include <string_view>

const yox::BoundControl* yox::BoundControls::Find(int nID) {
    // An exchange asks for its controls in the same order every time: the one after the last
    // one found is tried first.
    const std::size_t n = m_bound.size();
    std::size_t i = m_next;
    for (std::size_t k = 0; k < n; ++k, i = i + 1 < n ? i + 1 : 0) {
        const BoundControl& b = m_bound[i];
        if (b.id == nID) {
            m_next = i + 1 < n ? i + 1 : 0;
            return &b;
        }
    }
    return nullptr;
}

const yox::BoundControl* yox::BoundControls::Bind(const BoundControl& bound) {
    m_bound.push_back(bound);
    m_next = 0;
    return &m_bound.back();
}

const yox::BoundControl* CDataExchange::Control(int nIDC) {
    const yox::BoundControl* bound = m_bound.Find(nIDC);
    if (!bound) {
        CWnd* item = m_pDlgWnd->GetDlgItem(nIDC);
        bound = m_bound.Bind({nIDC, item, dynamic_cast<CListBox*>(item)});
    }
    return bound->item ? bound : nullptr;
}

// The window's exchange record is made here, with data exchange, so that the window needs
// nothing of it but its name.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (!m_boundControls)
        m_boundControls = yox::MakePimpl<yox::BoundControls>();
    CWnd* const previous = AfxSetLockoutNotifyWindow(this);
    CDataExchange dx(this, bSaveAndValidate, *m_boundControls);
    DoDataExchange(&dx);
    AfxSetLockoutNotifyWindow(previous);
    return TRUE;
}

// Binds rControl to control nIDC once: a second wrapper of a control the dialog wraps, which
// shares with the dialog's what the backend keeps of the control (its push cache included).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd())
        return;
    if (CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.Attach(item->GetSafeHwnd(), nIDC);
}

// Push: select the first row, from the top, that begins with the value, without regard to
// case; the selection stays when none does. Pull: the selected row's whole text, or empty.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    const yox::BoundControl* bound = pDX->Control(nIDC);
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
    const yox::BoundControl* bound = pDX->Control(nIDC);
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
