// The window at the keyboard, on either platform: Tab and the arrows, the list's keys, the
// mnemonics, Space and Enter, the focus a control keeps when it disables itself, and where the
// window opens. Written once for both builds, through the test-support library's keys.
#include "App.h"
#include "SimFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
// The keys and modifiers by name (declared here, so that they hide the platform's functions of
// the same names).
using yox::test::Alt;
using yox::test::Control;
using yox::test::Down;
using yox::test::End;
using yox::test::Enter;
using yox::test::Escape;
using yox::test::FocusControl;
using yox::test::Home;
using yox::test::Left;
using yox::test::NoModifier;
using yox::test::PageDown;
using yox::test::PageUp;
using yox::test::Return;
using yox::test::Right;
using yox::test::ScreenRect;
using yox::test::Shift;
using yox::test::Space;
using yox::test::Tab;
using yox::test::Up;

const std::string kLaunch = Record("", "Simulation launched", "Null");

class Keyboard : public SimFixture {
protected:
    void SetUp() override { Launch(/*shown=*/true); }
};

TEST_F(Keyboard, TabWalksTheEnabledTabStopsInCreationOrderFromExit) {
    EXPECT_EQ(Focus(), IDCANCEL);
    for (int id :
         {IDC_ADD_LOCAL, IDC_ADD_REMOTE, IDC_STATE_LIST, IDC_RESTART, IDC_SHOW_LOG, IDCANCEL}) {
        Key(Tab);
        EXPECT_EQ(Focus(), id);
    }
    Key(Tab, Shift);
    EXPECT_EQ(Focus(), IDC_SHOW_LOG);
    Key(Tab, Shift); // Quit and Next are disabled
    EXPECT_EQ(Focus(), IDC_RESTART);
    Key(Tab, Control); // Ctrl changes nothing of Tab
    EXPECT_EQ(Focus(), IDC_SHOW_LOG);
    Key(Tab, Control | Shift);
    EXPECT_EQ(Focus(), IDC_RESTART);
    EXPECT_EQ(LogFile(), kLaunch); // moving the focus fired nothing
}

// The arrows move within the group of the focused control, Left and Right as Up and Down, onto
// push buttons and the list only: never onto the title, the frames and the group boxes that
// stand between them.
TEST_F(Keyboard, ArrowsMoveTheFocusWithinAGroupOnly) {
    Key(Right); // Exit is a group of its own
    EXPECT_EQ(Focus(), IDCANCEL);
    Key(Tab);
    ASSERT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Right);
    EXPECT_EQ(Focus(), IDC_ADD_REMOTE);
    Key(Left);
    EXPECT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Left); // back from the group's first button: round to its last control, the list
    EXPECT_EQ(Focus(), IDC_STATE_LIST);
    Key(Tab, Shift);
    ASSERT_EQ(Focus(), IDC_ADD_REMOTE);
    Key(Down); // the disabled event buttons are skipped; the list closes the group
    EXPECT_EQ(Focus(), IDC_STATE_LIST);
    Key(Down); // the list keeps its arrows: on the last row, Down forces it again
    EXPECT_EQ(Focus(), IDC_STATE_LIST);
    const std::string forcedNull = kLaunch + Record("Null", "State forced", "Null");
    EXPECT_EQ(LogFile(), forcedNull);
    Key(Up);
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_EQ(LogFile(), forcedNull + Record("Null", "State forced", "Nominal"));
}

// The group runs from its own WS_GROUP control: going back from its first focusable control
// wraps to its last one, never into the group before (Exit), where the next Enter would end
// the program.
TEST_F(Keyboard, ArrowsBackFromAGroupsFirstControlWrapToItsLast) {
    Key(Tab);
    ASSERT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Up);
    EXPECT_EQ(Focus(), IDC_STATE_LIST);
    Key(Tab); // into the next group, to its first enabled button
    ASSERT_EQ(Focus(), IDC_RESTART);
    Key(Left);
    EXPECT_EQ(Focus(), IDC_SHOW_LOG); // Next and Quit are disabled
    Key(Left);
    EXPECT_EQ(Focus(), IDC_RESTART);
    Key(Right);
    EXPECT_EQ(Focus(), IDC_SHOW_LOG);
    Key(Down); // round to Restart, never onto the group box
    EXPECT_EQ(Focus(), IDC_RESTART);
    Key(Return);
    EXPECT_FALSE(m_dlg->IsEnded());
    EXPECT_EQ(LogFile(), Record("Null", "Restart", "Null"));
}

