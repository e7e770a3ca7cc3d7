// Linked into a benchmarked program: ends it through its cancel path once its window has
// painted for the first time, controls included.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {
HHOOK g_hook = nullptr;
bool g_done = false;

constexpr UINT kPainted = WM_APP + 0x2F;

// The first paint of a top-level window is followed by a message of ours, which comes out of
// the queue only once that paint has run; it then becomes the cancel command.
LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && !g_done) {
        if (msg->message == WM_PAINT && msg->hwnd &&
            !(::GetWindowLongW(msg->hwnd, GWL_STYLE) & WS_CHILD)) {
            g_done = true;
            ::PostMessageW(msg->hwnd, kPainted, 0, 0);
        }
    }
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == kPainted) {
        for (HWND c = ::GetWindow(msg->hwnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            ::UpdateWindow(c);
        ::GdiFlush();
        msg->message = WM_COMMAND;
        msg->wParam = MAKEWPARAM(IDCANCEL, BN_CLICKED);
        msg->lParam = 0;
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

struct Install {
    Install() {
        g_hook = ::SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, ::GetCurrentThreadId());
    }
} g_install;
} // namespace
