#include "Keyboard.h"

#include "App.h"
#include "SystemMenu.h"
#include "Window.h"

#include <QWidget>

namespace yox::qt {

int DialogKeyboard::IndexOf(const QWidget* widget) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].widget == widget)
            return static_cast<int>(i);
    return -1;
}

std::vector<DialogControl> DialogKeyboard::Controls() const {
    std::vector<DialogControl> controls;
    controls.reserve(m_items.size());
    for (const DialogItem& item : m_items)
        controls.push_back(ControlOf(*item.row, item.control->DialogCodes(),
                                     item.widget->isEnabled(), !item.widget->isHidden()));
    return controls;
}

void DialogKeyboard::FocusFirst() {
    const int first = NextFocusStop(Controls(), -1, true, false);
    if (first >= 0)
        m_items[static_cast<size_t>(first)].widget->setFocus(Qt::OtherFocusReason);
}

// Tab or an arrow key: the focus moves where the rules say, and the key is the dialog's even
// where no control can take it.
bool DialogKeyboard::MoveFocus(int from, bool forward, bool withinGroup) {
    if (m_items.empty())
        return false;
    const int to = NextFocusStop(Controls(), from, forward, withinGroup);
    if (to >= 0)
        m_items[static_cast<size_t>(to)].widget->setFocus(
            forward || withinGroup ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The button whose mnemonic is the letter is clicked as the mouse clicks it, if it can be: it
// takes the focus, then is pressed (and keeps the focus if it disables itself). A matched
// letter is the dialog's either way.
bool DialogKeyboard::PressMnemonic(int from, char letter) {
    const std::vector<DialogControl> controls = Controls();
    const int target = MnemonicTarget(controls, from, letter);
    if (target < 0)
        return false;
    if (CanTakeFocus(controls[static_cast<size_t>(target)])) {
        const DialogItem& item = m_items[static_cast<size_t>(target)];
        item.widget->setFocus(Qt::ShortcutFocusReason);
        item.control->Press();
    }
    return true;
}

void DialogKeyboard::Command(int id) {
    m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
}

bool DialogKeyboard::HandleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool plain = mods == Qt::NoModifier;
    const bool alt = mods == Qt::AltModifier;
    const bool noCtrlAlt = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Tab, the arrows, Enter and Escape as they act alone; the logo key's are the desktop's.
    const bool asAlone =
        !(mods & Qt::MetaModifier) &&
        KeyActsAsAlone((mods & Qt::ControlModifier) != 0, (mods & Qt::AltModifier) != 0);
    if (SystemMenuModeKey(m_owner->GetSafeHwnd(), key, modifiers))
        return true;
    const int at = IndexOf(focus);
    Control* focused = at < 0 ? nullptr : m_items[static_cast<size_t>(at)].control;
    const unsigned wants = focused ? focused->DialogCodes() : 0;

    switch (key) {
    case Qt::Key_F1: {
        if (!plain)
            return false;
        CWinApp* app = AfxGetApp();
        CWnd* target = (app && app->m_pMainWnd) ? app->m_pMainWnd : m_owner;
        target->SendMessage(WM_COMMAND, ID_HELP, 0);
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!asAlone)
            return false;
        return MoveFocus(at, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier), false);
    case Qt::Key_Escape:
        if (!asAlone)
            return false;
        Command(IDCANCEL);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!asAlone)
            return false;
        // No default push button: Enter presses the focused button, and anywhere else is OK.
        if (wants & kPushButton)
            focused->Press();
        else
            Command(IDOK);
        return true;
    case Qt::Key_Space:
    case Qt::Key_F10:
    case Qt::Key_Menu:
        // The window menu: Alt+Space (Shift+Alt+Space too: Space with Alt is never a button's),
        // and the keys that Linux desktops use for a context menu, since Alt+Space is the window
        // manager's own under some of them.
        if (key == Qt::Key_Space ? !(alt || mods == (Qt::AltModifier | Qt::ShiftModifier))
            : key == Qt::Key_F10 ? mods != Qt::ShiftModifier
                                 : !plain)
            return false;
        m_owner->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    case Qt::Key_F4:
        if (!alt)
            return false;
        m_owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (wants & kWantsArrows)
            return false;
        // An arrow that does not move the focus is still the dialog's, or the button would move
        // it along the tab order.
        if (!asAlone)
            return true;
        return MoveFocus(at, key == Qt::Key_Right || key == Qt::Key_Down, true);
    default:
        if (key < Qt::Key_A || key > Qt::Key_Z)
            return false;
        // Alt+letter belongs to the dialog, matched or not; a bare letter only where the
        // focused control does not take letters itself.
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
            PressMnemonic(at, static_cast<char>(key));
            return true;
        }
        if (noCtrlAlt && !(wants & kWantsCharacters))
            return PressMnemonic(at, static_cast<char>(key));
        return false;
    }
}

} // namespace yox::qt