// With Ctrl (and Shift) an arrow moves as it does alone, never onto a static or a group box; with
// Alt alone it is a system key and the focus stays. Also from a button that disabled itself.
TEST_F(Keyboard, ArrowsWithCtrlMoveAsAloneAndWithAltLeaveTheFocus) {
    struct Case {
        int from;
        int key;
        unsigned modifiers;
        int to;
    };
    const Case cases[] = {
        {IDCANCEL, Right, Control, IDCANCEL}, // a group of its own
        {IDCANCEL, Left, Control, IDCANCEL},
        {IDC_ADD_LOCAL, Left, Control, IDC_STATE_LIST},
        {IDC_ADD_LOCAL, Up, Control, IDC_STATE_LIST},
        {IDC_ADD_LOCAL, Down, Control, IDC_ADD_REMOTE},
        {IDC_ADD_REMOTE, Right, Control | Shift, IDC_STATE_LIST},
        {IDC_ADD_LOCAL, Down, Control | Alt, IDC_ADD_REMOTE},
        {IDC_RESTART, Up, Control, IDC_SHOW_LOG},
        {IDC_SHOW_LOG, Right, Control, IDC_RESTART},
        {IDC_SHOW_LOG, Down, Control, IDC_RESTART},
        {IDCANCEL, Right, Alt, IDCANCEL},
        {IDC_ADD_LOCAL, Left, Alt, IDC_ADD_LOCAL},
        {IDC_ADD_LOCAL, Down, Alt, IDC_ADD_LOCAL},
        {IDC_ADD_REMOTE, Right, Alt | Shift, IDC_ADD_REMOTE},
        {IDC_RESTART, Up, Alt, IDC_RESTART},
        {IDC_SHOW_LOG, Right, Alt, IDC_SHOW_LOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + ", key " + std::to_string(c.key) +
                     " with " + std::to_string(c.modifiers));
        ASSERT_TRUE(FocusControl(*m_dlg, c.from));
        Key(c.key, c.modifiers);
        EXPECT_EQ(Focus(), c.to);
    }
    EXPECT_EQ(LogFile(), kLaunch); // nothing was pressed

    // Add DSA Local disables itself and keeps the focus; the keys go on from it alike.
    ASSERT_TRUE(FocusControl(*m_dlg, IDC_ADD_LOCAL));
    Key(Space);
    ASSERT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Right, Alt);
    EXPECT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Right, Control); // Remote is disabled: Succeeded
    EXPECT_EQ(Focus(), IDC_SUCCEEDED);
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
}

TEST_F(Keyboard, ListKeysForceTheStateUnderTheNewSelection) {
    ClickRow("Null");
    ASSERT_EQ(Focus(), IDC_STATE_LIST);
    std::string expected = kLaunch + Record("Null", "State forced", "Null");
    struct Step {
        int key;
        const char* state;
    };
    const Step steps[] = {
        {Home, "Add Failed"},      {Down, "Adding Local"},  {End, "Null"},
        {'D', "Deleted"},          {Up, "Changing Remote"}, {Left, "Changing Local"}, // Left is Up
        {Right, "Changing Remote"}};
    std::string former = "Null";
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(SelectedRow(), step.state);
        expected += Record(former, "State forced", step.state);
        former = step.state;
    }
    EXPECT_EQ(LogFile(), expected);
    EXPECT_EQ(EnabledEventButtons(), "00011110"); // Changing Remote's set
}

// Every navigation key in the focused list is reported as a selection change, also where the
// selection cannot move, and forces the state under it; Shift and Ctrl change nothing of the
// move, and Alt with a navigation key does nothing in the list: as the platform's list box does.
TEST_F(Keyboard, EveryNavigationKeyInTheListForcesTheState) {
    struct Case {
        const char* start;
        int key;
        unsigned modifiers;
        const char* selected; // null: nothing is reported
    };
    const Case cases[] = {
        {"Null", End, NoModifier, "Null"},
        {"Null", Down, NoModifier, "Null"},
        {"Null", PageDown, NoModifier, "Null"},
        {"Null", Right, NoModifier, "Null"},
        {"Add Failed", Home, NoModifier, "Add Failed"},
        {"Add Failed", Up, NoModifier, "Add Failed"},
        {"Add Failed", Left, NoModifier, "Add Failed"},
        {"Add Failed", PageUp, NoModifier, "Add Failed"},
        {"Nominal", Left, Control, "Deleting"},
        {"Nominal", Right, Control, "Null"},
        {"Nominal", Home, Control, "Add Failed"},
        {"Add Failed", Up, Control, "Add Failed"},
        {"Nominal", Down, Shift, "Null"},
        {"Nominal", Up, Alt, nullptr},
        {"Nominal", Down, Alt, nullptr},
        {"Nominal", Left, Alt, nullptr},
        {"Nominal", Home, Alt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ", key " + std::to_string(c.key) + " with " +
                     std::to_string(c.modifiers));
        ClickRow(c.start);
        ASSERT_EQ(Focus(), IDC_STATE_LIST);
        const std::string before = LogFile();
        Key(c.key, c.modifiers);
        EXPECT_EQ(SelectedRow(), c.selected ? c.selected : c.start);
        EXPECT_EQ(LogFile(),
                  before + (c.selected ? Record(c.start, "State forced", c.selected) : ""));
    }
}

