/*
 * Gives the tests a scratch directory, file and geometry helpers, and the fixture that drives the
 * simulator's dialog. Launch must come first, since the other actions and readers go through the
 * dialog it creates. Actions send messages or queue input and then call Pump, so that posted work
 * is handled before a test reads the list, the log view or the focus.
 */
#include "WinSupport.h"

#include "App.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

TempWorkDir::TempWorkDir() {
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    m_previous = previous;
    // The tick count is just a starting number: a name already taken moves on to the next one,
    // while another error throws, as retrying it could loop forever.
    for (unsigned n = ::GetTickCount();; ++n) {
        m_path = std::string(base) + "yox-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 std::to_string(n);
        if (::CreateDirectoryA(m_path.c_str(), nullptr))
            break;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot make a test directory");
    }
    ::SetCurrentDirectoryA(m_path.c_str());
}

static void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    const HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Following these two entries would recurse into the same directory or climb out of
            // it.
            if (name == "." || name == "..")
                continue;
            // A read-only file cannot be deleted, so its attributes are cleared first; the
            // directory test below uses those read earlier by the search.
            const std::string full = path + "\\" + name;
            ::SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                ::DeleteFileA(full.c_str());
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    ::RemoveDirectoryA(path.c_str());
}

// The working directory is left first, because Windows does not remove a directory that is a
// process's current one.
TempWorkDir::~TempWorkDir() {
    ::SetCurrentDirectoryA(m_previous.c_str());
    RemoveTree(m_path);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

RECT WindowRect(HWND h) {
    RECT rc;
    ::GetWindowRect(h, &rc);
    return rc;
}

RECT MonitorWorkArea(HWND h) {
    MONITORINFO monitor{};
    // GetMonitorInfoW uses the size to tell which structure it is given, and fails if it is not
    // set.
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

std::string Describe(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return out.str();
}

std::string LeavesArea(HWND dialog, const RECT& area) {
    const RECT window = WindowRect(dialog);
    if (window.left < area.left || window.top < area.top || window.right > area.right ||
        window.bottom > area.bottom)
        return "the window " + Describe(window) + " leaves the work area " + Describe(area);
    RECT client;
    ::GetClientRect(dialog, &client);
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // A RECT is laid out as two POINTs, so mapping 2 points turns both corners from screen to
        // client coordinates, where the client area starts at (0, 0).
        RECT rc = WindowRect(c);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
        if (rc.left < 0 || rc.top < 0 || rc.right > client.right || rc.bottom > client.bottom)
            return "control " + std::to_string(static_cast<short>(::GetDlgCtrlID(c))) + " at " +
                   Describe(rc) + " leaves the client area " + Describe(client);
    }
    return {};
}

void Pump(HWND dialog) {
    MSG msg;
    // PeekMessageW does not wait, so the loop ends once the queue is empty. A message that
    // IsDialogMessageW has handled must not be dispatched again.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (dialog && ::IsDialogMessageW(dialog, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void WinSim::Launch(bool shown) {
    m_dlg = std::make_unique<CFlowSimDlg>();
    AfxGetApp()->m_pMainWnd = m_dlg.get(); // as the application does
    ASSERT_TRUE(m_dlg->CreateModeless(shown));
    if (shown) {
        ::SetForegroundWindow(Dialog());
        Pump(Dialog());
    }
}

void WinSim::TearDown() {
    // The dialog is destroyed before the fixture's members, thus while the temporary directory
    // still exists. The pump then runs without a dialog, as there is no window left to route keys
    // to.
    m_dlg.reset();
    Pump();
}

std::string WinSim::EnabledEventButtons() const {
    std::string bits;
    for (int id : kEventButtonIds)
        bits += ::IsWindowEnabled(Item(id)) ? '1' : '0';
    return bits;
}

std::string WinSim::SelectedRow() const {
    const HWND list = Item(IDC_STATE_LIST);
    const LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR)
        return {};
    // LB_GETTEXT also writes a terminator, which lands on the null that std::string keeps after
    // its last character.
    std::string text(static_cast<size_t>(::SendMessageA(list, LB_GETTEXTLEN, sel, 0)), '\0');
    ::SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

std::string WinSim::LogView() const {
    // One extra character leaves room for the terminator: a text of 5 gets a buffer of 6,
    // GetWindowTextA returns 5, and the resize trims to that.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(Item(IDC_LOG_VIEW))) + 1, '\0');
    text.resize(static_cast<size_t>(
        ::GetWindowTextA(Item(IDC_LOG_VIEW), text.data(), static_cast<int>(text.size()))));
    return text;
}

void WinSim::Click(int id) {
    ASSERT_NE(Item(id), nullptr) << "no control " << id;
    // A disabled button takes no click, as with the mouse.
    if (::IsWindowEnabled(Item(id)))
        ::SendMessageW(Item(id), BM_CLICK, 0, 0);
    Pump(Dialog());
}

void WinSim::SelectRow(const std::string& text) {
    const HWND list = Item(IDC_STATE_LIST);
    // Starting at -1 searches the whole list from the top; the match covers the full row text but
    // ignores case.
    const LRESULT row = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    // LB_SETCURSEL sends no notification, so LBN_SELCHANGE is sent to the dialog by hand
    // afterwards. A failed assertion leaves this function, not the calling test.
    ASSERT_NE(row, LB_ERR) << text;
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_STATE_LIST, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    Pump(Dialog());
}

void WinSim::KeyAlt(WORD vk) {
    KeyWith(vk, VK_MENU);
}

void WinSim::Key(WORD vk, bool shift) {
    KeyWith(vk, shift ? VK_SHIFT : 0);
}

// Builds the presses in nested order: with Shift and Tab the four inputs are Shift down, Tab down,
// Tab up, Shift up. A modifier of 0 leaves the key's two alone. SendInput feeds the system's input
// queue, so the keys go to whichever window has the focus, and the dialog should be shown and in
// front.
void WinSim::KeyWith(WORD vk, WORD modifier) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD key, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    if (modifier)
        add(modifier, false);
    add(vk, false);
    add(vk, true);
    if (modifier)
        add(modifier, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // The input reaches this thread's queue with a delay, so one pump could find it empty; five
    // rounds allow about 50 ms.
    for (int i = 0; i < 5; ++i) {
        ::Sleep(10);
        Pump(Dialog());
    }
}

int WinSim::FocusId() const {
    const HWND focus = ::GetFocus();
    if (!focus)
        return -2;
    if (focus == Dialog())
        return 0;
    // The cast brings an id stored as 65535 back to -1, the usual id of static controls.
    return static_cast<short>(::GetDlgCtrlID(focus));
}
