// The application object, its entry sequence, icons and message boxes on the platform.
#include "App.h"
#include "Win32Internal.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

namespace {
CWinApp* g_app = nullptr;

struct LoadedIcon {
    HICON big;
    HICON small;
};
std::vector<LoadedIcon>& LoadedIcons() {
    static std::vector<LoadedIcon> icons; // shared handles, never freed
    return icons;
}
} // namespace

CWinApp* AfxGetApp() {
    return g_app;
}

CWinApp::CWinApp(const char* lpszAppName) {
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
        m_appName = AfxFromWide(std::wstring_view(path).substr(stemStart, stemEnd - stemStart));
        m_pszAppName = m_appName.c_str();
    }
    m_helpFilePath = AfxFromWide(std::wstring_view(path).substr(0, stemEnd)) + ".HLP";
    m_pszHelpFilePath = m_helpFilePath.c_str();
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}
int CWinApp::ExitInstance() {
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const auto load = [&](int cx, int cy) {
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(nIDResource), IMAGE_ICON,
                                               cx, cy, LR_DEFAULTCOLOR | LR_SHARED));
    };
    const HICON big = load(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    if (big)
        LoadedIcons().push_back(
            {big, load(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON))});
    return big;
}

HICON AfxSmallIconOf(HICON hIcon) {
    for (const LoadedIcon& icon : LoadedIcons())
        if (icon.big == hIcon && icon.small)
            return icon.small;
    return hIcon;
}

// The platform draws three-dimensional controls itself: nothing to enable.
BOOL CWinApp::Enable3dControlsStatic() {
    return TRUE;
}

void CWinApp::OnHelp() {
    if (!m_pszHelpFilePath)
        SetNamesFromExecutable();
    // No help file ships, and current systems have no engine for the format; under the
    // compatibility layer another viewer would start. Either way the engine is not started.
    AfxMessageBox("Failed to launch help.");
}

int AfxMessageBox(const char* lpszText) {
    CWinApp* app = AfxGetApp();
    const std::wstring caption = AfxToWide(app && app->m_pszAppName ? app->m_pszAppName : "");
    const std::wstring text = AfxToWide(lpszText ? lpszText : "");
    HWND owner = ::GetActiveWindow();
    if (!owner && app && app->m_pMainWnd)
        owner = app->m_pMainWnd->GetSafeHwnd();
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK);
    return IDOK;
}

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

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    int result = -1;
    if (app && AfxWinInit() && app->InitApplication()) {
        if (app->InitInstance())
            result = app->Run();
        else
            result = app->ExitInstance();
    }
    AfxWinTerm();
    return result;
}
