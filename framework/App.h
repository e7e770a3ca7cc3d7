// The application object and the entry sequence of the dialog layer.
#pragma once

#include "MessageMap.h"

#include <string>

class CWnd;
struct ResourceSet;

class CWinApp : public CCmdTarget {
public:
    // Hands the program's resources to the layer (AfxGetResourceSet). A null name means: name
    // the application after the executable's file name.
    explicit CWinApp(const ResourceSet& resources, const char* lpszAppName = nullptr);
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

// Prepares the process before anything else opens a file: descriptors 0 to 2 open (on
// /dev/null where they were closed), and SIGPIPE and SIGXFSZ ignored, so that a write to a
// reader that went away or beyond a file-size limit fails instead of ending the program.
// AfxWinMain calls it first; so does any other program that runs the dialog as the real one.
void AfxInitProcess();
// Creates the toolkit's application (with no command-line arguments: the program takes none)
// and names the application. False, after one line on standard error, when no display is
// available or a toolkit setting would keep the window from ever showing.
BOOL AfxWinInit();
void AfxWinTerm();
// The entry sequence: prepares the process, starts the toolkit, runs the application object
// (InitApplication, InitInstance, then Run or ExitInstance) and ends the toolkit. Its result,
// or -1 when there is no application object or it could not start.
int AfxWinMain();

namespace yox {
// True while AfxWinMain runs the application's own code, its windows on the stack.
bool ApplicationRuns();
} // namespace yox

// A message box with the application's name as its caption and an OK button.
int AfxMessageBox(const char* lpszText);
