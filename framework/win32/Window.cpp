// Windows and controls of the dialog layer on the platform's own window manager: each object
// wraps a window handle, and the work is the platform's.
#include "Window.h"

#include "App.h"
#include "DC.h"
#include "DialogProc.h"
#include "Icons.h"
#include "Text.h"

#include <string>
#include <utility>
#include <vector>

// ---- windows --------------------------------------------------------------------------------

// Besides its handle, a window keeps the text the layer last gave it, so that a push is never
// read back from the window, and the text a handler set that the window does not show yet: a
// handler may set a control's text many times (a replayed record, line by line), and the
// platform then sets and repaints it once, when the handler ends. More than one object can wrap
// the same control (the dialog's and data exchange's), so the text kept is trusted only while
// the window names this object as the last to set its text.
struct CWnd::NativeState {
    std::string shown;   // what the window shows, when `known`
    std::string pending; // the text it gets at the handler's end, when `hasPending`
    bool known = false;
    bool hasPending = false;

    static void Show(CWnd* window, std::string_view text);
    static void ShowPending();
};

namespace {
// The window's property naming the state of the object whose text it shows.
constexpr const wchar_t* kTextKeeper = L"YoxTextKeeper";

// The windows with a text waiting, in the order they were given one.
std::vector<CWnd*>& Waiting() {
    static std::vector<CWnd*> waiting;
    return waiting;
}
} // namespace

void CWnd::NativeState::Show(CWnd* window, std::string_view text) {
    NativeState& state = *window->m_native;
    state.hasPending = false;
    state.pending.clear();
    if (!state.known || ::GetPropW(window->m_hWnd, kTextKeeper) != &state) {
        state.shown = yox::win32::WindowText(window->m_hWnd);
        state.known = true;
        ::SetPropW(window->m_hWnd, kTextKeeper, &state);
    }
    // The same text again would only repaint the control.
    if (state.shown == text)
        return;
    state.shown = text;
    ::SetWindowTextW(window->m_hWnd, yox::win32::ToWide(text).c_str());
}

void CWnd::NativeState::ShowPending() {
    std::vector<CWnd*> waiting = std::move(Waiting());
    Waiting().clear();
    for (CWnd* window : waiting)
        if (window->m_hWnd && window->m_native && window->m_native->hasPending)
            Show(window, std::string(std::move(window->m_native->pending)));
}

void yox::win32::ShowPendingTexts() {
    CWnd::NativeState::ShowPending();
}

void CWnd::Attach(HWND hWnd, int nID) {
    // What was kept belongs to the window this object wrapped before.
    Detach();
    m_hWnd = hWnd;
    m_nID = nID;
}

void CWnd::Detach() {
    if (m_native && m_native->hasPending)
        std::erase(Waiting(), this);
    if (m_native && m_hWnd && ::GetPropW(m_hWnd, kTextKeeper) == m_native.get())
        ::RemovePropW(m_hWnd, kTextKeeper);
    m_native.reset();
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
        ::SetPropW(dialog, yox::win32::kFocusHeld, m_hWnd);
        ::SetFocus(dialog);
    }
    const BOOL wasDisabled = ::EnableWindow(m_hWnd, bEnable);
    if (bEnable && ::GetPropW(dialog, yox::win32::kFocusHeld) == m_hWnd) {
        ::RemovePropW(dialog, yox::win32::kFocusHeld);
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
    if (!m_hWnd)
        return;
    if (!m_native)
        m_native = yox::MakePimpl<NativeState>();
    if (!yox::win32::InDialogHandler()) {
        NativeState::Show(this, text);
        return;
    }
    if (!m_native->hasPending)
        Waiting().push_back(this);
    m_native->pending.assign(text);
    m_native->hasPending = true;
}

// The platform's control takes its text whole, once the handler ends; until then a text that
// grew only has its new part added to what waits.
void CWnd::ExtendWindowText(std::string_view text, std::size_t shown) {
    if (m_hWnd && m_native && m_native->hasPending && m_native->pending.size() == shown &&
        shown <= text.size() && yox::win32::InDialogHandler()) {
        m_pushCache.Forget();
        m_native->pending.append(text.substr(shown));
        return;
    }
    SetWindowText(text);
}

void CWnd::GetWindowText(CString& text) const {
    if (!m_hWnd)
        text = CString();
    else if (m_native && m_native->hasPending)
        text = CString(m_native->pending);
    else
        text = CString(yox::win32::WindowText(m_hWnd));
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
