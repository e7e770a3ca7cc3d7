#include "Dialog.h"

#include "App.h"
#include "DataExchange.h"
#include "ListBox.h"
#include "Menu.h"
#include "Resources.h"

#include <memory>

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
    // Without the comparison, a dialog that is itself the main window would become its own owner.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd != this)
        return app->m_pMainWnd;
    return nullptr;
}

bool CDialog::CreateFromTemplate() {
    const DialogTemplate* t = AfxGetResourceSet().FindDialog(m_nIDTemplate);
    if (!t || m_hWnd)
        return false;
    m_ended = false;
    m_result = 0;
    return CreateWindowFromTemplate(*t);
}

void CDialog::AttachControl(HWND hWnd, int nID, bool isListBox) {
    std::unique_ptr<CWnd> wrapper;
    if (isListBox)
        wrapper = std::make_unique<CListBox>();
    else
        wrapper = std::make_unique<CWnd>();
    wrapper->Attach(hWnd, nID);
    m_children.push_back(std::move(wrapper));
}

void CDialog::ForgetWindow() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    m_sysMenu.reset();
    // The bound entries hold bare window pointers, so they go before the wrappers in m_children
    // are destroyed.
    m_boundControls.reset();
    m_children.clear();
    Detach();
}

// The same on every platform; each backend runs its own loop.
int CDialog::DoModal() {
    if (!CreateFromTemplate())
        return -1;
    if (!m_ended)
        RunModalLoop();
    const int result = m_result;
    DestroyWindow();
    return result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // Reads the controls while their window still exists.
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
