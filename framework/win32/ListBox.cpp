#include "ListBox.h"

#include "Text.h"

#include <string>

int CListBox::AddString(const char* text) {
    if (!m_hWnd)
        return LB_ERR;
    // Rows move: what data exchange pushed into the list is looked at again.
    GetPushCache().Forget();
    const std::wstring wide = yox::win32::ToWide(text ? text : "");
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

void CListBox::GetText(int index, CString& text) const {
    const LRESULT length =
        m_hWnd ? ::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) : LB_ERR;
    if (length == LB_ERR) {
        text.Empty();
        return;
    }
    // One more for the terminator: a length of 5 needs 6 characters, and the resize below cuts
    // back to 5.
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT n = ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
    text = CString(yox::win32::FromWide(wide));
}

int CListBox::GetCount() const {
    return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)) : 0;
}

int CListBox::GetCurSel() const {
    return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)) : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    if (!m_hWnd)
        return LB_ERR;
    // The selection moves: a push of the string selected before is done again.
    GetPushCache().Forget();
    return static_cast<int>(::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int CListBox::GetCaretIndex() const {
    return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0)) : LB_ERR;
}
