// The dialog procedure: each message of a layer's dialog, from the platform's dialog manager
// to the dialog object's message map, and the answer back.
#include "DialogProc.h"

#include "Caption.h"
#include "FocusHold.h"
#include "HandlerScope.h"
#include "Resources.h"

namespace {
// A command from a control that is disabled, or one naming a disabled control: another program
// can send what no click can, and a disabled control's must change nothing.
bool FromDisabledControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    const auto sender = reinterpret_cast<HWND>(lParam);
    const HWND named = ::GetDlgItem(dialog, LOWORD(wParam));
    return (named && !::IsWindowEnabled(named)) ||
           (sender && ::GetParent(sender) == dialog && !::IsWindowEnabled(sender));
}
} // namespace

CDialog* yox::win32::DialogFromHandle(HWND hWnd) {
    if (!hWnd || ::GetWindowLongPtrW(hWnd, DWLP_DLGPROC) == 0)
        return nullptr;
    if (reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(hWnd, DWLP_DLGPROC)) !=
        CDialog::NativeDialogState::Proc)
        return nullptr;
    return reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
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
            dialog->m_nativeDialog->fit.Fit(hWnd, *t);
        if (t && t->x == 0 && t->y == 0 && !(t->style & (DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)))
            yox::win32::Centre(hWnd, ::GetWindow(hWnd, GW_OWNER));
    } else {
        dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    }
    if (!dialog)
        return FALSE;
    if (message == WM_NCDESTROY) {
        if (dialog->m_nativeDialog)
            dialog->m_nativeDialog->fit.Forget();
        dialog->ForgetWindow();
        return FALSE;
    }
    if (message == WM_GETFONT && dialog->m_nativeDialog && dialog->m_nativeDialog->fit.Font()) {
        // The font its controls draw with: the smaller one of a window shrunk to fit.
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT,
                            reinterpret_cast<LONG_PTR>(dialog->m_nativeDialog->fit.Font()));
        return TRUE;
    }
    if (message == WM_SETFOCUS && yox::win32::HeldFocus(hWnd))
        return TRUE; // the dialog holds the focus for a control that disabled itself
    if (message == WM_HELP)
        return TRUE; // the help key is handled before the dialog manager sees it
    if (dialog->m_nativeDialog && (message == WM_DISPLAYCHANGE ||
                                   (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA) ||
                                   (message == WM_SIZE && wParam == SIZE_RESTORED)))
        if (const DialogTemplate* t = AfxGetResourceSet().FindDialog(dialog->m_nIDTemplate)) {
            if (message == WM_SIZE)
                dialog->m_nativeDialog->fit.Restored(hWnd, *t);
            else
                dialog->m_nativeDialog->fit.Refit(hWnd, *t);
        }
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

    LRESULT result = 0;
    bool wantDefault = false;
    {
        const yox::win32::HandlerScope scope;
        result = dialog->WindowProc(message, wParam, lParam);
        wantDefault = scope.WantsDefault();
    }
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
