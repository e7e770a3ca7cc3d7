/*
 * Turns one key event into a focus move, a message to the dialog or a new row in a list. HandleKey
 * finds the focused control by its page handle, lets DialogKeyAction decide from the key, the
 * modifiers and that control's dialog codes, and carries the answer out through the helpers.
 * Positions in window->controls tie the parts together: the rules see a list built in the same
 * order, so an index they return picks the live control.
 */
#include "Keyboard.h"

#include "DialogKeys.h"
#include "DialogRules.h"
#include "Element.h"
#include "ListBox.h"
#include "Notify.h"
#include "Window.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace yox::web {

namespace {
// Built afresh for each decision, so a control that a handler has just enabled or disabled counts
// as it now is. No control may be skipped here, or the indexes would shift.
std::vector<DialogControl> Controls(const Element* window) {
    std::vector<DialogControl> controls;
    controls.reserve(window->controls.size());
    for (const auto& c : window->controls)
        controls.push_back(ControlOf(*c->row, c->DialogCodes(), c->enabled, true));
    return controls;
}

int IndexOf(const Element* window, int handle) {
    for (size_t i = 0; i < window->controls.size(); ++i)
        if (window->controls[i]->handle == handle)
            return static_cast<int>(i);
    return -1;
}

// A from of -1 stands for no focused control, as when the dialog opens; a negative answer leaves
// the focus where it is.
void MoveFocus(Element* window, int from, bool forward, bool withinGroup) {
    const int to = NextFocusStop(Controls(window), from, forward, withinGroup);
    if (to >= 0)
        page::Focus(window->controls[static_cast<size_t>(to)]->handle);
}

// The button whose mnemonic is the letter is clicked as the mouse clicks it, if it can be: it
// takes the focus, then is pressed (and keeps the focus if it disables itself).
bool PressMnemonic(Element* window, int from, char letter) {
    const std::vector<DialogControl> controls = Controls(window);
    const int target = MnemonicTarget(controls, from, letter);
    if (target < 0)
        return false;
    // A matching control that cannot take the focus still uses up the letter: the true below keeps
    // HandleKey from searching a focused list with it.
    if (CanTakeFocus(controls[static_cast<size_t>(target)])) {
        Element* button = window->controls[static_cast<size_t>(target)].get();
        page::Focus(button->handle);
        Notify(button, BN_CLICKED);
    }
    return true;
}

// A push button pressed by a key, as a click presses it: a disabled one, which may still have
// the focus, takes no press.
void Press(Element* button) {
    if (button->enabled)
        Notify(button, BN_CLICKED);
}

// Sent with lParam 0 instead of a control, so IDOK and IDCANCEL reach the dialog even if it has no
// such button. Unlike Notify, this announces nothing of what the handler changes.
void Command(Element* window, int id) {
    window->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
}

// The list's own keys, as the platform's list box: a navigation key moves the one selection
// (Left and Right as Up and Down in the single column) and is reported even where the
// selection cannot go further; a character searches from the row after the current one.
void ListKey(Element* list, const page::Event& e) {
    if (!list->enabled || (e.b & (page::kAlt | page::kMeta)))
        return;
    const int count = static_cast<int>(list->rows.size());
    if (count == 0)
        return;
    // The caret wins over the selection; if both are negative, the navigation keys other than End
    // start at row 0.
    const int current = list->caret >= 0 ? list->caret : list->selected;
    // One row less than is shown, so a row of the old view stays in sight: with 10 shown, Page
    // Down goes from row 4 to row 13. The step is at least 1.
    const int page = std::max(1, page::ListRowsShown(list->handle) - 1);
    int to = -1;
    switch (e.a) {
    case static_cast<int>(DialogKey::Up):
    case static_cast<int>(DialogKey::Left):
        to = current < 0 ? 0 : std::max(0, current - 1);
        break;
    case static_cast<int>(DialogKey::Down):
    case static_cast<int>(DialogKey::Right):
        to = current < 0 ? 0 : std::min(count - 1, current + 1);
        break;
    case page::kHome:
        to = 0;
        break;
    case page::kEnd:
        to = count - 1;
        break;
    case page::kPageUp:
        to = current < 0 ? 0 : std::max(0, current - page);
        break;
    case page::kPageDown:
        to = current < 0 ? 0 : std::min(count - 1, current + page);
        break;
    default:
        // Row texts hold one byte per character, so only 1 to 255 can match. Ctrl rules out a
        // search but not the navigation keys above.
        if (e.e > 0 && e.e < 256 && !(e.b & page::kCtrl)) {
            const char typed = static_cast<char>(e.e);
            to = FindRow(count, current, std::string_view(&typed, 1), [list](int i) {
                return std::string_view(list->rows[static_cast<size_t>(i)]);
            });
            if (to < 0)
                return;
        } else {
            return;
        }
    }
    // Selected before the dialog is told, so that its handler finds the new row.
    list->SelectRow(to);
    if (list->row && (list->row->style & LBS_NOTIFY))
        Notify(list, LBN_SELCHANGE);
}
} // namespace

