// Windows and controls of the dialog layer on the platform's own window manager: each object
// wraps a window handle, and the work is the platform's.
#include "Window.h"

#include "App.h"
#include "DC.h"
#include "FocusHold.h"
#include "HandlerScope.h"
#include "Icons.h"
#include "Text.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// ---- windows --------------------------------------------------------------------------------

namespace {
// What the layer keeps of one window, shared by every wrapper of it (a dialog's control has
// the dialog's, and data exchange can bind one more): the text the layer last gave it, so that
// a push is never read back from the window; the text a handler set that the window does not
// show yet (a handler may set a control's text many times, a replayed record line by line, and
// the platform then sets and repaints it once, when the handler ends); and what data exchange
// last pushed into it. The window's user data points to it while a wrapper holds it, so that
// each new wrapper of the window finds it.
struct WindowRecord : std::enable_shared_from_this<WindowRecord>, yox::win32::PendingText {
    explicit WindowRecord(HWND hWnd) : window(hWnd) {}
    ~WindowRecord();
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;

    // The record of `hWnd`, made with its first wrapper.
    static std::shared_ptr<WindowRecord> Of(HWND hWnd);
    void Show(std::string_view text);
    void ShowPending() override {
        if (hasPending)
            Show(std::string(std::move(pending)));
    }

    HWND window;
    PushCache pushes;
    std::string shown;   // what the window shows, when `known`
    std::string pending; // the text it gets at the handler's end, when `hasPending`
    bool known = false;
    bool hasPending = false;
};

WindowRecord::~WindowRecord() {
    if (hasPending)
        yox::win32::Withdraw(this);
    if (::GetWindowLongPtrW(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

std::shared_ptr<WindowRecord> WindowRecord::Of(HWND hWnd) {
    if (auto* kept = reinterpret_cast<WindowRecord*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA)))
        if (std::shared_ptr<WindowRecord> record = kept->weak_from_this().lock())
            return record;
    auto record = std::make_shared<WindowRecord>(hWnd);
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record.get()));
    return record;
}

void WindowRecord::Show(std::string_view text) {
    hasPending = false;
    pending.clear();
    if (!known) {
        shown = yox::win32::WindowText(window);
        known = true;
    }
    // The same text again would only repaint the control.
    if (shown == text)
        return;
    shown = text;
    ::SetWindowTextW(window, yox::win32::ToWide(text).c_str());
}
} // namespace

struct CWnd::NativeState {
    std::shared_ptr<WindowRecord> record;
};

void CWnd::Attach(HWND hWnd, int nID) {
    Detach();
    m_hWnd = hWnd;
    m_nID = nID;
    if (hWnd)
        m_native = yox::MakePimpl<NativeState>(NativeState{WindowRecord::Of(hWnd)});
}

void CWnd::Detach() {
    m_native.reset();
    m_hWnd = nullptr;
}

PushCache& CWnd::GetPushCache() {
    return m_native ? m_native->record->pushes : PushCache::None();
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd)
        return FALSE;
    // A control keeps the focus while it is disabled: its dialog holds it (FocusHold.h).
    const HWND dialog =
        (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr;
    if (dialog && !bEnable)
        yox::win32::HoldFocusFor(dialog, m_hWnd);
    const BOOL wasDisabled = ::EnableWindow(m_hWnd, bEnable);
    if (dialog && bEnable)
        yox::win32::GiveBackHeldFocus(dialog, m_hWnd);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && ::IsWindowEnabled(m_hWnd);
}

void CWnd::SetWindowText(std::string_view text) {
    if (!m_native)
        return;
    WindowRecord& record = *m_native->record;
    record.pushes.Forget();
    if (!yox::win32::InDialogHandler()) {
        record.Show(text);
        return;
    }
    if (!record.hasPending)
        yox::win32::ShowAtHandlerEnd(&record);
    record.pending.assign(text);
    record.hasPending = true;
}

// The platform's control takes its text whole, once the handler ends; until then a text that
// grew only has its new part added to what waits.
void CWnd::ExtendWindowText(std::string_view text, std::size_t shown) {
    WindowRecord* record = m_native ? m_native->record.get() : nullptr;
    if (record && record->hasPending && record->pending.size() == shown && shown <= text.size() &&
        yox::win32::InDialogHandler()) {
        record->pushes.Forget();
        record->pending.append(text.substr(shown));
        return;
    }
    SetWindowText(text);
}

void CWnd::GetWindowText(CString& text) const {
    if (!m_hWnd)
        text = CString();
    else if (m_native && m_native->record->hasPending)
        text = CString(m_native->record->pending);
    else
        text = CString(yox::win32::WindowText(m_hWnd));
}

// The platform shows the small icon in the caption and the big one in the task switcher: each
// gets the group's picture of its size.
void CWnd::ShowIcon(BOOL bBigIcon) {
    const HICON icon = m_icons[bBigIcon ? 1 : 0];
    ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                   reinterpret_cast<LPARAM>(bBigIcon ? icon : yox::win32::SmallIconOf(icon)));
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
