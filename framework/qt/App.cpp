#include "App.h"

#include "Display.h"
#include "Icons.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void SayNoDisplay() {
    std::fprintf(stderr,
                 "%s: cannot open a display: no window system is available "
                 "(set DISPLAY or WAYLAND_DISPLAY)\n",
                 program_invocation_short_name);
    std::fflush(stderr);
}
std::unique_ptr<QApplication> g_qtApp;

// Lines Qt prints while it looks for a display: kept back, so that a failure to find one is
// said in one line of ours instead of a toolkit trace.
bool g_startingUp = false;
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg && g_startingUp) {
        SayNoDisplay();
        std::fflush(stderr);
        std::_Exit(1);
    }
}
} // namespace

void CWinApp::SetNamesFromExecutable() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        exe = program_invocation_name;
    if (!m_pszAppName) {
        m_appName = exe.stem().string();
        m_pszAppName = m_appName.c_str();
    }
    m_helpFilePath = exe.replace_extension(".HLP").string();
    m_pszHelpFilePath = m_helpFilePath.c_str();
}

int CWinApp::Run() {
    const int code = g_qtApp ? g_qtApp->exec() : 0;
    return code ? code : ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return yox::qt::LoadIconResource(nIDResource);
}

void CWinApp::OnHelp() {
    if (!m_pszHelpFilePath)
        SetNamesFromExecutable();
    // There is no engine for the help file's format here: the engine cannot be started.
    AfxMessageBox("Failed to launch help.");
}

int AfxMessageBox(const char* lpszText) {
    CWinApp* app = AfxGetApp();
    QMessageBox box(QMessageBox::NoIcon,
                    yox::qt::ToDisplay(app && app->m_pszAppName ? app->m_pszAppName : ""),
                    yox::qt::ToDisplay(lpszText ? lpszText : ""), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("afxMessageBox"));
    box.exec();
    return IDOK;
}

BOOL AfxWinInit() {
    if (CWinApp* app = AfxGetApp())
        app->SetNamesFromExecutable();
    if (QApplication::instance())
        return TRUE;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        SayNoDisplay();
        return FALSE;
    }
    // The program takes nothing from its command line, the toolkit's options included.
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    g_startingUp = true;
    QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    g_qtApp = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    g_startingUp = false;
    QApplication::setQuitOnLastWindowClosed(false);
    return TRUE;
}

BOOL AfxWinInitHeadless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The toolkit wants one, owned by us and private, or it warns at every start.
        const std::string dir = std::string("/tmp/") + program_invocation_short_name + "-runtime-" +
                                std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        chmod(dir.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir.c_str());
    }
    return AfxWinInit();
}

void AfxWinTerm() {
    g_qtApp.reset();
}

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
