// The dialog manager's keyboard interface as one table: what a key, with the modifiers held,
// does in a dialog, given what the focused control wants of the keyboard (DialogCode). A
// backend maps its key events to DialogKey, acts on the answer by the rules of DialogRules.h,
// and leaves a key answered kControl to the control that has the focus.
#pragma once

namespace yox {

enum class DialogKey {
    Other,
    Tab,
    Escape,
    Enter,
    Space,
    F1,
    F4,
    F10,
    Menu,
    Left,
    Right,
    Up,
    Down,
    Letter
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false; // the logo key: its combinations are the desktop's
};

enum class KeyAction {
    kControl,    // the focused control's own key, or nobody's
    kSwallow,    // the dialog's, and it does nothing
    kHelp,       // ID_HELP to the application's main window
    kTabForward, // NextFocusStop round the dialog
    kTabBack,
    kGroupForward, // NextFocusStop round the group of the focused control
    kGroupBack,
    kCancel,        // IDCANCEL
    kEnter,         // what EnterPresses (DialogRules.h) says: the focused push button, or IDOK
    kSystemMenu,    // SC_KEYMENU
    kClose,         // SC_CLOSE
    kMnemonic,      // the letter presses its button (MnemonicTarget); the dialog's either way
    kMnemonicIfAny, // the same, but the key is the control's where no button has the letter
};

KeyAction DialogKeyAction(DialogKey key, KeyModifiers mods, unsigned focusedCodes);

} // namespace yox