// A letter in the list selects the next row after the current one (wrapping) that begins with
// it, in either case, each letter by itself however quickly the next follows; a found row forces
// the state, and a letter that no row begins with does nothing.
TEST_F(Keyboard, EachLetterInTheListSearchesByItself) {
    struct Letter {
        int key;
        const char* row; // selected after it; null: no row begins with it
        unsigned modifiers = NoModifier;
    };
    struct Case {
        const char* start;
        std::vector<Letter> letters;
    };
    const Case cases[] = {
        {"Nominal", {{'D', "Deleted"}, {'D', "Deleting"}, {'D', "Deleted"}}},
        {"Nominal", {{'R', nullptr}, {'D', "Deleted"}}},
        {"Add Failed", {{'A', "Adding Local"}, {'D', "Deleted"}}},
        {"Deleted", {{'D', "Deleting"}, {'E', nullptr}}},
        {"Null", {{'N', "Nominal"}, {'Z', nullptr}, {'N', "Null"}}},
        {"Changing Remote", {{'C', "Changing Local", Shift}, {'C', "Changing Remote"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ClickRow(c.start);
        ASSERT_EQ(Focus(), IDC_STATE_LIST);
        std::string expected = LogFile();
        std::string selected = c.start;
        for (const Letter& letter : c.letters) {
            SCOPED_TRACE(std::string(1, static_cast<char>(letter.key)));
            Key(letter.key, letter.modifiers);
            if (letter.row) {
                expected += Record(selected, "State forced", letter.row);
                selected = letter.row;
            }
            EXPECT_EQ(SelectedRow(), selected);
        }
        EXPECT_EQ(LogFile(), expected);
    }
}

TEST_F(Keyboard, MnemonicsPressTheirButtons) {
    Key('S'); // bare letter: Exit has the focus and takes no characters
    EXPECT_TRUE(InViewingMode());
    Key('N', Alt);
    EXPECT_FALSE(InViewingMode()); // one record: the next click ended viewing
    Key('N');                      // disabled now: nothing happens
    EXPECT_FALSE(InViewingMode());
    Key('S', Alt);
    EXPECT_TRUE(InViewingMode());
    Key('Q');
    EXPECT_FALSE(InViewingMode());

    ClickRow("Nominal"); // the list takes characters: a bare letter is a search there
    Key('R');
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "State forced", "Nominal"));
    Key('R', Alt); // with Alt it is the mnemonic
    EXPECT_EQ(LogFile(), Record("Nominal", "Restart", "Null"));
    Key('E', Alt);
    EXPECT_TRUE(m_dlg->IsEnded());
    EXPECT_EQ(m_dlg->GetResult(), IDCANCEL);
}

// A mnemonic clicks its button as the mouse does: the button takes the focus, so the next Space
// or Tab goes on from there, as on the platform's dialog manager.
TEST_F(Keyboard, AMnemonicGivesItsButtonTheFocus) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, unsigned>> keys;
        std::string log;
    };
    const Case cases[] = {
        {"Alt+R, Space: Restart twice",
         {{'R', Alt}, {Space, NoModifier}},
         Record("Null", "Restart", "Null")},
        {"S, Tab, Space: the replay's Next, past the one record",
         {{'S', NoModifier}, {Tab, NoModifier}, {Space, NoModifier}},
         kLaunch},
    };
    OnFreshWindows(cases, [this](const Case& c) {
        for (const auto& [key, modifiers] : c.keys)
            Key(key, modifiers);
        EXPECT_FALSE(m_dlg->IsEnded());
        EXPECT_FALSE(InViewingMode());
        m_dlg.reset();
        EXPECT_EQ(LogFile(), c.log);
    });
}

