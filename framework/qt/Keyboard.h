// The dialog manager's keyboard interface: Tab and the arrow keys move the focus, Enter,
// Escape and the mnemonics press buttons, F1 asks for help, Alt+Space (and Shift+F10 or the
// Menu key) opens the system menu. Controls say what they want of the keyboard (Control.h); the
// core's table (DialogKeys.h) and the rules of the window (DialogRules.h) decide the rest.
#pragma once

#include "Control.h"

#include <Qt>

#include <vector>

class CWnd;

namespace yox::qt {

class DialogKeyboard {
public:
    // `items` in creation order, which is the tab order; `owner` gets the commands.
    DialogKeyboard(CWnd* owner, const std::vector<DialogItem>& items)
        : m_owner(owner), m_items(items) {}

    // Handles a key pressed in the dialog or in one of its controls while `focus` has the
    // focus. False leaves the key to the control.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus);
    // Gives the focus to the first control that can take it, as a dialog does when it opens.
    void FocusFirst();

private:
    int IndexOf(const QWidget* widget) const;
    // The controls as the dialog's rules see them now (DialogRules.h).
    std::vector<DialogControl> Controls() const;
    bool MoveFocus(int from, bool forward, bool withinGroup);
    bool PressMnemonic(int from, char letter);
    void Command(int id);

    CWnd* m_owner;
    const std::vector<DialogItem>& m_items;
};

} // namespace yox::qt
