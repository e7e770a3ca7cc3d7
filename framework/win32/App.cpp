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

void CWinApp::SetNamesFromExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    const size_t stemStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t stemEnd = dot == std::wstring::npos || dot < stemStart ? path.size() : dot;
    if (!m_pszAppName) {
        m_appName =
            yox::win32::FromWide(std::wstring_view(path).substr(stemStart, stemEnd - stemStart));
        m_pszAppName = m_appName.c_str();
    }
    m_helpFilePath = yox::win32::FromWide(std::wstring_view(path).substr(0, stemEnd)) + ".HLP";
    m_pszHelpFilePath = m_helpFilePath.c_str();
}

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

BOOL AfxWinInitHeadless() {
    return AfxWinInit();
}

void AfxWinTerm() {}
