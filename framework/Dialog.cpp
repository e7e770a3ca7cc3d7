#include "Dialog.h"

#include "App.h"
#include "DataExchange.h"

const MessageMap* CDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        ON_COMMAND(IDOK, &CDialog::OnOK),
        ON_COMMAND(IDCANCEL, &CDialog::OnCancel),
    };
    static const MessageMap map{CWnd::GetThisMessageMap(), entries};
    return &map;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    DestroyWindow();
}

CWnd* CDialog::Owner() const {
    if (m_pParentWnd)
        return m_pParentWnd;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd != this)
        return app->m_pMainWnd;
    return nullptr;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