// The same while the focus stays with a button that disabled itself: the mnemonic's button
// takes it, and the keys go on from there.
TEST_F(Keyboard, MnemonicsWhileADisabledButtonHoldsTheFocusGoOnFromTheirButton) {
    Key('R', Alt);
    EXPECT_EQ(Focus(), IDC_RESTART);
    Click(IDC_ADD_LOCAL);
    Click(IDC_SUCCEEDED); // clicked, so focused, and disabled by its own handler
    ASSERT_EQ(Focus(), IDC_SUCCEEDED);
    Key('S', Alt); // Show Log takes the focus and disables itself
    EXPECT_EQ(Focus(), IDC_SHOW_LOG);
    Key(Tab); // on from Show Log, not from Succeeded
    EXPECT_EQ(Focus(), IDC_NEXT_TRANS);
    Key('Q', Alt);
    Key('R', Alt);
    EXPECT_EQ(Focus(), IDC_RESTART);
    Key(Tab, Shift); // back from Restart: the list
    EXPECT_EQ(Focus(), IDC_STATE_LIST);
    Key(Up);
    EXPECT_EQ(LogFile(),
              Record("Null", "Restart", "Null") + Record("Null", "State forced", "Nominal"));
}

// Show Log, pressed by its mnemonic from the list, takes the focus from the list it disables;
// the keys then are the buttons': bare letters are mnemonics again and arrows no longer move the
// selection.
TEST_F(Keyboard, BareMnemonicsWorkOnceTheFocusedListIsDisabled) {
    ClickRow("Nominal");
    Key('S', Alt);
    ASSERT_TRUE(InViewingMode());
    ASSERT_EQ(Focus(), IDC_SHOW_LOG);
    Key(Down);
    EXPECT_EQ(SelectedRow(), "Nominal");
    Key('N');
    EXPECT_EQ(LogView(), "Former State: Null\nEvent: State forced\nNew State: Nominal\n");
    Key('Q');
    EXPECT_FALSE(InViewingMode());
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "State forced", "Nominal"));
}

// Enter presses the focused push button however it took the focus (no button is the default
// one), and is the dialog's OK wherever no push button has it.
TEST_F(Keyboard, EnterPressesTheFocusedButtonHoweverItTookTheFocus) {
    struct Case {
        const char* name;
        std::function<void()> focus;
        int result; // 0: the window stays open
        std::string log;
        unsigned modifiers = NoModifier; // Shift and Ctrl change nothing of Enter
    };
    const std::string restarted = Record("Null", "Restart", "Null");
    const Case cases[] = {
        {"Exit, as the window opens", [] {}, IDCANCEL, kLaunch},
        {"Restart by its mnemonic", [this] { Key('R', Alt); }, 0, restarted},
        {"Restart by its mnemonic, Ctrl+Enter", [this] { Key('R', Alt); }, 0, restarted, Control},
        {"Restart by a click", [this] { Click(IDC_RESTART); }, 0, restarted},
        {"Restart by a click, Shift+Enter", [this] { Click(IDC_RESTART); }, 0, restarted, Shift},
        {"Restart by its mnemonic after Tab to Add DSA Local",
         [this] {
             Key(Tab);
             Key('R', Alt);
         },
         0, restarted},
        {"Add DSA Remote by the arrows",
         [this] {
             Key(Tab);
             Key(Down);
         },
         0, kLaunch + Record("Null", "Add DSA Remote", "Adding Remote")},
        {"the list, clicked after Tab to Restart",
         [this] {
             Key(Tab);
             Key(Tab);
             Key(Tab);
             Key(Tab);
             ASSERT_EQ(Focus(), IDC_RESTART);
             ClickRow("Null");
         },
         IDOK, kLaunch + Record("Null", "State forced", "Null")},
        {"the list, Ctrl+Enter", [this] { ClickRow("Null"); }, IDOK,
         kLaunch + Record("Null", "State forced", "Null"), Control},
    };
    OnFreshWindows(cases, [this](const Case& c) {
        c.focus();
        Key(Return, c.modifiers);
        EXPECT_EQ(m_dlg->IsEnded(), c.result != 0);
        if (c.result != 0) {
            EXPECT_EQ(m_dlg->GetResult(), c.result);
        }
        m_dlg.reset();
        EXPECT_EQ(LogFile(), c.log);
    });
}

