// The core's keyboard and menu rules on their own, with no window: what each key does with each
// set of modifiers (on a push button, on a list, where no control has the focus), what Enter
// presses, where a sorted list puts a row, and the system menu's commands. Built for every
// backend; a wrong row here is a wrong key, row or menu item in each of them.
#include "DialogKeys.h"
#include "DialogRules.h"
#include "ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {
using yox::DialogKey;
using yox::KeyAction;
using yox::KeyModifiers;

constexpr unsigned kButton = yox::kPushButton;
constexpr unsigned kList = yox::kWantsArrows | yox::kWantsCharacters;
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kShiftAlt{.shift = true, .alt = true};
constexpr KeyModifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr KeyModifiers kMeta{.meta = true};

TEST(DialogKeys, EachKeyWithItsModifiersDoesWhatTheDialogManagerDoes) {
    struct Case {
        DialogKey key;
        KeyModifiers mods;
        unsigned focused;
        KeyAction action;
    };
    const Case cases[] = {
        {DialogKey::Tab, kNone, kButton, KeyAction::kTabForward},
        {DialogKey::Tab, kShift, kList, KeyAction::kTabBack},
        {DialogKey::Tab, kCtrl, kButton, KeyAction::kTabForward}, // Ctrl changes nothing
        {DialogKey::Tab, kAlt, kButton, KeyAction::kControl},     // the system's
        {DialogKey::Tab, kMeta, kButton, KeyAction::kControl},    // the desktop's
        {DialogKey::Tab, kNone, 0, KeyAction::kTabForward},       // nothing focused yet
        {DialogKey::Escape, kShift, kList, KeyAction::kCancel},
        {DialogKey::Escape, kAlt, kList, KeyAction::kControl},
        {DialogKey::Enter, kNone, kButton, KeyAction::kEnter},
        {DialogKey::Enter, kShift, kList, KeyAction::kEnter},
        {DialogKey::Enter, kCtrlAlt, kButton, KeyAction::kEnter}, // AltGr is Ctrl+Alt
        {DialogKey::Enter, kAlt, kButton, KeyAction::kControl},
        {DialogKey::Space, kAlt, kButton, KeyAction::kSystemMenu},
        {DialogKey::Space, kShiftAlt, kList, KeyAction::kSystemMenu},
        {DialogKey::Space, kNone, kButton, KeyAction::kControl}, // the button presses itself
        {DialogKey::Space, kCtrlAlt, kButton, KeyAction::kControl},
        {DialogKey::F10, kShift, kList, KeyAction::kSystemMenu},
        {DialogKey::F10, kNone, kList, KeyAction::kControl},
        {DialogKey::Menu, kNone, kButton, KeyAction::kSystemMenu},
        {DialogKey::Menu, kShift, kButton, KeyAction::kControl},
        {DialogKey::F4, kAlt, kButton, KeyAction::kClose},
        {DialogKey::F4, kCtrl, kButton, KeyAction::kControl},
        {DialogKey::F1, kNone, kList, KeyAction::kHelp},
        {DialogKey::F1, kShift, kList, KeyAction::kControl},
        {DialogKey::Down, kNone, kButton, KeyAction::kGroupForward},
        {DialogKey::Right, kShift, kButton, KeyAction::kGroupForward},
        {DialogKey::Up, kNone, kButton, KeyAction::kGroupBack},
        {DialogKey::Left, kNone, 0, KeyAction::kGroupBack},
        {DialogKey::Up, kAlt, kButton, KeyAction::kSwallow},  // never along the tab order
        {DialogKey::Down, kNone, kList, KeyAction::kControl}, // the list moves its row
        {DialogKey::Letter, kNone, kButton, KeyAction::kMnemonicIfAny},
        {DialogKey::Letter, kShift, kButton, KeyAction::kMnemonicIfAny},
        {DialogKey::Letter, kNone, kList, KeyAction::kControl}, // the list's search
        {DialogKey::Letter, kAlt, kList, KeyAction::kMnemonic},
        {DialogKey::Letter, kCtrl, kButton, KeyAction::kControl},
        {DialogKey::Letter, kCtrlAlt, kButton, KeyAction::kControl},
        {DialogKey::Other, kNone, kButton, KeyAction::kControl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::DialogKeyAction(c.key, c.mods, c.focused), c.action)
            << "key " << static_cast<int>(c.key) << " shift " << c.mods.shift << " ctrl "
            << c.mods.ctrl << " alt " << c.mods.alt << " meta " << c.mods.meta << " codes "
            << c.focused;
}

// No button is the default one: Enter presses the focused push button, however it took the
// focus, but not one that disabled itself and kept the focus; from anything else it is OK.
TEST(DialogKeys, EnterPressesTheFocusedButtonOrOk) {
    using yox::EnterPress;
    const yox::DialogControl enabled{.mnemonic = 'S', .codes = kButton};
    const yox::DialogControl disabled{.mnemonic = 'S', .codes = kButton, .enabled = false};
    const yox::DialogControl aList{.codes = kList};
    const yox::DialogControl aDisabledList{.codes = kList, .enabled = false};
    struct Case {
        const char* focused;
        const yox::DialogControl* control;
        EnterPress press;
    };
    const Case cases[] = {
        {"a button", &enabled, EnterPress::kFocused},
        {"a button that disabled itself", &disabled, EnterPress::kNothing},
        {"a list", &aList, EnterPress::kOk},
        {"a list that was disabled", &aDisabledList, EnterPress::kOk},
        {"nothing", nullptr, EnterPress::kOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::EnterPresses(c.control), c.press) << c.focused;
}

} // namespace

namespace {
TEST(SortedRow, ANewRowGoesBeforeTheFirstThatFollowsItWithoutRegardToCase) {
    const std::vector<std::string_view> rows = {"Adding Local", "deleted", "Null"};
    const auto text = [&](int i) { return rows[static_cast<size_t>(i)]; };
    struct Case {
        std::string_view text;
        int row;
    };
    const Case cases[] = {
        {"Add Failed", 0}, {"adding local", 1}, // equal without case: after it
        {"Adding", 0},     {"Deleting", 2},     {"Nominal", 2}, {"Nz", 3}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::SortedRow(3, c.text, text), c.row) << c.text;
    EXPECT_EQ(yox::SortedRow(0, "Null", text), 0);
}
} // namespace

namespace {
TEST(SystemMenu, TheWindowCommandsOfferedInEachStateOfTheWindow) {
    using yox::WindowState;
    const WindowState dialog{.minimizeBox = true, .maximizeBox = true};
    const WindowState minimized{.minimized = true, .minimizeBox = true, .maximizeBox = true};
    const WindowState maximized{.maximized = true, .minimizeBox = true, .maximizeBox = true};
    const WindowState box{};                                       // no boxes: an About box
    const WindowState page{.minimizeBox = true, .movable = false}; // laid out by a page
    struct Case {
        const char* window;
        WindowState state;
        const char* offered; // Restore, Move, Size, Minimize, Maximize, Close, an item appended
    };
    const Case cases[] = {
        {"dialog", dialog, "0101111"},       {"minimized", minimized, "1100111"},
        {"maximized", maximized, "1001011"}, {"box", box, "0100011"},
        {"page", page, "0001011"},
    };
    const UINT commands[] = {SC_RESTORE,  SC_MOVE,  SC_SIZE, SC_MINIMIZE,
                             SC_MAXIMIZE, SC_CLOSE, 0x0010};
    for (const Case& c : cases) {
        std::string offered;
        for (UINT command : commands)
            offered += yox::SystemCommandEnabled(command, c.state) ? '1' : '0';
        EXPECT_EQ(offered, c.offered) << c.window;
    }
    std::string menu;
    for (const yox::SystemMenuItem& item : yox::SystemMenuItems())
        menu += std::string(item.text ? item.text : "-") + "|";
    EXPECT_EQ(menu, "&Restore|&Move|&Size|Mi&nimize|Ma&ximize|-|&Close\tAlt+F4|");
}
} // namespace
