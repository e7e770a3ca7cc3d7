// The application object and the entry sequence of the dialog layer.
#pragma once

#include "MessageMap.h"

class CWnd;

#include <string>

class CWinApp : public CCmdTarget {
public:
    // A null name means: name the application after the executable's file name.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    HICON LoadIcon(UINT nIDResource) const;
    BOOL Enable3dControlsStatic();
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = nullptr;
    const char* m_pszHelpFilePath = nullptr;

private:
    friend BOOL AfxWinInit();
    void SetNamesFromExecutable();
    std::string m_appName;
    std::string m_helpFilePath;
};

CWinApp* AfxGetApp();

// Creates the toolkit's application (with no command-line arguments: the program takes none)
// and names the application. False, after one line on standard error, when no display is
// available.
BOOL AfxWinInit();
// The same for a program whose windows no user sees (tools, tests, benchmarks): offscreen
// unless a platform is named, with a private runtime directory when the session has none.
BOOL AfxWinInitHeadless();
void AfxWinTerm();
int AfxWinMain();

// A message box with the application's name as its caption and an OK button.
int AfxMessageBox(const char* lpszText);
