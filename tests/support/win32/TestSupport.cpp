// The Windows half of the test-support library: keys go through the system's input queue and
// the dialog manager, as a user's do.
#include "TestSupport.h"

#include "BackendSupport.h"
#include "Wnd.h"
#include "win32/Pump.h"

#include <windows.h>

#include <iterator>
#include <utility>
#include <vector>

namespace yox::test {

namespace {
// A key no keyboard has: its release, sent after a user's keys, arrives after them.
constexpr WORD kSentinelKey = VK_F24;
} // namespace

bool WaitUntilActive(const CWnd& dialog) {
    const HWND window = dialog.GetSafeHwnd();
    if (!window || !::IsWindowVisible(window))
        return false;
    ::SetForegroundWindow(window);
    const DWORD start = ::GetTickCount();
    while (::GetForegroundWindow() != window || ::GetActiveWindow() != window) {
        if (::GetTickCount() - start > 5000)
            return false;
        drive::Pump(window);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    drive::Pump(window);
    return true;
}

namespace {
HWND ItemOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}

// The named keys in the platform's virtual-key codes.
constexpr std::pair<int, WORD> kKeyCodes[] = {
    {Tab, VK_TAB},       {Left, VK_LEFT},   {Right, VK_RIGHT},   {Up, VK_UP},
    {Down, VK_DOWN},     {Home, VK_HOME},   {End, VK_END},       {PageUp, VK_PRIOR},
    {PageDown, VK_NEXT}, {Space, VK_SPACE}, {Return, VK_RETURN}, {Enter, VK_RETURN},
    {Escape, VK_ESCAPE}, {F1, VK_F1},       {F4, VK_F4}};
} // namespace

namespace {
WORD VirtualKey(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return static_cast<WORD>(key); // the platform's codes for these are their characters
    for (const auto& [name, code] : kKeyCodes)
        if (key == name)
            return code;
    return 0;
}

// Set when a menu or a box that the keys opened is still open after them.
bool g_leftOpen = false;
HWND g_typedInto = nullptr;

// The keys end in a menu or a box that is still open: its loop holds the thread, and only a
// timer reaches it there. It is closed, so that the test goes on.
void CALLBACK EndLeftOpen(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    g_leftOpen = true;
    ::EndMenu();
    if (const HWND box = ::GetActiveWindow(); box && box != g_typedInto)
        ::PostMessageW(box, WM_CLOSE, 0, 0);
}
} // namespace

bool PressKey(const CWnd& dialog, int key, unsigned modifiers) {
    return PressKeys(dialog, {{key, modifiers}});
}

bool PressKeys(const CWnd& dialog, const std::vector<Stroke>& strokes) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD code, bool up, DWORD flags = 0) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = code;
        in.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
        inputs.push_back(in);
    };
    const std::pair<unsigned, WORD> held[] = {
        {Shift, VK_SHIFT}, {Control, VK_CONTROL}, {Alt, VK_MENU}};
    for (const Stroke& stroke : strokes) {
        const WORD vk = VirtualKey(stroke.key);
        if (!vk)
            return false;
        // The keypad's Enter is the main one's code from the extended part of the keyboard.
        const DWORD extended = stroke.key == Enter ? KEYEVENTF_EXTENDEDKEY : 0;
        for (const auto& [modifier, code] : held)
            if (stroke.modifiers & modifier)
                add(code, false);
        add(vk, false, extended);
        add(vk, true, extended);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it)
            if (stroke.modifiers & it->first)
                add(it->second, true);
    }
    add(kSentinelKey, true);
    g_leftOpen = false;
    g_typedInto = dialog.GetSafeHwnd();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 5000, EndLeftOpen);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const bool arrived = drive::Pump(dialog.GetSafeHwnd(), WM_KEYUP, kSentinelKey);
    drive::Pump(dialog.GetSafeHwnd()); // what the keys posted
    ::KillTimer(nullptr, timer);
    return arrived && !g_leftOpen;
}

int FocusedControl(const CWnd& dialog) {
    const HWND window = dialog.GetSafeHwnd();
    const HWND focus = ::GetFocus();
    if (focus == window) {
        // The layer's key filter notes the control that disabled itself with the focus, for
        // which the window now holds it.
        if (const HWND held = static_cast<HWND>(::GetPropW(window, L"YoxFocusHeld")))
            return drive::ControlOf(dialog, held);
        return 0;
    }
    if (!focus || ::GetParent(focus) != window)
        return -1;
    return drive::ControlOf(dialog, focus);
}

bool FocusControl(const CWnd& dialog, int id) {
    const HWND control = ItemOf(dialog, id);
    if (!control)
        return false;
    ::SetFocus(control);
    drive::Pump(dialog.GetSafeHwnd());
    return true;
}

namespace {
ScreenRect FromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}
} // namespace

ScreenRect WindowFrame(const CWnd& dialog) {
    RECT frame{};
    ::GetWindowRect(dialog.GetSafeHwnd(), &frame);
    return FromRect(frame);
}

ScreenRect WorkArea(const CWnd& dialog) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(dialog.GetSafeHwnd(), MONITOR_DEFAULTTONEAREST),
                      &monitor);
    return FromRect(monitor.rcWork);
}

} // namespace yox::test
