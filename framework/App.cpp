#include "App.h"

#include "Diagnostics.h"
#include "Resources.h"

namespace {
CWinApp* g_app = nullptr;
bool g_running = false;
} // namespace

CWinApp* AfxGetApp() {
    return g_app;
}

CWinApp::CWinApp(const ResourceSet& resources, const char* lpszAppName) {
    AfxSetResourceSet(&resources);
    if (lpszAppName) {
        m_appName = lpszAppName;
        m_pszAppName = m_appName.c_str();
    }
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

const MessageMap* CWinApp::GetThisMessageMap() {
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return 0;
}

// The same on every platform; each backend defines the steps.
int AfxWinMain() {
    AfxInitProcess();
    CWinApp* app = AfxGetApp();
    int result = -1;
    if (app && AfxWinInit() && app->InitApplication()) {
        g_running = true;
        if (app->InitInstance())
            result = app->Run();
        else
            result = app->ExitInstance();
        g_running = false;
    }
    AfxWinTerm();
    return result;
}

void CWinApp::SetNamesFromExecutable() {
    const yox::ExecutableNames& names = yox::Executable();
    if (!m_pszAppName) {
        m_appName = names.application;
        m_pszAppName = m_appName.c_str();
    }
    m_helpFilePath = names.helpFile;
    m_pszHelpFilePath = m_helpFilePath.c_str();
}

bool yox::ApplicationRuns() {
    return g_running;
}

// No help file ships, and no current system has an engine for the format (on Windows, under
// the compatibility layer, another viewer would start): the engine is never started.
void CWinApp::OnHelp() {
    if (!m_pszHelpFilePath)
        SetNamesFromExecutable();
    AfxMessageBox("Failed to launch help.");
}

// The platform draws three-dimensional controls itself: nothing to enable.
BOOL CWinApp::Enable3dControlsStatic() {
    return TRUE;
}
