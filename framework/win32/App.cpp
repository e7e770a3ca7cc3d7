// The application object, the steps of its entry sequence, icons and message boxes on the
// platform.
#include "App.h"
#include "HandlerScope.h"
#include "Icons.h"
#include "Text.h"
#include "Window.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return yox::win32::LoadIconGroup(nIDResource);
}

int AfxMessageBox(const char* lpszText) {
    CWinApp* app = AfxGetApp();
    const std::wstring caption =
        yox::win32::ToWide(app && app->m_pszAppName ? app->m_pszAppName : "");
    const std::wstring text = yox::win32::ToWide(lpszText ? lpszText : "");
    HWND owner = ::GetActiveWindow();
    if (!owner && app && app->m_pMainWnd)
        owner = app->m_pMainWnd->GetSafeHwnd();
    const yox::win32::NestedLoop loop;
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK);
    return IDOK;
}

// A closed standard handle is not handed to the next file here, and no signal ends the
// program on a failed write: nothing to prepare.
void AfxInitProcess() {}

BOOL AfxWinInit() {
    if (CWinApp* app = AfxGetApp())
        app->SetNamesFromExecutable();
    // The manifest asks for the current common controls; they register with this call.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    return TRUE;
}

void AfxWinTerm() {}