TEST_F(Keyboard, SpaceAndEnterPressTheFocusedButton) {
    Key(Tab);
    ASSERT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Return);
    EXPECT_EQ(m_dlg->State().str(), "Adding Local");
    ASSERT_TRUE(FocusControl(*m_dlg, IDC_SUCCEEDED));
    Key(Space);
    EXPECT_EQ(m_dlg->State().str(), "Nominal");
    EXPECT_FALSE(m_dlg->IsEnded());
}

// A control that its own action disables keeps the focus; the next key must not land on a
// button the user never chose.
TEST_F(Keyboard, AControlThatDisablesItselfKeepsTheFocus) {
    struct Case {
        const char* name;
        std::function<void()> first;
        int second;
        std::string log; // after both keys
    };
    const Case cases[] = {
        {"Enter on Add DSA Local, then Enter",
         [this] {
             Key(Tab);
             Key(Return);
         },
         Return, kLaunch + Record("Null", "Add DSA Local", "Adding Local")},
        {"Space on Show Log, then Space",
         [this] {
             FocusControl(*m_dlg, IDC_SHOW_LOG);
             Key(Space);
         },
         Space, kLaunch},
        {"Alt+S from the list, then Enter: Show Log took the focus and takes no Enter",
         [this] {
             ClickRow("Nominal");
             Key('S', Alt);
         },
         Return, kLaunch + Record("Null", "State forced", "Nominal")},
    };
    OnFreshWindows(cases, [this](const Case& c) {
        c.first();
        const int focused = Focus();
        ASSERT_GT(focused, 0);
        EXPECT_FALSE(Enabled(focused));
        Key(c.second);
        EXPECT_FALSE(m_dlg->IsEnded());
        EXPECT_EQ(Focus(), focused);
        m_dlg.reset();
        EXPECT_EQ(LogFile(), c.log);
    });
}

// The keys go on from a button that disabled itself: Tab to the next stop that can take the
// focus, both ways; the button gets the focus back when it comes back while it still holds it.
TEST_F(Keyboard, AButtonThatDisablesItselfKeepsTheKeysGoing) {
    Key(Tab);
    ASSERT_EQ(Focus(), IDC_ADD_LOCAL);
    Key(Space); // Adding Local: the button disables itself
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
    Key(Tab); // on from the Local button: Remote is disabled, so Succeeded
    EXPECT_EQ(Focus(), IDC_SUCCEEDED);
    Key(Tab, Shift); // and back: both Add DSA buttons are disabled, so Exit
    EXPECT_EQ(Focus(), IDCANCEL);

    // Restart by its command, as a program would, leaving the focus where it is.
    const auto restart = [this] {
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RESTART, BN_CLICKED), 0);
    };
    restart();
    Key(Tab);
    Key(Tab);
    ASSERT_EQ(Focus(), IDC_ADD_REMOTE);
    Key(Space);
    restart();
    EXPECT_EQ(Focus(), IDC_ADD_REMOTE);
    Key(Space);
    EXPECT_EQ(m_dlg->State().str(), "Adding Remote");
}

// Enter on the list (which takes no Enter) is the dialog's OK, with a save exchange; the keypad's
// Enter is the same key. Escape is Exit, also with Ctrl.
TEST_F(Keyboard, EnterOnTheListEndsWithOkAndEscapeWithExit) {
    for (int enter : {Return, Enter}) {
        SCOPED_TRACE(enter);
        Click(IDC_ADD_LOCAL);
        ClickRow("Deleting");
        Key(enter);
        EXPECT_TRUE(m_dlg->IsEnded());
        EXPECT_EQ(m_dlg->GetResult(), IDOK);
        m_dlg.reset();
        EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local") +
                                 Record("Adding Local", "State forced", "Deleting"));
        std::filesystem::remove("YOXLog.txt");
        SetUp();
    }
    for (unsigned modifiers : {NoModifier, Control}) { // Ctrl changes nothing of it
        SCOPED_TRACE(modifiers);
        Key(Escape, modifiers);
        EXPECT_TRUE(m_dlg->IsEnded());
        EXPECT_EQ(m_dlg->GetResult(), IDCANCEL);
        m_dlg.reset();
        SetUp();
    }
}

// ---- F1 and its modifiers ----
// Stands in for the main window, where F1 sends the help command: counts the commands, and
// opens no box.
class HelpProbe : public CDialog {
public:
    HelpProbe() : CDialog(IDD_ABOUTBOX) {}
    int helps = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) != ID_HELP)
            return CDialog::OnCommand(wParam, lParam);
        ++helps;
        return TRUE;
    }
};

