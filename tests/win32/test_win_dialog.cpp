// What only the Windows build has to show, on the platform's own dialog manager: the routing
// of the platform's messages, the data exchange and its guard, the system menu, help, the
// captions measured by the platform, the executable's resources, and the keyboard interface
// with its two focus corrections. The behaviour both builds share is in the suites written
// once (../test_*.cpp), which this build runs too.
#include "App.h"
#include "Caption.h"
#include "DialogRules.h"
#include "WinSupport.h"

#include <string>
#include <vector>

namespace {
using Sim = WinSim;

const std::string kLaunch = Record("", "Simulation launched", "Null");

TEST_F(Sim, RestartEmptiesTheLogAndDisabledButtonsSendNothing) {
    WriteBytes("YOXLog.txt", Record("a", "b", "c"));
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDC_ADD_LOCAL); // disabled now
    ::SendMessageW(Item(IDC_ADD_LOCAL), BM_CLICK, 0, 0);
    Pump(Dialog());
    Click(IDC_RESTART);
    EXPECT_EQ(LogFile(), Record("Adding Local", "Restart", "Null"));
}

// Another program can send a dialog the command of a control that no click reaches: a disabled
// button's, or a disabled list's after it moved the selection itself; or it can send the
// button its click. Each changes nothing.
TEST_F(Sim, CommandsFromDisabledControlsChangeNothing) {
    enum How { Sent, Posted, PostedWithoutHandle, ButtonClicked };
    struct Row {
        const char* name;
        bool viewing; // during Show Log
        int id;
        How how;
    };
    const Row rows[] = {
        {"Ended in Null", false, IDC_ENDED, Sent},
        {"Ended in Null, posted without its handle", false, IDC_ENDED, PostedWithoutHandle},
        {"Ended in Null, its click", false, IDC_ENDED, ButtonClicked},
        {"Add DSA Local during Show Log", true, IDC_ADD_LOCAL, Sent},
        {"Add DSA Local during Show Log, posted", true, IDC_ADD_LOCAL, Posted},
        {"a row of the list during Show Log", true, IDC_STATE_LIST, Sent},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir dir;
        Launch();
        if (row.viewing)
            Click(IDC_SHOW_LOG);
        const std::string buttons = EnabledEventButtons();
        const HWND control = Item(row.id);
        ASSERT_FALSE(::IsWindowEnabled(control));
        const bool list = row.id == IDC_STATE_LIST;
        if (list)
            ::SendMessageA(control, LB_SETCURSEL, 4, 0);
        const WPARAM command = MAKEWPARAM(row.id, list ? LBN_SELCHANGE : BN_CLICKED);
        const auto from = reinterpret_cast<LPARAM>(control);
        switch (row.how) {
        case Sent:
            ::SendMessageW(Dialog(), WM_COMMAND, command, from);
            break;
        case Posted:
            ::PostMessageW(Dialog(), WM_COMMAND, command, from);
            break;
        case PostedWithoutHandle:
            ::PostMessageW(Dialog(), WM_COMMAND, command, 0);
            break;
        case ButtonClicked:
            ::SendMessageW(control, BM_CLICK, 0, 0);
            break;
        }
        Pump(Dialog());
        EXPECT_EQ(LogFile(), kLaunch);
        EXPECT_EQ(EnabledEventButtons(), buttons);
        EXPECT_EQ(::IsWindowEnabled(Item(IDC_QUIT_VIEW)) != FALSE, row.viewing);
        // The program goes on from where it was, as if nothing had come.
        if (row.viewing)
            Click(IDC_QUIT_VIEW);
        Click(IDC_ADD_LOCAL);
        EXPECT_EQ(SelectedRow(), "Adding Local");
        EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
        m_dlg.reset();
    }
}

// What the layer keeps of a control's text is the control's, whichever wrapper set it: a
// control has two wrappers once data exchange binds one, and a wrapper can be bound to another
// control.
TEST_F(Sim, EachWrapperOfAControlSetsATextTheControlDoesNotShow) {
    Launch();
    const auto textOf = [](HWND h) {
        wchar_t text[64] = {};
        ::GetWindowTextW(h, text, 64);
        return std::wstring(text);
    };
    const HWND view = Item(IDC_LOG_VIEW), button = Item(IDC_SHOW_LOG);
    CWnd first, second;
    first.Attach(view, IDC_LOG_VIEW);
    second.Attach(view, IDC_LOG_VIEW);
    first.SetWindowText("one");
    second.SetWindowText("two");
    first.SetWindowText("one");
    EXPECT_EQ(textOf(view), L"one") << "the other wrapper set the control's text meanwhile";
    first.Attach(button, IDC_SHOW_LOG);
    first.SetWindowText("one");
    EXPECT_EQ(textOf(button), L"one") << "the wrapper bound to another control";
}

