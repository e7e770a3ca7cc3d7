#include "Keyboard.h"

#include "App.h"
#include "Mnemonic.h"
#include "Window.h"

#include <QWidget>

namespace yox::qt {

bool CanTakeFocus(const DialogItem& item) {
    const ControlKind kind = item.row->kind;
    return (kind == ControlKind::PushButton || kind == ControlKind::ListBox) &&
           item.widget->isEnabled() && !item.widget->isHidden();
}

int DialogKeyboard::IndexOf(const QWidget* widget) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].widget == widget)
            return static_cast<int>(i);
    return -1;
}

void DialogKeyboard::FocusFirst() {
    for (const DialogItem& item : m_items) {
        if (CanTakeFocus(item)) {
            item.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Tab steps through every control in creation order, wrapping; an arrow key steps within the
// control's group, which runs from a WS_GROUP control (or the first control) up to the next.
bool DialogKeyboard::MoveFocus(int from, bool forward, bool withinGroup) {
    const int n = static_cast<int>(m_items.size());
    if (n == 0)
        return false;
    if (from < 0)
        from = forward ? n - 1 : 0;
    int first = 0;
    int size = n;
    if (withinGroup) {
        auto opensGroup = [this](int i) {
            return (m_items[static_cast<size_t>(i)].row->style & WS_GROUP) != 0;
        };
        first = from;
        while (first > 0 && !opensGroup(first))
            --first;
        int last = from;
        while (last + 1 < n && !opensGroup(last + 1))
            ++last;
        size = last - first + 1;
    }
    // Tab may come back to the control it started from; an arrow key never needs to.
    const int steps = withinGroup ? size - 1 : size;
    for (int k = 1; k <= steps; ++k) {
        const int i = first + ((from - first + (forward ? k : size - k)) % size);
        const DialogItem& item = m_items[static_cast<size_t>(i)];
        if (CanTakeFocus(item)) {
            item.widget->setFocus(forward || withinGroup ? Qt::TabFocusReason
                                                         : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

// The next push button after the focus whose mnemonic is the letter is pressed, if it can be.
bool DialogKeyboard::PressMnemonic(int from, char letter) {
    const int n = static_cast<int>(m_items.size());
    for (int k = 1; k <= n; ++k) {
        const DialogItem& item = m_items[static_cast<size_t>((from + k + n) % n)];
        if (item.row->kind != ControlKind::PushButton ||
            MnemonicOf(item.row->text ? item.row->text : "") != letter)
            continue;
        if (CanTakeFocus(item))
            item.control->Press();
        return true;
    }
    return false;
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
        if (!noCtrlAlt)
            return false;
        return MoveFocus(at, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier), false);
    case Qt::Key_Escape:
        if (!plain)
            return false;
        Command(IDCANCEL);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!noCtrlAlt)
            return false;
        // No default push button: Enter presses the focused button, and anywhere else is OK.
        if (wants & kPushButton)
            focused->Press();
        else
            Command(IDOK);
        return true;
    case Qt::Key_Space:
        if (!alt)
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
        if (!noCtrlAlt || (wants & kWantsArrows))
            return false;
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