void FocusFirst(Element* window) {
    MoveFocus(window, -1, true, false);
}

void HandleKey(Element* window, const page::Event& e) {
    const KeyModifiers mods{(e.b & page::kShift) != 0, (e.b & page::kCtrl) != 0,
                            (e.b & page::kAlt) != 0, (e.b & page::kMeta) != 0};
    const int at = IndexOf(window, e.d);
    Element* focused = at < 0 ? nullptr : window->controls[static_cast<size_t>(at)].get();
    const unsigned codes = focused ? focused->DialogCodes() : 0;
    // The list's own codes, from kHome (100) on, become Other for the rules; ListKey still reads
    // the raw number in e.a.
    const DialogKey key = e.a >= 0 && e.a <= static_cast<int>(DialogKey::Letter)
                              ? static_cast<DialogKey>(e.a)
                              : DialogKey::Other;
    const KeyAction action = DialogKeyAction(key, mods, codes);
    switch (action) {
    case KeyAction::kHelp:
        AfxSendHelpCommand(window->wnd);
        break;
    case KeyAction::kTabForward:
    case KeyAction::kTabBack:
        MoveFocus(window, at, action == KeyAction::kTabForward, false);
        break;
    case KeyAction::kGroupForward:
    case KeyAction::kGroupBack:
        MoveFocus(window, at, action == KeyAction::kGroupForward, true);
        break;
    case KeyAction::kCancel:
        Command(window, IDCANCEL);
        break;
    case KeyAction::kEnter: {
        // EnterPresses gets a pointer into this snapshot, so the snapshot has to outlive the call;
        // null says that nothing has the focus.
        const std::vector<DialogControl> controls = Controls(window);
        switch (EnterPresses(at < 0 ? nullptr : &controls[static_cast<size_t>(at)])) {
        case EnterPress::kFocused:
            Notify(focused, BN_CLICKED);
            break;
        case EnterPress::kOk:
            Command(window, IDOK);
            break;
        case EnterPress::kNothing:
            break;
        }
        break;
    }
    case KeyAction::kSystemMenu:
        window->wnd->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        break;
    case KeyAction::kClose:
        window->wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case KeyAction::kMnemonic:
    case KeyAction::kMnemonicIfAny:
        // Buttons get the letter first; a focused list searches for it only if no mnemonic
        // matched.
        if (PressMnemonic(window, at, static_cast<char>(e.c)))
            break;
        if (focused && focused->kind == Element::Kind::List)
            ListKey(focused, e);
        break;
    case KeyAction::kSwallow:
        break;
    case KeyAction::kControl:
        if (!focused)
            break;
        // Shift does not stop Space from pressing a button, while Ctrl, Alt and Meta do.
        if (focused->kind == Element::Kind::List)
            ListKey(focused, e);
        else if (focused->kind == Element::Kind::Button && key == DialogKey::Space &&
                 !(e.b & (page::kCtrl | page::kAlt | page::kMeta)))
            Press(focused);
        break;
    }
}

} // namespace yox::web
