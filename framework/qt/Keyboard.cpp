#include "Keyboard.h"

#include "DialogKeys.h"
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

namespace {
// The key as the core's table names it; Backtab is Tab with Shift.
DialogKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return DialogKey::Tab;
    case Qt::Key_Escape:
        return DialogKey::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return DialogKey::Enter;
    case Qt::Key_Space:
        return DialogKey::Space;
    case Qt::Key_F1:
        return DialogKey::F1;
    case Qt::Key_F4:
        return DialogKey::F4;
    case Qt::Key_F10:
        return DialogKey::F10;
    case Qt::Key_Menu:
        return DialogKey::Menu;
    case Qt::Key_Left:
        return DialogKey::Left;
    case Qt::Key_Right:
        return DialogKey::Right;
    case Qt::Key_Up:
        return DialogKey::Up;
    case Qt::Key_Down:
        return DialogKey::Down;
    default:
        return key >= Qt::Key_A && key <= Qt::Key_Z ? DialogKey::Letter : DialogKey::Other;
    }
}
} // namespace

bool DialogKeyboard::HandleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
    if (SystemMenuModeKey(m_owner->GetSafeHwnd(), key, modifiers))
        return true;
    const KeyModifiers mods{(modifiers & Qt::ShiftModifier) || key == Qt::Key_Backtab,
                            (modifiers & Qt::ControlModifier) != 0,
                            (modifiers & Qt::AltModifier) != 0,
                            (modifiers & Qt::MetaModifier) != 0};
    const int at = IndexOf(focus);
    const std::vector<DialogControl> controls = Controls();
    const DialogControl* focused = at < 0 ? nullptr : &controls[static_cast<size_t>(at)];
    const KeyAction action = DialogKeyAction(KeyOf(key), mods, focused ? focused->codes : 0);
    switch (action) {
    case KeyAction::kControl:
        return false;
    case KeyAction::kSwallow:
        return true;
    case KeyAction::kHelp:
        AfxSendHelpCommand(m_owner);
        return true;
    case KeyAction::kTabForward:
    case KeyAction::kTabBack:
        return MoveFocus(at, action == KeyAction::kTabForward, false);
    case KeyAction::kGroupForward:
    case KeyAction::kGroupBack:
        return MoveFocus(at, action == KeyAction::kGroupForward, true);
    case KeyAction::kCancel:
        Command(IDCANCEL);
        return true;
    case KeyAction::kEnter:
        switch (EnterPresses(focused)) {
        case EnterPress::kFocused:
            m_items[static_cast<size_t>(at)].control->Press();
            break;
        case EnterPress::kOk:
            Command(IDOK);
            break;
        case EnterPress::kNothing:
            break;
        }
        return true;
    case KeyAction::kSystemMenu:
        m_owner->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    case KeyAction::kClose:
        m_owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case KeyAction::kMnemonic:
        PressMnemonic(at, static_cast<char>(key));
        return true; // the dialog's, matched or not
    case KeyAction::kMnemonicIfAny:
        return PressMnemonic(at, static_cast<char>(key));
    }
    return false;
}

} // namespace yox::qt