TEST_F(Sim, ExchangeSelectsByPrefixWithoutNotifyingAndPullsTheRow) {
    Launch();
    // A push that the program makes never reads back as a user's selection.
    for (const char* state : {"Nominal", "Deleting", "Add Failed", "Null"}) {
        Click(IDC_RESTART);
        SelectRow(state);
        EXPECT_EQ(SelectedRow(), state);
        EXPECT_EQ(m_dlg->State().str(), state);
    }
    const std::string before = LogFile();
    m_dlg->UpdateData(FALSE);
    Pump(Dialog());
    EXPECT_EQ(LogFile(), before);
    // A notification arriving while the window exchanges data is ignored: the guard.
    ::SendMessageA(Item(IDC_STATE_LIST), LB_SETCURSEL, 0, 0);
    EXPECT_EQ(AfxGetLockoutNotifyWindow(), nullptr);
    m_dlg->UpdateData(TRUE);
    EXPECT_EQ(m_dlg->State().str(), "Add Failed");
    ::SendMessageA(Item(IDC_STATE_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    m_dlg->UpdateData(TRUE);
    EXPECT_EQ(m_dlg->State().str(), "");
}

// Closes the next window of this thread whose caption is `caption` once it shows, noting the
// text of its static controls.
struct WindowCloser {
    static inline std::wstring caption;
    static inline std::string seen;
    static inline HWND owner = nullptr;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        struct Find {
            HWND found = nullptr;
        } find;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                wchar_t text[64] = {};
                ::GetWindowTextW(w, text, 64);
                if (caption == text && ::IsWindowVisible(w)) {
                    reinterpret_cast<Find*>(p)->found = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&find));
        if (!find.found)
            return;
        ::KillTimer(nullptr, id);
        owner = ::GetWindow(find.found, GW_OWNER);
        seen.clear();
        ::EnumChildWindows(
            find.found,
            [](HWND c, LPARAM) -> BOOL {
                char text[128] = {};
                ::GetWindowTextA(c, text, 128);
                seen += std::string(text) + "|";
                return TRUE;
            },
            0);
        ::PostMessageW(find.found, WM_COMMAND, IDOK, 0);
        ::PostMessageW(find.found, WM_CLOSE, 0, 0);
    }
    static void Arm(const wchar_t* text) {
        caption = text;
        seen = "<not shown>";
        owner = nullptr;
        ::SetTimer(nullptr, 0, 50, Tick);
    }
};

TEST_F(Sim, SystemMenuEndsWithTheAboutEntryWhoseCommandOpensTheBox) {
    Launch(true);
    const HMENU menu = ::GetSystemMenu(Dialog(), FALSE);
    const int n = ::GetMenuItemCount(menu);
    ASSERT_GE(n, 2);
    EXPECT_TRUE(::GetMenuState(menu, static_cast<UINT>(n - 2), MF_BYPOSITION) & MF_SEPARATOR);
    char text[64] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(n - 1), text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About YOX...");
    EXPECT_EQ(::GetMenuItemID(menu, n - 1), static_cast<UINT>(IDM_ABOUTBOX));

    // The command with any of its four low bits set opens the box too.
    for (WPARAM command : {WPARAM{IDM_ABOUTBOX}, WPARAM{IDM_ABOUTBOX | 0x3}}) {
        WindowCloser::Arm(L"About YOX");
        ::SendMessageW(Dialog(), WM_SYSCOMMAND, command, 0);
        // After the icon control: the three texts.
        EXPECT_NE(WindowCloser::seen.find("|YOX Version 1.0|\xA9 2026 The YOX developers, MIT|OK|"),
                  std::string::npos)
            << WindowCloser::seen;
        EXPECT_EQ(WindowCloser::owner, Dialog());
    }
    EXPECT_TRUE(::IsWindowEnabled(Dialog()));
    EXPECT_EQ(LogFile(), kLaunch);
}

