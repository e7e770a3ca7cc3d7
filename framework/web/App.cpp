#include "App.h"

#include "Element.h"
#include "Events.h"
#include "Icons.h"
#include "Page.h"
#include "Window.h"

#include <string>

// A page has no process to prepare: no descriptors to fill, no signals.
void AfxInitProcess() {}

// The windows' loops run in DoModal; there is no loop of the application's own.
int CWinApp::Run() {
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return yox::web::LoadIconResource(nIDResource);
}

// A box over every window of the page, until the user closes it.
int AfxMessageBox(const char* lpszText) {
    CWinApp* app = AfxGetApp();
    const int closed = yox::web::BoxesClosed();
    yox::web::SetMessageBoxOpen(true);
    yox::web::page::MessageBox(app && app->m_pszAppName ? app->m_pszAppName : "",
                               lpszText ? lpszText : "");
    while (yox::web::BoxesClosed() == closed)
        yox::web::RunOneEvent();
    yox::web::SetMessageBoxOpen(false);
    return IDOK;
}

BOOL AfxWinInit() {
    if (CWinApp* app = AfxGetApp())
        app->SetNamesFromExecutable();
    return TRUE;
}

// The dialog has gone and closed its log: the page says the program has ended.
void AfxWinTerm() {
    yox::web::page::Ended(0);
}
