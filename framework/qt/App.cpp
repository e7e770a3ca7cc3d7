#include "App.h"

#include "CodePage.h"
#include "Icons.h"
#include "StartupCheck.h"
#include "SystemMenu.h"
#include "Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
std::unique_ptr<QApplication> g_qtApp;
QApplication* g_keptToTheEnd = nullptr; // see AfxWinTerm

// The toolkit's own line about a lost display: ours, below, says it instead.
QtMessageHandler g_toolkitHandler = nullptr;
void RunMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (yox::ApplicationRuns() && message.startsWith(QLatin1String("The X11 connection broke")))
        return;
    if (g_toolkitHandler) {
        g_toolkitHandler(type, context, message);
        return;
    }
    const std::string line = qFormatLogMessage(type, context, message).toStdString() + "\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // Nowhere left to say it.
    }
}

// The toolkit ends the process with exit() when it loses its display (the X server gone, the
// window killed, an ssh session dropped). The exit handlers would then destroy the toolkit
// while the dialog still lives on InitInstance's stack: end here instead. Every record is on
// disk already.
void EndOnLostDisplay() {
    if (!yox::ApplicationRuns())
        return;
    yox::qt::SayLine("the connection to the display was lost");
    std::_Exit(1);
}
} // namespace

void AfxInitProcess() {
    // A descriptor 0, 1 or 2 that is closed would go to the next file opened (the display
    // connection, the log), and diagnostics with it. Where none can be filled, nothing can be
    // said either.
    if (!yox::qt::FillStandardDescriptors())
        std::_Exit(EXIT_FAILURE);
    // A file-size limit or a reader that went away must fail the write, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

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

int AfxMessageBox(const char* lpszText) {
    CWinApp* app = AfxGetApp();
    // Owned by the window the user works in, or else by the program's main window.
    QWidget* owner = QApplication::activeWindow();
    if (!owner && app && app->m_pMainWnd)
        owner = app->m_pMainWnd->GetSafeHwnd();
    QMessageBox box(QMessageBox::NoIcon,
                    yox::qt::FromCodePage(app && app->m_pszAppName ? app->m_pszAppName : ""),
                    yox::qt::FromCodePage(lpszText ? lpszText : ""), QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("afxMessageBox"));
    // A plain OK button: the style's standard one may carry a stock icon.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // The dialog's font. A window does not inherit its owner's, and the toolkit may keep a font
    // of its own for push buttons, so the button is told too.
    if (owner) {
        box.setFont(owner->font());
        ok->setFont(owner->font());
    }
    yox::qt::GiveBoxItsKeys(&box);
    box.exec();
    return IDOK;
}

BOOL AfxWinInit() {
    if (CWinApp* app = AfxGetApp())
        app->SetNamesFromExecutable();
    if (QApplication::instance())
        return TRUE;
    // The program takes nothing from its command line, the toolkit's options included.
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    g_qtApp = yox::qt::StartToolkit(argc, argv);
    if (!g_qtApp)
        return FALSE;
    g_toolkitHandler = qInstallMessageHandler(RunMessageHandler);
    QGuiApplication::setDesktopFileName(QStringLiteral(YOX_DESKTOP_FILE)); // the Wayland app id
    QApplication::setQuitOnLastWindowClosed(false);
    std::atexit(EndOnLostDisplay); // runs before the exit handlers registered earlier
    return TRUE;
}

namespace {
// The runtime directory a headless start made, and the process that made it (a forked child
// must not take it away from its parent).
std::filesystem::path g_madeRuntimeDir;
pid_t g_runtimeDirMaker = 0;
} // namespace

BOOL AfxWinInitHeadless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The toolkit wants one, owned by us and private, or it warns at every start. It is a new
        // one each time: under a shared temporary directory any fixed name can be planted, a
        // link to somebody else's directory among others.
        std::error_code noTemp;
        std::filesystem::path temp = std::filesystem::temp_directory_path(noTemp);
        if (noTemp)
            temp = "/tmp";
        std::string dir =
            (temp / (std::string(program_invocation_short_name) + "-runtime-XXXXXX")).string();
        if (mkdtemp(dir.data())) {
            g_madeRuntimeDir = dir;
            g_runtimeDirMaker = getpid();
            qputenv("XDG_RUNTIME_DIR", dir.c_str());
        }
    }
    if (AfxWinInit())
        return TRUE;
    AfxWinTerm(); // a start that failed leaves no directory behind
    return FALSE;
}

void yox::qt::RemoveMadeRuntimeDir() {
    if (!g_madeRuntimeDir.empty() && g_runtimeDirMaker == getpid()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_madeRuntimeDir, ignored);
        qunsetenv("XDG_RUNTIME_DIR");
        g_madeRuntimeDir.clear();
    }
}

void AfxWinTerm() {
    // The toolkit's Wayland connection may not end: its event thread can wait for ever for a
    // read that the main thread had begun, and the connection's destructor waits for that
    // thread. There the toolkit is left to the process's end, still reachable.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        g_keptToTheEnd = g_qtApp.release();
    g_qtApp.reset();
    yox::qt::RemoveMadeRuntimeDir();
}