// Presses Enter once the About box is the active window, through the system's input queue;
// closes the box after some 5 s more if the key did not.
struct EnterInAboutBox {
    static inline bool pressed = false;
    static inline bool closed = false; // by the fallback
    static inline int ticks = 0;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = ::FindWindowW(nullptr, L"About YOX");
        if (!box || !::IsWindowVisible(box))
            return;
        // However the box fares, it is closed in the end, so that the test fails and goes on.
        if (++ticks > 200 && !closed) { // 10 s
            closed = true;
            ::PostMessageW(box, WM_CLOSE, 0, 0);
            return;
        }
        if (!pressed && ::GetForegroundWindow() == box) {
            INPUT keys[2] = {};
            for (INPUT& key : keys) {
                key.type = INPUT_KEYBOARD;
                key.ki.wVk = VK_RETURN;
            }
            keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
            ::SendInput(2, keys, sizeof(INPUT));
            pressed = true;
        }
    }
};

// Enter in the About box presses its OK, the focused button, and reaches nothing else.
TEST_F(Sim, EnterInTheAboutBoxPressesOk) {
    Launch(true);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, EnterInAboutBox::Tick);
    ::SendMessageW(Dialog(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(EnterInAboutBox::pressed);
    EXPECT_FALSE(EnterInAboutBox::closed);
    EXPECT_FALSE(m_dlg->IsEnded());
    EXPECT_EQ(LogFile(), kLaunch);
}

// Notes whether a popup menu of this thread shows, and closes it once it does.
struct MenuWatch {
    static inline bool opened = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND menu = ::FindWindowW(L"#32768", nullptr);
        if (menu && ::IsWindowVisible(menu)) {
            opened = true;
            ::EndMenu();
        }
    }
};

// Alt+Space opens the system menu also where a button that disabled itself holds the focus.
TEST_F(Sim, AltSpaceOpensTheSystemMenuWhileADisabledButtonHoldsTheFocus) {
    Launch(true);
    Key(VK_TAB);
    ASSERT_EQ(FocusId(), IDC_ADD_LOCAL);
    Key(VK_SPACE); // Adding Local: the button disables itself
    ASSERT_FALSE(::IsWindowEnabled(Item(IDC_ADD_LOCAL)));
    ASSERT_EQ(FocusId(), 0) << "the dialog holds the focus for it";
    MenuWatch::opened = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, MenuWatch::Tick);
    KeyAlt(VK_SPACE);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(MenuWatch::opened);
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
}

TEST_F(Sim, HelpKeyEndsInTheFailedToLaunchMessage) {
    Launch(true);
    WindowCloser::Arm(L"test_win_dialog"); // captioned with the application's name
    Key(VK_F1);
    EXPECT_NE(WindowCloser::seen.find("Failed to launch help."), std::string::npos)
        << WindowCloser::seen;
    EXPECT_EQ(LogFile(), kLaunch);
}

