/*
 * Answers the list box calls from the element's own rows, selection and caret, without asking the
 * page. A null window or one of another kind counts as no list: the count is then 0, a position or
 * an added row gives LB_ERR, and the text comes back empty.
 */
#include "ListBox.h"

#include "Element.h"

namespace {
yox::web::Element* AsList(HWND hWnd) {
    return hWnd && hWnd->kind == yox::web::Element::Kind::List ? hWnd : nullptr;
}
} // namespace

int CListBox::AddString(const char* text) {
    yox::web::Element* list = AsList(m_hWnd);
    return list ? list->InsertRow(text ? text : "") : LB_ERR;
}

void CListBox::GetText(int index, CString& text) const {
    const yox::web::Element* list = AsList(m_hWnd);
    if (list && index >= 0 && index < static_cast<int>(list->rows.size()))
        text = CString(std::string_view(list->rows[static_cast<size_t>(index)]));
    else
        text.Empty();
}

int CListBox::GetCount() const {
    const yox::web::Element* list = AsList(m_hWnd);
    return list ? static_cast<int>(list->rows.size()) : 0;
}

int CListBox::GetCurSel() const {
    const yox::web::Element* list = AsList(m_hWnd);
    return list ? list->selected : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    yox::web::Element* list = AsList(m_hWnd);
    if (!list || index < -1 || index >= static_cast<int>(list->rows.size()))
        return LB_ERR;
    list->SelectRow(index); // -1 takes the selection away, as on the platform
    // Taking the selection away gives LB_ERR, just as a rejected index does, so the result alone
    // does not tell them apart.
    return index < 0 ? LB_ERR : index;
}

int CListBox::GetCaretIndex() const {
    const yox::web::Element* list = AsList(m_hWnd);
    return list ? list->caret : LB_ERR;
}
