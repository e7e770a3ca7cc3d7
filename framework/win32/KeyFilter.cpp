// The key filter: the dialog manager offers it every key of a dialog before it acts on one, and
// it asks the core's table (DialogKeys.h) for the keys where the window's rules differ from the
// manager's (the help key, the arrows within a group, Enter on the focused button, and the keys
// while a dialog holds the focus for a control that disabled itself); the rest is the manager's.
#include "KeyFilter.h"

#include "DialogKeys.h"
#include "DialogProc.h"
#include "DialogRules.h"
#include "FocusHold.h"
#include "Mnemonic.h"
#include "Text.h"
#include "Window.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {
void FocusControl(HWND dialog, HWND control) {
    yox::win32::DropHeldFocus(dialog);
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

// A control's dialog code, for the key of `msg` where there is one, in the terms of the layer's
// rules.
unsigned CodesOf(HWND control, const MSG* msg = nullptr) {
    const LRESULT code = ::SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                        msg ? reinterpret_cast<LPARAM>(msg) : 0);
    unsigned codes = 0;
    if (code & DLGC_STATIC)
        codes |= yox::kStatic;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        codes |= yox::kPushButton;
    if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
        codes |= yox::kWantsArrows;
    if (code & DLGC_WANTCHARS)
        codes |= yox::kWantsCharacters;
    return codes;
}

// The dialog's controls in creation order, and as the layer's rules see them now.
struct Controls {
    std::vector<HWND> handles;
    std::vector<yox::DialogControl> rules;

    explicit Controls(HWND dialog) {
        for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            handles.push_back(c);
            rules.push_back({static_cast<DWORD>(::GetWindowLongW(c, GWL_STYLE)),
                             yox::MnemonicOf(yox::win32::WindowText(c)), CodesOf(c),
                             ::IsWindowEnabled(c) != FALSE, ::IsWindowVisible(c) != FALSE});
        }
    }
    int IndexOf(HWND control) const {
        const auto at = std::find(handles.begin(), handles.end(), control);
        return at == handles.end() ? -1 : static_cast<int>(at - handles.begin());
    }
};

// The arrow keys move within the group of `from` by the layer's rule, which differs from the
// platform's dialog manager: never onto a static or a group box, which take no focus in this
// window.
void MoveWithinGroup(HWND dialog, HWND from, bool forward) {
    const Controls controls(dialog);
    const int at = controls.IndexOf(from);
    if (at < 0)
        return;
    const int to = yox::NextFocusStop(controls.rules, at, forward, true);
    if (to >= 0)
        FocusControl(dialog, controls.handles[static_cast<size_t>(to)]);
}

// A mnemonic while the dialog holds the focus: the push button after `from` that carries it is
// clicked as the dialog manager clicks it when a control has the focus, so it takes the focus.
void PressMnemonic(HWND dialog, HWND from, wchar_t letter) {
    if (letter <= 0 || letter > 0x7F)
        return; // the mnemonics are the parser's single bytes
    const Controls controls(dialog);
    const int target =
        yox::MnemonicTarget(controls.rules, controls.IndexOf(from), static_cast<char>(letter));
    if (target < 0 || !yox::CanTakeFocus(controls.rules[static_cast<size_t>(target)]))
        return;
    yox::win32::DropHeldFocus(dialog);
    ::SendMessageW(controls.handles[static_cast<size_t>(target)], BM_CLICK, 0, 0);
}

