#include "DialogProc.h"
#include "Resources.h"

#include "App.h"
#include "Caption.h"
#include "DialogRules.h"
#include "Mnemonic.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>

namespace {
// Set while the layer runs a message for the dialog manager: the layer's default processing
// marks it, and the message then goes on to the platform's dialog processing.
bool* g_wantDefault = nullptr;

using yox::win32::kFocusHeld;

bool IsPushButton(HWND control) {
    return (::SendMessageW(control, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void FocusControl(HWND dialog, HWND control) {
    ::RemovePropW(dialog, kFocusHeld);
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
    ::RemovePropW(dialog, kFocusHeld);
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
        auto* held = static_cast<HWND>(::GetPropW(dialog, kFocusHeld));
        if (!held || focus != dialog)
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

    auto* held = static_cast<HWND>(::GetPropW(dialog, kFocusHeld));
    if (held && focus != dialog) {
        ::RemovePropW(dialog, kFocusHeld);
        held = nullptr;
    }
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
            if (!IsPushButton(held))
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
    if (msg->wParam == VK_RETURN && focus && ::GetParent(focus) == dialog && IsPushButton(focus)) {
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

// The work area of the window's monitor. On the primary one the system's own work area, which
// a program may set (SystemParametersInfo), is the same; where a system keeps the two apart,
// the window keeps to both.
RECT WorkAreaOf(HWND hWnd) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT system;
    RECT both;
    if ((monitor.dwFlags & MONITORINFOF_PRIMARY) &&
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &system, 0) &&
        ::IntersectRect(&both, &monitor.rcWork, &system))
        return both;
    return monitor.rcWork;
}

// Whether each caption of the dialog's controls fits inside its control in this font: on one
// line, or wrapped where a button is multi-line, inside a button's label as it is drawn.
bool CaptionsFit(HWND dialog, HFONT font) {
    const HDC dc = ::GetDC(dialog);
    const HGDIOBJ old = ::SelectObject(dc, font);
    bool fit = true;
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c && fit; c = ::GetWindow(c, GW_HWNDNEXT)) {
        wchar_t text[256] = {};
        if (::GetWindowTextW(c, text, static_cast<int>(std::size(text))) == 0)
            continue;
        RECT room;
        ::GetClientRect(c, &room);
        const bool button = IsPushButton(c);
        const bool multiline = button && (::GetWindowLongW(c, GWL_STYLE) & BS_MULTILINE);
        if (button)
            room = yox::win32::ButtonLabel(c, room);
        RECT need{0, 0, room.right - room.left, 0};
        ::DrawTextW(dc, text, -1, &need, DT_CALCRECT | (multiline ? DT_WORDBREAK : DT_SINGLELINE));
        fit = need.right <= room.right - room.left && need.bottom <= room.bottom - room.top;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);
    return fit;
}

// The dialog's font at `scale`, a pixel smaller at a time until every caption of the controls,
// laid out at that scale already, fits.
HFONT SmallerFont(HWND hWnd, HFONT own, double scale) {
    LOGFONTW face{};
    ::GetObjectW(own, sizeof face, &face);
    face.lfWidth = 0;
    // The dialog font may come in a few sizes only: a face that scales stands in for it.
    face.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    // A pixel at a time, down to three quarters: below that a cut-off caption is the lesser harm.
    const LONG start = std::lround(face.lfHeight * scale); // negative: the characters' height
    const LONG smallest = std::max(std::abs(start) * 3 / 4, 1L);
    HFONT font = nullptr;
    for (LONG height = start;; height += height < 0 ? 1 : -1) {
        if (font)
            ::DeleteObject(font);
        face.lfHeight = height;
        font = ::CreateFontIndirectW(&face);
        if (std::abs(height) <= smallest || CaptionsFit(hWnd, font))
            break;
    }
    return font;
}

// Lays the window out in the units of the layer's rule for the work area now. A window that the
// work area cannot hold at the platform's units gets smaller ones, so that no control is left
// off the screen, with a font made smaller with them until every caption fits again (text does
// not shrink in proportion to its size); one that it holds has the platform's own layout and
// font. `font` is the window's smaller font, or null while it has its own: replaced, and the
// old one deleted, where the layout changes. True when it did.
bool FitWorkArea(HWND hWnd, const DialogTemplate& t, HFONT& font) {
    RECT base{0, 0, 4, 8}; // one average character, as the dialog manager measured its font
    ::MapDialogRect(hWnd, &base);
    const yox::DialogUnits normal{1.0, static_cast<int>(base.right), static_cast<int>(base.bottom)};
    RECT window;
    RECT client;
    ::GetWindowRect(hWnd, &window);
    ::GetClientRect(hWnd, &client);
    const int frameWidth = window.right - window.left - client.right;
    const int frameHeight = window.bottom - window.top - client.bottom;
    const RECT area = WorkAreaOf(hWnd);
    const yox::DialogUnits du = yox::FitUnits(t, normal, frameWidth, frameHeight,
                                              {area.left, area.top, area.right, area.bottom});
    if (du.ToPixelsX(t.cx) == client.right && du.ToPixelsY(t.cy) == client.bottom)
        return false;
    // Without it the window answers with the dialog manager's own font again.
    const HFONT old = std::exchange(font, nullptr);
    size_t i = 0;
    for (HWND c = ::GetWindow(hWnd, GW_CHILD); c && i < t.controls.size();
         c = ::GetWindow(c, GW_HWNDNEXT), ++i) {
        const ControlTemplate& row = t.controls[i];
        // An icon control keeps its icon's size.
        const UINT keepSize = row.kind == ControlKind::StaticIcon ? SWP_NOSIZE : 0;
        ::SetWindowPos(c, nullptr, du.ToPixelsX(row.x), du.ToPixelsY(row.y), du.ToPixelsX(row.cx),
                       du.ToPixelsY(row.cy), SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
    }
    ::SetWindowPos(hWnd, nullptr, 0, 0, du.ToPixelsX(t.cx) + frameWidth,
                   du.ToPixelsY(t.cy) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const auto own = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    if (du.scale >= normal.scale)
        font = own;
    else
        font = SmallerFont(hWnd, own, du.scale);
    for (HWND c = ::GetWindow(hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font == own)
        font = nullptr;
    if (old)
        ::DeleteObject(old);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}

// The work area or the display has changed: the window fits it again, smaller or back to its
// normal size, and is kept inside it. A minimized or maximized window is the system's: it fits
// once it is restored.
void Refit(HWND hWnd, const DialogTemplate& t, CDialog::NativeDialogState& state) {
    state.refitOnRestore = ::IsIconic(hWnd) || ::IsZoomed(hWnd);
    if (state.refitOnRestore)
        return;
    FitWorkArea(hWnd, t, state.fittedFont);
    RECT window;
    ::GetWindowRect(hWnd, &window);
    const RECT area = WorkAreaOf(hWnd);
    const CPoint at = yox::KeptInside({window.left, window.top, window.right, window.bottom},
                                      {area.left, area.top, area.right, area.bottom});
    if (at.x != window.left || at.y != window.top)
        ::SetWindowPos(hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A command from a control that is disabled, or one naming a disabled control: another program
// can send what no click can, and a disabled control's must change nothing.
bool FromDisabledControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    const auto sender = reinterpret_cast<HWND>(lParam);
    const HWND named = ::GetDlgItem(dialog, LOWORD(wParam));
    return (named && !::IsWindowEnabled(named)) ||
           (sender && ::GetParent(sender) == dialog && !::IsWindowEnabled(sender));
}

// Centres the window over its owner, or on the work area when it has none; a window larger
// than the work area goes to the area's left and top edges.
void Centre(HWND hWnd, HWND owner) {
    RECT window;
    ::GetWindowRect(hWnd, &window);
    RECT area = WorkAreaOf(owner ? owner : hWnd);
    if (owner)
        ::GetWindowRect(owner, &area);
    const CPoint at = yox::CentredPosition(window.right - window.left, window.bottom - window.top,
                                           {area.left, area.top, area.right, area.bottom}, !owner);
    ::SetWindowPos(hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

bool yox::win32::InDialogHandler() {
    return g_wantDefault != nullptr;
}

yox::win32::NestedLoop::NestedLoop() : m_outer(std::exchange(g_wantDefault, nullptr)) {
    ShowPendingTexts();
}

yox::win32::NestedLoop::~NestedLoop() {
    g_wantDefault = m_outer;
}

void yox::win32::WantDefaultProcessing() {
    if (g_wantDefault)
        *g_wantDefault = true;
}

CDialog* yox::win32::DialogFromHandle(HWND hWnd) {
    if (!hWnd || ::GetWindowLongPtrW(hWnd, DWLP_DLGPROC) == 0)
        return nullptr;
    if (reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(hWnd, DWLP_DLGPROC)) !=
        CDialog::NativeDialogState::Proc)
        return nullptr;
    return reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
}

void yox::win32::InstallDialogKeyFilter() {
    static HHOOK hook =
        ::SetWindowsHookExW(WH_MSGFILTER, DialogKeyFilter, nullptr, ::GetCurrentThreadId());
    (void)hook;
}

void CDialog::NativeDialogState::Attach(CDialog* dialog, HWND hWnd) {
    ::SetWindowLongPtrW(hWnd, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
    dialog->Attach(hWnd, dialog->m_nID);
    for (HWND c = ::GetWindow(hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        ::GetClassNameW(c, kind, static_cast<int>(std::size(kind)));
        dialog->AttachControl(c, static_cast<int>(static_cast<short>(::GetDlgCtrlID(c))),
                              ::lstrcmpiW(kind, L"ListBox") == 0);
    }
}

INT_PTR CALLBACK CDialog::NativeDialogState::Proc(HWND hWnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    CDialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(lParam);
        Attach(dialog, hWnd);
        const DialogTemplate* t = AfxGetResourceSet().FindDialog(dialog->m_nIDTemplate);
        if (t && dialog->m_nativeDialog)
            FitWorkArea(hWnd, *t, dialog->m_nativeDialog->fittedFont);
        if (t && t->x == 0 && t->y == 0 && !(t->style & (DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)))
            Centre(hWnd, ::GetWindow(hWnd, GW_OWNER));
    } else {
        dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    }
    if (!dialog)
        return FALSE;
    if (message == WM_NCDESTROY) {
        if (dialog->m_nativeDialog && dialog->m_nativeDialog->fittedFont)
            ::DeleteObject(std::exchange(dialog->m_nativeDialog->fittedFont, nullptr));
        dialog->ForgetWindow();
        return FALSE;
    }
    if (message == WM_GETFONT && dialog->m_nativeDialog && dialog->m_nativeDialog->fittedFont) {
        // The font its controls draw with: the smaller one of a window shrunk to fit.
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT,
                            reinterpret_cast<LONG_PTR>(dialog->m_nativeDialog->fittedFont));
        return TRUE;
    }
    if (message == WM_SETFOCUS && ::GetPropW(hWnd, kFocusHeld))
        return TRUE; // the dialog holds the focus for a control that disabled itself
    if (message == WM_HELP)
        return TRUE; // the help key is handled before the dialog manager sees it
    if (dialog->m_nativeDialog &&
        (message == WM_DISPLAYCHANGE ||
         (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA) ||
         (message == WM_SIZE && wParam == SIZE_RESTORED && dialog->m_nativeDialog->refitOnRestore)))
        if (const DialogTemplate* t = AfxGetResourceSet().FindDialog(dialog->m_nIDTemplate))
            Refit(hWnd, *t, *dialog->m_nativeDialog);
    if (LRESULT drawn = 0; message == WM_NOTIFY && yox::win32::DrawButtonCaption(
                                                       reinterpret_cast<NMHDR*>(lParam), &drawn)) {
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, drawn);
        return TRUE;
    }

    // A selection the user moved, by mouse or keys, is looked at again by the next push.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE && lParam)
        if (CWnd* item = dialog->GetDlgItem(static_cast<short>(LOWORD(wParam))))
            item->GetPushCache().Forget();
    if (message == WM_COMMAND && FromDisabledControl(hWnd, wParam, lParam))
        return TRUE;

    bool wantDefault = false;
    bool* const outer = std::exchange(g_wantDefault, &wantDefault);
    const LRESULT result = dialog->WindowProc(message, wParam, lParam);
    g_wantDefault = outer;
    if (!outer)
        yox::win32::ShowPendingTexts(); // the outermost handler has ended
    if (wantDefault)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX:
        return static_cast<INT_PTR>(result);
    default:
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}
