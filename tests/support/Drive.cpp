// The portable half of the drive library: the headless application, and what a user reads off
// a dialog, through the layer's own operations. Each backend's Drive.cpp (qt/, win32/) acts on
// the window as a user does.
#include "Drive.h"

#include "App.h"
#include "BackendSupport.h"
#include "Dialog.h"
#include "Resources.h"
#include "Wnd.h"

namespace yox::test {

bool StartHeadlessApp() {
    return AfxWinInitHeadless() != FALSE;
}

namespace {
CListBox* ListOf(const CWnd& dialog, int id) {
    return dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
}
} // namespace

bool IsEnabled(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

std::vector<std::string> ListRows(const CWnd& dialog, int id) {
    std::vector<std::string> rows;
    if (const CListBox* list = ListOf(dialog, id)) {
        CString text;
        for (int i = 0; i < list->GetCount(); ++i) {
            list->GetText(i, text);
            rows.push_back(text.str());
        }
    }
    return rows;
}

std::string SelectedRow(const CWnd& dialog, int id) {
    const CListBox* list = ListOf(dialog, id);
    const int row = list ? list->GetCurSel() : LB_ERR;
    if (row == LB_ERR)
        return "";
    CString text;
    list->GetText(row, text);
    return text.str();
}

std::string ControlText(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    if (!control)
        return "";
    CString text;
    control->GetWindowText(text);
    return text.str();
}

bool HeightOfPlace(ListPlace::Kind kind, int rowsEnd, int top, int bottom, int* y) {
    constexpr int kOutside = 20; // pixels past the list's edge
    switch (kind) {
    case ListPlace::Blank:
        if (rowsEnd >= bottom - 1)
            return false;
        *y = (rowsEnd + bottom) / 2;
        return true;
    case ListPlace::Above:
        *y = top - kOutside;
        return true;
    case ListPlace::Below:
        *y = bottom + kOutside;
        return true;
    case ListPlace::Row:
        break;
    }
    return false;
}

bool HasEnded(const CWnd& dialog) {
    const auto* box = dynamic_cast<const CDialog*>(&dialog);
    return box && box->IsEnded();
}

int ControlOf(const CWnd& dialog, HWND window) {
    if (!window)
        return -1;
    if (window == dialog.GetSafeHwnd())
        return 0;
    // The controls of every template the program has: a window has no way back to its
    // identifier but the dialog's look-up.
    for (const DialogTemplate& dlg : AfxGetResourceSet().dialogs)
        for (const ControlTemplate& control : dlg.controls)
            if (const CWnd* item = dialog.GetDlgItem(control.id);
                item && item->GetSafeHwnd() == window)
                return control.id;
    return -1;
}

} // namespace yox::test