bool KeyDown(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

// The key as the core's table names it.
yox::DialogKey KeyOf(WPARAM vk) {
    using yox::DialogKey;
    switch (vk) {
    case VK_TAB:
        return DialogKey::Tab;
    case VK_ESCAPE:
        return DialogKey::Escape;
    case VK_RETURN:
        return DialogKey::Enter;
    case VK_SPACE:
        return DialogKey::Space;
    case VK_F1:
        return DialogKey::F1;
    case VK_F4:
        return DialogKey::F4;
    case VK_F10:
        return DialogKey::F10;
    case VK_APPS:
        return DialogKey::Menu;
    case VK_LEFT:
        return DialogKey::Left;
    case VK_RIGHT:
        return DialogKey::Right;
    case VK_UP:
        return DialogKey::Up;
    case VK_DOWN:
        return DialogKey::Down;
    default:
        return vk >= 'A' && vk <= 'Z' ? DialogKey::Letter : DialogKey::Other;
    }
}

// Enter from `focus` by the core's rule (EnterPresses); false leaves the key to the dialog
// manager, whose OK is the rule's where a control has the focus.
bool Enter(HWND dialog, HWND focus, bool held) {
    const Controls controls(dialog);
    const int at = controls.IndexOf(focus);
    switch (yox::EnterPresses(at < 0 ? nullptr : &controls.rules[static_cast<size_t>(at)])) {
    case yox::EnterPress::kFocused:
        // The manager would only press a button that it gave the focus to itself.
        ::SendMessageW(dialog, WM_COMMAND,
                       MAKEWPARAM(static_cast<UINT>(::GetDlgCtrlID(focus)), BN_CLICKED),
                       reinterpret_cast<LPARAM>(focus));
        return true;
    case yox::EnterPress::kOk:
        // While the dialog holds the focus, the key is the filter's whole.
        if (held)
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return held;
    case yox::EnterPress::kNothing:
        return true;
    }
    return false;
}

// The dialog manager offers every message of a dialog to this filter before it acts on it.
LRESULT CALLBACK DialogKeyFilter(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code != MSGF_DIALOGBOX || !msg ||
        (msg->message != WM_KEYDOWN && msg->message != WM_CHAR && msg->message != WM_SYSCHAR))
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    const HWND focus = ::GetFocus();
    HWND dialog = focus;
    while (dialog && (::GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD))
        dialog = ::GetParent(dialog);
    if (!yox::win32::DialogFromHandle(dialog))
        return ::CallNextHookEx(nullptr, code, wParam, lParam);

    const HWND held = yox::win32::HeldFocus(dialog);
    if (msg->message != WM_KEYDOWN) {
        if (!held)
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        // A list takes bare letters itself, even while the dialog holds the focus for it.
        if (msg->message == WM_CHAR && (CodesOf(held) & yox::kWantsCharacters))
            return TRUE;
        const auto letter = static_cast<wchar_t>(msg->wParam);
        if (!std::iswalpha(letter)) // Alt+Space, the system menu's, among them
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        PressMnemonic(dialog, held, letter);
        return TRUE;
    }

    // The keys go on from a control that disabled itself while it had the focus, which takes
    // no arrows then. The logo key's combinations are the shell's: none reaches a dialog.
    const HWND from = held ? held : (focus != dialog ? focus : nullptr);
    const unsigned codes = !from  ? 0
                           : held ? CodesOf(held) & ~yox::kWantsArrows
                                  : CodesOf(focus, msg);
    const yox::KeyAction action = yox::DialogKeyAction(
        KeyOf(msg->wParam), {KeyDown(VK_SHIFT), KeyDown(VK_CONTROL), KeyDown(VK_MENU), false},
        codes);
    // Where the core's rules differ from the manager's: the help key, Enter on a button that
    // took the focus by a click, the arrows, which the manager would land on the statics and
    // group boxes, and Tab and Space from a control that disabled itself.
    switch (action) {
    case yox::KeyAction::kHelp:
        AfxSendHelpCommand(yox::win32::DialogFromHandle(dialog));
        return TRUE;
    case yox::KeyAction::kEnter:
        if (Enter(dialog, from, held != nullptr))
            return TRUE;
        break;
    case yox::KeyAction::kGroupForward:
    case yox::KeyAction::kGroupBack:
        if (!from)
            break;
        MoveWithinGroup(dialog, from, action == yox::KeyAction::kGroupForward);
        return TRUE;
    case yox::KeyAction::kTabForward:
    case yox::KeyAction::kTabBack:
        if (!held)
            break; // the manager's own Tab, which the suites hold to the core's
        if (HWND next = ::GetNextDlgTabItem(dialog, held, action == yox::KeyAction::kTabBack))
            if (next != held)
                FocusControl(dialog, next);
        return TRUE;
    case yox::KeyAction::kControl:
        // The held control's own Space would press nothing; the manager's would act on it.
        if (held && msg->wParam == VK_SPACE && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU))
            return TRUE;
        break;
    default:
        break;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

void yox::win32::InstallDialogKeyFilter() {
    static HHOOK hook =
        ::SetWindowsHookExW(WH_MSGFILTER, DialogKeyFilter, nullptr, ::GetCurrentThreadId());
    (void)hook;
}
