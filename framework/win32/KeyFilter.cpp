// The key filter: the dialog manager offers it every key of a dialog before it acts on one, and
// it keeps the window's keyboard rules where the manager's differ (the help key, the arrows
// within a group, Enter on the focused button, and the keys while a dialog holds the focus for
// a control that disabled itself).
#include "KeyFilter.h"

#include "App.h"
#include "Caption.h"
#include "DialogProc.h"
#include "DialogRules.h"
#include "FocusHold.h"
#include "Mnemonic.h"
#include "Text.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {
void FocusControl(HWND dialog, HWND control) {
    yox::win32::DropHeldFocus(dialog);
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

// A control's dialog code in the terms of the layer's rules.
unsigned CodesOf(HWND control) {
    const LRESULT code = ::SendMessageW(control, WM_GETDLGCODE, 0, 0);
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

bool ControlKeyDown() {
    return KeyDown(VK_CONTROL) || KeyDown(VK_MENU);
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

    if (msg->message != WM_KEYDOWN) {
        const HWND held = yox::win32::HeldFocus(dialog);
        if (!held)
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        // A list takes bare letters itself, even while the dialog holds the focus for it.
        if (msg->message == WM_CHAR && (::SendMessageW(held, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS))
            return TRUE;
        const auto letter = static_cast<wchar_t>(msg->wParam);
        if (!std::iswalpha(letter)) // Alt+Space, the system menu's, among them
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        PressMnemonic(dialog, held, letter);
        return TRUE;
    }
    if (msg->wParam == VK_F1 && !ControlKeyDown() && !KeyDown(VK_SHIFT)) {
        // The help command goes to the main window, which offers it to the application.
        CWinApp* app = AfxGetApp();
        CWnd* target =
            app && app->m_pMainWnd ? app->m_pMainWnd : yox::win32::DialogFromHandle(dialog);
        if (target)
            target->SendMessage(WM_COMMAND, ID_HELP, 0);
        return TRUE;
    }
    const bool arrow = msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT || msg->wParam == VK_UP ||
                       msg->wParam == VK_DOWN;
    // Keys with Ctrl or Alt are the dialog manager's, but for those of the layer's own that act
    // as they do alone: the manager's arrows would land on the statics and group boxes, its
    // Enter would not press a button that took the focus by a click, and its Tab would not go
    // on from a button that disabled itself.
    const bool ours = arrow || msg->wParam == VK_RETURN || msg->wParam == VK_TAB;
    if (ControlKeyDown() && !(ours && yox::KeyActsAsAlone(KeyDown(VK_CONTROL), KeyDown(VK_MENU))))
        return ::CallNextHookEx(nullptr, code, wParam, lParam);

    const HWND held = yox::win32::HeldFocus(dialog);
    const bool forward = msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN;
    if (held) {
        // The keys go on from the control that disabled itself while it had the focus.
        switch (msg->wParam) {
        case VK_TAB:
            if (HWND next = ::GetNextDlgTabItem(dialog, held, KeyDown(VK_SHIFT)))
                if (next != held)
                    FocusControl(dialog, next);
            return TRUE;
        case VK_RETURN:
            // A disabled push button takes no Enter; from anything else Enter is OK.
            if (!yox::win32::IsPushButton(held))
                ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return TRUE;
        case VK_SPACE:
            return TRUE;
        default:
            if (arrow) {
                MoveWithinGroup(dialog, held, forward);
                return TRUE;
            }
            break;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    if (msg->wParam == VK_RETURN && focus && ::GetParent(focus) == dialog &&
        yox::win32::IsPushButton(focus)) {
        // No button is the default one: Enter presses the focused one however it took the
        // focus, where the manager would only press one that it gave the focus to itself.
        ::SendMessageW(dialog, WM_COMMAND,
                       MAKEWPARAM(static_cast<UINT>(::GetDlgCtrlID(focus)), BN_CLICKED),
                       reinterpret_cast<LPARAM>(focus));
        return TRUE;
    }
    if (arrow && focus && focus != dialog &&
        !(::SendMessageW(focus, WM_GETDLGCODE, msg->wParam, lParam) &
          (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) {
        MoveWithinGroup(dialog, focus, forward);
        return TRUE;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

void yox::win32::InstallDialogKeyFilter() {
    static HHOOK hook =
        ::SetWindowsHookExW(WH_MSGFILTER, DialogKeyFilter, nullptr, ::GetCurrentThreadId());
    (void)hook;
}
