#include "DialogKeys.h"

#include "DialogRules.h"

namespace yox {

KeyAction DialogKeyAction(DialogKey key, KeyModifiers mods, unsigned focusedCodes) {
    const bool any = mods.shift || mods.ctrl || mods.alt || mods.meta;
    const bool altOnly = mods.alt && !mods.shift && !mods.ctrl && !mods.meta;
    const bool alt = mods.alt && !mods.ctrl && !mods.meta; // with Shift or without
    // Tab, the arrows, Enter and Escape as they act alone; the logo key's are the desktop's.
    const bool asAlone = !mods.meta && KeyActsAsAlone(mods.ctrl, mods.alt);
    switch (key) {
    case DialogKey::F1:
        return any ? KeyAction::kControl : KeyAction::kHelp;
    case DialogKey::Tab:
        if (!asAlone)
            return KeyAction::kControl;
        return mods.shift ? KeyAction::kTabBack : KeyAction::kTabForward;
    case DialogKey::Escape:
        return asAlone ? KeyAction::kCancel : KeyAction::kControl;
    case DialogKey::Enter:
        return asAlone ? KeyAction::kEnter : KeyAction::kControl;
    case DialogKey::Space:
        // Shift changes nothing: Space with Alt is never a button's.
        return alt ? KeyAction::kSystemMenu : KeyAction::kControl;
    case DialogKey::F10:
        // The keys Linux desktops use for a context menu open the window menu too, since
        // Alt+Space is the window manager's own under some of them.
        return mods.shift && !mods.ctrl && !mods.alt && !mods.meta ? KeyAction::kSystemMenu
                                                                   : KeyAction::kControl;
    case DialogKey::Menu:
        return any ? KeyAction::kControl : KeyAction::kSystemMenu;
    case DialogKey::F4:
        return altOnly ? KeyAction::kClose : KeyAction::kControl;
    case DialogKey::Left:
    case DialogKey::Right:
    case DialogKey::Up:
    case DialogKey::Down:
        if (focusedCodes & kWantsArrows)
            return KeyAction::kControl;
        // An arrow that does not move the focus is still the dialog's, or a button would move
        // it along the tab order.
        if (!asAlone)
            return KeyAction::kSwallow;
        return key == DialogKey::Right || key == DialogKey::Down ? KeyAction::kGroupForward
                                                                 : KeyAction::kGroupBack;
    case DialogKey::Letter:
        // Alt+letter belongs to the dialog, matched or not; a bare letter only where the
        // focused control does not take letters itself.
        if (alt)
            return KeyAction::kMnemonic;
        if (!mods.ctrl && !mods.alt && !mods.meta && !(focusedCodes & kWantsCharacters))
            return KeyAction::kMnemonicIfAny;
        return KeyAction::kControl;
    case DialogKey::Other:
        break;
    }
    return KeyAction::kControl;
}

} // namespace yox
