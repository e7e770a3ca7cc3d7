#include "Window.h"

#include "DC.h"
#include "Element.h"
#include "Icons.h"
#include "Menu.h"
#include "Page.h"
#include "Popup.h"

#include <algorithm>

// A wrapper's window is the backend's model, which lives as long as its dialog's window: the
// wrapper needs nothing beyond the pointer.
struct CWnd::NativeState {};

void CWnd::Attach(HWND hWnd, int nID) {
    Detach();
    m_hWnd = hWnd;
    m_nID = nID;
}

void CWnd::Detach() {
    m_hWnd = nullptr;
}

PushCache& CWnd::GetPushCache() {
    return m_hWnd ? m_hWnd->pushes : PushCache::None();
}

// The window's own messages go straight through its map: no window system carries them here.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

// The title bar shows the small icon, or the big one where there is no small one.
void CWnd::ShowIcon(BOOL) {
    if (HICON shown = m_icons[0] ? m_icons[0] : m_icons[1])
        yox::web::page::SetWindowIcon(m_hWnd->handle, shown->small);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd)
        return FALSE;
    const BOOL wasDisabled = !m_hWnd->enabled;
    // The control keeps the focus if it has it, as on the desktop: the page marks it disabled
    // rather than taking it out of the focus.
    m_hWnd->SetEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && m_hWnd->enabled;
}

void CWnd::SetWindowText(std::string_view text) {
    GetPushCache().Forget();
    if (m_hWnd)
        m_hWnd->SetText(text);
}

void CWnd::ExtendWindowText(std::string_view text, std::size_t shown) {
    GetPushCache().Forget();
    if (m_hWnd)
        m_hWnd->AppendText(text.substr(std::min(shown, text.size())));
}

void CWnd::GetWindowText(CString& text) const {
    if (!m_hWnd)
        text.Empty();
    else
        text = CString(std::string_view(m_hWnd->text));
}

BOOL CWnd::IsIconic() const {
    return m_hWnd && m_hWnd->minimized;
}

void CWnd::GetClientRect(CRect* rect) const {
    *rect = CRect{};
    if (m_hWnd && m_hWnd->kind == yox::web::Element::Kind::Window) {
        rect->right = m_hWnd->clientWidth;
        rect->bottom = m_hWnd->clientHeight;
    } else if (m_hWnd && m_hWnd->row) {
        rect->right = m_hWnd->row->cx;
        rect->bottom = m_hWnd->row->cy;
    }
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!m_hWnd || bRevert || m_hWnd->kind != yox::web::Element::Kind::Window)
        return nullptr;
    if (!m_sysMenu)
        m_sysMenu = yox::web::NewSystemMenu(this);
    return m_sysMenu.get();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_ICONERASEBKGND:
        return 1; // the page draws a minimized window's frame itself
    case WM_SYSCOMMAND:
        if (m_hWnd)
            yox::web::WindowCommand(this, static_cast<UINT>(wParam) & yox::kSystemCommandMask);
        return 0;
    default:
        return 0;
    }
}
