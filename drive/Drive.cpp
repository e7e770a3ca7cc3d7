// The portable half of the drive library: what a user reads off a dialog, through the layer's
// own operations. Each backend's Drive.cpp (qt/, win32/) starts the toolkit headless and acts
// on the window as a user does.
#include "Drive.h"

#include "Wnd.h"

namespace yox::drive {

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

} // namespace yox::drive
