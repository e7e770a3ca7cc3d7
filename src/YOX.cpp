#include "YOX.h"

#include "YOXDlg.h"
#include "YOXResources.h"

const MessageMap* CFlowSimApp::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        ON_COMMAND(ID_HELP, &CWinApp::OnHelp),
    };
    static const MessageMap map{CWinApp::GetThisMessageMap(), entries};
    return &map;
}

CFlowSimApp::CFlowSimApp() : CWinApp(YOXResources()) {}
CFlowSimApp::~CFlowSimApp() = default;

CFlowSimApp theApp;

BOOL CFlowSimApp::InitInstance() {
    Enable3dControlsStatic();
    CFlowSimDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog has closed: end the application instead of running a message loop.
    return FALSE;
}