// F1 alone asks for help; with Ctrl, Shift or Alt it asks nothing.
TEST_F(Keyboard, OnlyF1AloneAsksForHelp) {
    HelpProbe probe;
    ASSERT_TRUE(probe.CreateModeless(false));
    CWnd* const mainWnd = std::exchange(AfxGetApp()->m_pMainWnd, &probe);
    for (unsigned modifiers :
         {unsigned{Control}, unsigned{Shift}, unsigned{Alt}, Control | Shift}) {
        const int before = probe.helps;
        Key(yox::test::F1, modifiers);
        EXPECT_EQ(probe.helps, before) << "modifiers " << modifiers;
    }
    Key(yox::test::F1);
    EXPECT_EQ(probe.helps, 1);
    AfxGetApp()->m_pMainWnd = mainWnd;
    EXPECT_EQ(LogFile(), kLaunch);
}
// ---- end of F1 ----

// ---- The system menu by keyboard ----

// Alt+Space (with Shift too) opens the window's menu on its first item, Restore, greyed while
// the window is normal, and the arrows pass greyed items too; Right and Left wrap to the first
// item (the window has no menu bar to move along);
// Escape closes the menu and leaves the window in menu mode, which Down opens again and a second
// Escape leaves; the letter of a greyed item closes the menu, menu mode and all.
TEST_F(Keyboard, TheSystemMenuByKeyboard) {
    using yox::test::Stroke;
    struct Case {
        const char* name;
        std::vector<Stroke> keys;
        bool ended;
    };
    const Stroke menu{Space, Alt}, escape{Escape}, enter{Return}, down{Down};
    const Case cases[] = {
        {"Escape, Escape leaves the menu only", {menu, escape, escape}, false},
        {"a third Escape is the window's", {menu, escape, escape, escape}, true},
        {"Down opens it again", {menu, escape, down, escape, escape}, false},
        {"with Shift too", {{Space, Alt | Shift}, escape, escape}, false},
        {"from Restore down to Close", {menu, down, down, down, down, down, enter}, true},
        {"Right wraps to Restore",
         {menu, down, {Right}, down, down, down, down, down, enter},
         true},
        {"Left wraps to Restore too",
         {menu, down, {Left}, down, down, down, down, down, enter},
         true},
        {"a greyed item's letter closes the menu", {menu, {'R'}, escape}, true},
        {"in and out of menu mode",
         {menu, escape, down, {Right}, escape, down, {Up}, {'S'}},
         false},
        {"each Escape after Down", {menu, escape, down, escape, down, escape, escape}, false},
    };
    OnFreshWindows(cases, [this](const Case& c) {
        EXPECT_TRUE(yox::test::PressKeys(*m_dlg, c.keys)) << "the menu stayed open";
        EXPECT_EQ(m_dlg->IsEnded(), c.ended);
        if (!c.ended) {
            EXPECT_EQ(Focus(), IDCANCEL);
        }
        EXPECT_EQ(LogFile(), kLaunch);
    });
}

// Menu mode holds whatever had the focus: here a button that Tab reached from a clicked row.
TEST_F(Keyboard, MenuModeHoldsFromWhereverTheFocusWas) {
    ClickRow("Add Failed");
    Key(Tab);
    ASSERT_EQ(Focus(), IDC_RESTART);
    EXPECT_TRUE(yox::test::PressKeys(
        *m_dlg, {{Space, Alt}, {Escape}, {Down}, {Right}, {Escape}, {Down}, {Up}, {'S'}}));
    EXPECT_FALSE(m_dlg->IsEnded());
    EXPECT_EQ(Focus(), IDC_RESTART);
}

TEST_F(Keyboard, TheWindowOpensCentredOnTheWorkArea) {
    const ScreenRect area = yox::test::WorkArea(*m_dlg);
    const ScreenRect frame = yox::test::WindowFrame(*m_dlg);
    // Centred; a window that would not fit the work area is made smaller first, and whatever
    // still overhangs keeps to the left or top edge.
    const int x = std::max(area.x, area.x + (area.width - frame.width) / 2);
    const int y = std::max(area.y, area.y + (area.height - frame.height) / 2);
    EXPECT_LE(std::abs(frame.x - x), 4) << frame.x;
    EXPECT_LE(std::abs(frame.y - y), 4) << frame.y;
}

} // namespace
