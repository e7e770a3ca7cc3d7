/*
 * Carries out list box calls on the Qt widget behind the window handle, looked up anew by each
 * call. Without such a widget, calls give LB_ERR, a count of 0 or empty text.
 */
#include "ListBox.h"

#include "ListBoxWidget.h"

namespace {
yox::qt::ListBoxWidget* AsList(HWND hWnd) {
    return dynamic_cast<yox::qt::ListBoxWidget*>(hWnd);
}
} // namespace

int CListBox::AddString(const char* text) {
    yox::qt::ListBoxWidget* list = AsList(m_hWnd);
    // The row returned need not be the last, since a sorted list inserts by text.
    return list ? list->InsertSorted(text ? text : "") : LB_ERR;
}

void CListBox::GetText(int index, CString& text) const {
    yox::qt::ListBoxWidget* list = AsList(m_hWnd);
    if (list && index >= 0 && index < list->count())
        text = CString(std::string_view(list->RowText(index)));
    else
        text.Empty();
}

int CListBox::GetCount() const {
    yox::qt::ListBoxWidget* list = AsList(m_hWnd);
    return list ? list->count() : 0;
}

int CListBox::GetCurSel() const {
    yox::qt::ListBoxWidget* list = AsList(m_hWnd);
    return list ? list->SelectedRow() : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    yox::qt::ListBoxWidget* list = AsList(m_hWnd);
    // With 3 rows, 3 is refused and the selection stays; -1 passes, yet also returns LB_ERR.
    if (!list || index < -1 || index >= list->count())
        return LB_ERR;
    list->SelectRow(index); // -1 takes the selection away, as on the platform
    if (index < 0)
        return LB_ERR;
    return index;
}

int CListBox::GetCaretIndex() const {
    yox::qt::ListBoxWidget* list = AsList(m_hWnd);
    return list ? list->currentRow() : LB_ERR;
}
