/*
 * Routes a window's messages. WindowProc tries the message map and falls back to DefWindowProc,
 * but hands WM_COMMAND to OnCommand, which tries the window's own map before the application's. A
 * single global names the window whose control notifications OnCommand swallows, and its setter
 * returns the previous one so that a caller can put it back.
 */
#include "Window.h"

#include "App.h"
#include "Menu.h"
#include "TestHooks.h"

#include <utility>

// What a wrapper keeps of its window is the backend's (Detach); letting go of it is the same
// on every platform.
CWnd::~CWnd() {
    Detach();
}

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

namespace {
unsigned long g_controlLookups = 0;
CWnd* g_lockoutNotifyWindow = nullptr;
} // namespace

CWnd* AfxGetLockoutNotifyWindow() {
    return g_lockoutNotifyWindow;
}

CWnd* AfxSetLockoutNotifyWindow(CWnd* window) {
    return std::exchange(g_lockoutNotifyWindow, window);
}

void AfxSendHelpCommand(CWnd* window) {
    CWinApp* app = AfxGetApp();
    CWnd* target = app && app->m_pMainWnd ? app->m_pMainWnd : window;
    if (target)
        target->SendMessage(WM_COMMAND, ID_HELP, 0);
}

unsigned long yox::ControlLookupCount() {
    return g_controlLookups;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    ++g_controlLookups;
    // The first child with the ID wins, so a duplicate further on is never returned.
    for (const auto& child : m_children)
        if (child->m_nID == nID)
            return child.get();
    return nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    // Any nonzero bBigIcon picks slot 1. The handle is stored even with no window attached; only
    // showing it needs one.
    const HICON previous = std::exchange(m_icons[bBigIcon ? 1 : 0], hIcon);
    if (m_hWnd)
        ShowIcon(bBigIcon);
    return previous;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return m_icons[bBigIcon ? 1 : 0];
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    LRESULT result = 0;
    // A handled message returns the handler's result, even when that is 0.
    if (DispatchMessage(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A notification that a control sends while this window exchanges data is the window's
    // own doing, never the user's.
    if (lParam != 0 && AfxGetLockoutNotifyWindow() == this)
        return TRUE;
    if (DispatchMessage(WM_COMMAND, wParam, lParam, nullptr))
        return TRUE;
    // The high word carries the notification code, so 0x00010005 gives ID 5. An ID outside the
    // application's range returns FALSE, which sends the command on to DefWindowProc.
    const UINT id = LOWORD(wParam);
    if (id >= yox::kFirstApplicationCommand && id <= yox::kLastApplicationCommand)
        if (CWinApp* app = AfxGetApp())
            return app->DispatchMessage(WM_COMMAND, wParam, lParam, nullptr) ? TRUE : FALSE;
    return FALSE;
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

void CWnd::DoDataExchange(CDataExchange*) {}
