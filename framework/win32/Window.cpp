// Windows, controls, menus, painting and data exchange of the dialog layer on the platform's
// own window manager: each object wraps a window handle, and the work is the platform's.
#include "Window.h"

#include "App.h"
#include "Win32Internal.h"

#include <utility>

namespace {
// The layer's bytes are Western text whatever the user's code page is.
constexpr UINT kCodePage = 1252;
} // namespace

namespace yox::win32 {

std::wstring ToWide(std::string_view text) {
    if (text.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                          nullptr, nullptr);
    return bytes;
}

std::string WindowText(HWND hWnd) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    const int n = ::GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return FromWide(text);
}

} // namespace yox::win32

// ---- windows --------------------------------------------------------------------------------

// A window here is its handle and nothing more.
struct CWnd::NativeState {};

void CWnd::NativeStateDelete::operator()(NativeState* state) const {
    delete state;
}

CWnd::~CWnd() {
    Detach();
}

void CWnd::Attach(HWND hWnd, int nID) {
    m_hWnd = hWnd;
    m_nID = nID;
}

void CWnd::Detach() {
    m_hWnd = nullptr;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd)
        return FALSE;
    const HWND dialog = ::GetParent(m_hWnd);
    if (!bEnable && ::GetFocus() == m_hWnd && yox::win32::DialogFromHandle(dialog)) {
        // The platform would leave no control with the focus, and the keys would stop working.
        // The dialog holds it for this control instead, and hands it back if the control
        // comes back first; until then the keys go on from this control.
        ::SetPropW(dialog, L"YoxFocusHeld", m_hWnd);
        ::SetFocus(dialog);
    }
    const BOOL wasDisabled = ::EnableWindow(m_hWnd, bEnable);
    if (bEnable && ::GetPropW(dialog, L"YoxFocusHeld") == m_hWnd) {
        ::RemovePropW(dialog, L"YoxFocusHeld");
        if (::GetFocus() == dialog)
            ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWnd), TRUE);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && ::IsWindowEnabled(m_hWnd);
}

void CWnd::SetWindowText(std::string_view text) {
    m_pushCache.Forget();
    // The same text again would only repaint the control.
    if (m_hWnd && yox::win32::WindowText(m_hWnd) != text)
        ::SetWindowTextW(m_hWnd, yox::win32::ToWide(text).c_str());
}

void CWnd::GetWindowText(CString& text) const {
    text = m_hWnd ? CString(yox::win32::WindowText(m_hWnd)) : CString();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    const HICON previous = std::exchange(m_icons[bBigIcon ? 1 : 0], hIcon);
    // The platform shows the small icon in the caption and the big one in the task switcher:
    // each gets the group's picture of its size.
    if (m_hWnd)
        ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                       reinterpret_cast<LPARAM>(bBigIcon ? hIcon : yox::win32::SmallIconOf(hIcon)));
    return previous;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!m_hWnd)
        return nullptr;
    const HMENU menu = ::GetSystemMenu(m_hWnd, bRevert);
    if (!menu)
        return nullptr;
    if (!m_sysMenu || m_sysMenu->GetSafeHmenu() != menu)
        m_sysMenu = std::make_unique<CMenu>(menu);
    return m_sysMenu.get();
}

BOOL CWnd::IsIconic() const {
    return m_hWnd && ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(CRect* rect) const {
    *rect = CRect{};
    RECT rc;
    if (m_hWnd && ::GetClientRect(m_hWnd, &rc))
        *rect = CRect{rc.left, rc.top, rc.right, rc.bottom};
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd)
        return 0;
    // The program hands the layer's paint object where the platform expects its device context.
    if (message == WM_ICONERASEBKGND && wParam)
        wParam = reinterpret_cast<WPARAM>(reinterpret_cast<CDC*>(wParam)->GetSafeHdc());
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

// ---- menus ----------------------------------------------------------------------------------

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_hMenu)
        return FALSE;
    if (nFlags & MF_SEPARATOR)
        return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, nullptr);
    const std::wstring text = yox::win32::ToWide(lpszNewItem ? lpszNewItem : "");
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, text.c_str());
}

// ---- painting -------------------------------------------------------------------------------

struct CPaintDC::NativeState {
    HWND hWnd;
    PAINTSTRUCT ps;
};

void CPaintDC::NativeStateDelete::operator()(NativeState* state) const {
    delete state;
}

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(nullptr) {
    if (pWnd && pWnd->GetSafeHwnd()) {
        m_native.reset(new NativeState{pWnd->GetSafeHwnd(), {}});
        m_hDC = ::BeginPaint(m_native->hWnd, &m_native->ps);
    }
}

CPaintDC::~CPaintDC() {
    if (m_native)
        ::EndPaint(m_native->hWnd, &m_native->ps);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return m_hDC && hIcon && ::DrawIcon(m_hDC, x, y, hIcon);
}

void CDC::FillSolidRect(const CRect& rect, DWORD rgb) {
    if (!m_hDC)
        return;
    // The layer's colours are 0xRRGGBB; the platform's are 0x00BBGGRR.
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const RECT rc{rect.left, rect.top, rect.right, rect.bottom};
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

// ---- list box -------------------------------------------------------------------------------

int CListBox::AddString(const char* text) {
    if (!m_hWnd)
        return LB_ERR;
    // Rows move: what data exchange pushed into the list is looked at again.
    m_pushCache.Forget();
    if (CDialog* dialog = yox::win32::DialogFromHandle(::GetParent(m_hWnd)))
        if (CWnd* item = dialog->GetDlgItem(m_nID))
            item->GetPushCache().Forget();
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
    return m_hWnd ? static_cast<int>(
                        ::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0))
                  : LB_ERR;
}

int CListBox::GetCaretIndex() const {
    return m_hWnd ? static_cast<int>(::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0)) : LB_ERR;
}
