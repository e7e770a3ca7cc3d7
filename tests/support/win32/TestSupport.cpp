// The Windows half of the test-support library: clicks are the controls' own mouse messages,
// keys go through the system's input queue and the dialog manager, as a user's do.
#include "TestSupport.h"

#include "ControlOf.h"
#include "Wnd.h"

#include <windows.h>

#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace yox::test {

TempWorkDir::TempWorkDir(std::string_view prefix, bool enter) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned n = ::GetTickCount();; ++n) {
        m_path = base / (std::string(prefix) + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
                         std::to_string(n));
        std::error_code error;
        if (std::filesystem::create_directory(m_path, error))
            break;
        if (error)
            throw std::runtime_error("cannot create a temporary directory in " + base.string());
    }
    if (enter) {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    if (!m_previous.empty())
        std::filesystem::current_path(m_previous, ignored);
    // A test may have made a file read-only to make the program fail; such a file cannot be
    // deleted as it is.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(m_path, ignored);
}

namespace {
HWND ItemOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}

// Runs the messages that are waiting through the dialog manager, as the modal loop does.
// `until`, when given, is a message that ends the run once it arrives; it is not dispatched.
// False when it did not arrive within a few seconds.
bool Pump(HWND dialog, UINT until = 0, WPARAM untilKey = 0) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (until && msg.message == until && msg.wParam == untilKey)
                return true;
            if (dialog && ::IsDialogMessageW(dialog, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!until)
            return true;
        if (::GetTickCount() - start > 5000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// A key no keyboard has: its release, sent after a user's keys, arrives after them.
constexpr WORD kSentinelKey = VK_F24;
} // namespace

bool ClickControl(const CWnd& dialog, int id) {
    const HWND control = ItemOf(dialog, id);
    if (!control)
        return false;
    // The system gives a disabled window no mouse input.
    if (::IsWindowEnabled(control) && ::IsWindowEnabled(dialog.GetSafeHwnd()))
        ::SendMessageW(control, BM_CLICK, 0, 0);
    Pump(dialog.GetSafeHwnd());
    return true;
}

bool ClickRow(const CWnd& dialog, int id, std::string_view text) {
    const HWND list = ItemOf(dialog, id);
    if (!list)
        return false;
    const std::string row(text);
    const auto find = [&](LRESULT after) {
        return ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(after),
                              reinterpret_cast<LPARAM>(row.c_str()));
    };
    const LRESULT at = find(-1);
    if (at == LB_ERR || find(at) != at) // none, or more than one
        return false;
    if (::IsWindowEnabled(list)) {
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(at),
                       reinterpret_cast<LPARAM>(&item));
        RECT client{};
        ::GetClientRect(list, &client);
        if (item.top < client.top || item.bottom > client.bottom) {
            ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(at),
                           reinterpret_cast<LPARAM>(&item));
        }
        const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(list, WM_LBUTTONUP, 0, point);
    }
    Pump(dialog.GetSafeHwnd());
    return true;
}

bool WaitUntilActive(const CWnd& dialog) {
    const HWND window = dialog.GetSafeHwnd();
    if (!window || !::IsWindowVisible(window))
        return false;
    ::SetForegroundWindow(window);
    const DWORD start = ::GetTickCount();
    while (::GetForegroundWindow() != window || ::GetActiveWindow() != window) {
        if (::GetTickCount() - start > 5000)
            return false;
        Pump(window);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    Pump(window);
    return true;
}

namespace {
// The named keys in the platform's virtual-key codes.
constexpr std::pair<int, WORD> kKeyCodes[] = {
    {Tab, VK_TAB},       {Left, VK_LEFT},   {Right, VK_RIGHT},   {Up, VK_UP},
    {Down, VK_DOWN},     {Home, VK_HOME},   {End, VK_END},       {PageUp, VK_PRIOR},
    {PageDown, VK_NEXT}, {Space, VK_SPACE}, {Return, VK_RETURN}, {Enter, VK_RETURN},
    {Escape, VK_ESCAPE}, {F1, VK_F1},       {F4, VK_F4}};
} // namespace

bool PressKey(const CWnd& dialog, int key, unsigned modifiers) {
    WORD vk = 0;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        vk = static_cast<WORD>(key); // the platform's codes for these are their characters
    for (const auto& [name, code] : kKeyCodes)
        if (key == name)
            vk = code;
    if (!vk)
        return false;
    // The keypad's Enter is the main one's code from the extended part of the keyboard.
    const DWORD extended = key == Enter ? KEYEVENTF_EXTENDEDKEY : 0;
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
    for (const auto& [modifier, code] : held)
        if (modifiers & modifier)
            add(code, false);
    add(vk, false, extended);
    add(vk, true, extended);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        if (modifiers & it->first)
            add(it->second, true);
    add(kSentinelKey, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const bool arrived = Pump(dialog.GetSafeHwnd(), WM_KEYUP, kSentinelKey);
    Pump(dialog.GetSafeHwnd()); // what the keys posted
    return arrived;
}

int FocusedControl(const CWnd& dialog) {
    const HWND window = dialog.GetSafeHwnd();
    const HWND focus = ::GetFocus();
    if (focus == window) {
        // The layer's key filter notes the control that disabled itself with the focus, for
        // which the window now holds it.
        if (const HWND held = static_cast<HWND>(::GetPropW(window, L"YoxFocusHeld")))
            return ControlOf(dialog, held);
        return 0;
    }
    if (!focus || ::GetParent(focus) != window)
        return -1;
    return ControlOf(dialog, focus);
}

bool FocusControl(const CWnd& dialog, int id) {
    const HWND control = ItemOf(dialog, id);
    if (!control)
        return false;
    ::SetFocus(control);
    Pump(dialog.GetSafeHwnd());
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