// Tab is the platform's own on this backend, and the layer's rule is its reference: from every
// stop, both ways, in each mode, the two agree.
TEST_F(Sim, ThePlatformsTabAgreesWithTheLayersRule) {
    Launch(true);
    const DialogTemplate* t = AfxGetResourceSet().FindDialog(IDD_MAIN_DIALOG);
    ASSERT_NE(t, nullptr);
    for (int id : {0, IDC_ADD_LOCAL, IDC_SHOW_LOG}) {
        SCOPED_TRACE(id);
        if (id)
            Click(id);
        std::vector<HWND> handles;
        std::vector<yox::DialogControl> controls;
        for (HWND c = ::GetWindow(Dialog(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            ASSERT_LT(handles.size(), t->controls.size());
            const ControlTemplate& row = t->controls[handles.size()];
            const unsigned codes = row.kind == ControlKind::PushButton ? yox::kPushButton
                                   : row.kind == ControlKind::ListBox
                                       ? yox::kWantsArrows | yox::kWantsCharacters
                                       : yox::kStatic;
            controls.push_back(yox::ControlOf(row, codes, ::IsWindowEnabled(c) != FALSE,
                                              ::IsWindowVisible(c) != FALSE));
            handles.push_back(c);
        }
        int compared = 0;
        for (size_t from = 0; from < handles.size(); ++from) {
            if (!yox::CanTakeFocus(controls[from]))
                continue;
            for (bool forward : {true, false}) {
                const int to = yox::NextFocusStop(controls, static_cast<int>(from), forward, false);
                ASSERT_GE(to, 0);
                EXPECT_EQ(::GetNextDlgTabItem(Dialog(), handles[from], !forward),
                          handles[static_cast<size_t>(to)])
                    << "from " << from << (forward ? " forward" : " back");
                ++compared;
            }
        }
        EXPECT_GE(compared, 4);
    }
}

// The whole window, frame included, lies inside the work area, and every control inside the
// window, where the screen is smaller than the window's normal size too: the window shrinks
// by the layer's rule, as the other build's does.
TEST_F(Sim, TheWindowAndEachControlLieInsideTheWorkArea) {
    Launch(true);
    EXPECT_EQ(LeavesArea(Dialog(), MonitorWorkArea(Dialog())), "");
}

// Each caption's text, in the dialog's font at the screen's resolution, lies inside its control:
// one line across the width, and a multiline button's wrapped lines inside its height. A
// button's room is the label its caption is drawn in; what the buttons draw is read back from
// their pixels in test_win_captions.cpp.
TEST_F(Sim, EveryCaptionFitsItsControl) {
    Launch(true);
    const HDC dc = ::GetDC(Dialog());
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(Dialog(), WM_GETFONT, 0, 0)));
    int measured = 0;
    for (HWND c = ::GetWindow(Dialog(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        wchar_t text[128] = {};
        ::GetWindowTextW(c, text, 128);
        if (!*text)
            continue;
        RECT rc;
        ::GetClientRect(c, &rc);
        const LONG style = ::GetWindowLongW(c, GWL_STYLE);
        wchar_t cls[16] = {};
        ::GetClassNameW(c, cls, 16);
        const bool button = std::wstring(cls) == L"Button" && (style & 0xF) != BS_GROUPBOX;
        const bool multiline = button && (style & BS_MULTILINE);
        // A button's caption lies in its label, as test_win_captions.cpp reads it drawn.
        const RECT room = button ? yox::win32::ButtonLabel(c, rc) : rc;
        RECT need{0, 0, room.right - room.left, 0};
        ::DrawTextW(dc, text, -1, &need, DT_CALCRECT | (multiline ? DT_WORDBREAK : DT_SINGLELINE));
        const int id = static_cast<short>(::GetDlgCtrlID(c));
        EXPECT_LE(need.right, room.right - room.left) << id;
        EXPECT_LE(need.bottom, room.bottom - room.top) << id;
        ++measured;
    }
    EXPECT_EQ(measured, 20); // every control of the template with a caption
    ::SelectObject(dc, old);
    ::ReleaseDC(Dialog(), dc);
}

// The pictures and the version block are real resources of the executable, where the taskbar,
// the task switcher and the file's properties look for them.
TEST(Resources, IconGroupAndVersionBlockAreInTheExecutable) {
    const HMODULE self = ::GetModuleHandleW(nullptr);
    ASSERT_NE(::FindResourceW(self, MAKEINTRESOURCEW(IDI_MAIN), MAKEINTRESOURCEW(14)), nullptr);
    for (int size : {32, 16}) {
        const HANDLE icon =
            ::LoadImageW(self, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(static_cast<HICON>(icon), &info));
        BITMAP bits{};
        ::GetObjectW(info.hbmMask, sizeof bits, &bits);
        EXPECT_EQ(bits.bmWidth, size);
        ::DeleteObject(info.hbmMask);
        ::DeleteObject(info.hbmColor);
        ::DestroyIcon(static_cast<HICON>(icon));
    }

    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<char> block(::GetFileVersionInfoSizeW(path, &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0x1u);
    EXPECT_EQ(fixed->dwFileOS, 0x4u);
    EXPECT_EQ(fixed->dwFileType, 0x1u);
    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"CompanyName", L""},
        {L"FileDescription", L"YOX MFC Application"},
        {L"FileVersion", L"1, 0, 0, 1"},
        {L"InternalName", L"YOX"},
        {L"LegalTrademarks", L""},
        {L"OriginalFilename", L"YOX.EXE"},
        {L"ProductName", L"YOX Application"},
        {L"ProductVersion", L"1, 0, 0, 1"},
    };
    for (const auto& [key, value] : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        wchar_t* text = nullptr;
        length = 0;
        ASSERT_TRUE(
            ::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length))
            << key;
        EXPECT_EQ(std::wstring(text, wcsnlen(text, length)), value) << key;
    }
    DWORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(*translation, 0x04B00409u);
}

} // namespace
