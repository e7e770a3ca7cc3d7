// Windows and controls of the dialog layer on the platform's own window manager: each object
// wraps a window handle, and the work is the platform's.
#include "Window.h"

#include "App.h"
#include "DC.h"
#include "DialogProc.h"
#include "Icons.h"
#include "Text.h"

#include <utility>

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

// The platform's control takes its text whole.
void CWnd::ExtendWindowText(std::string_view text, std::size_t) {
    SetWindowText(text);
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

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) {
    yox::win32::WantDefaultProcessing();
    return 0;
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
