#include "App.h"

#include "CodePage.h"
#include "Icons.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One line on standard error, in one write.
void SayLine(const std::string& text) {
    const std::string line = std::string(program_invocation_short_name) + ": " + text + "\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // Nowhere left to say it.
    }
}
void SayNoDisplay() {
    SayLine("cannot open a display: no window system is available "
            "(set DISPLAY or WAYLAND_DISPLAY)");
}
std::unique_ptr<QApplication> g_qtApp;
bool g_running = false; // the application's own code runs, its windows on the stack

// Lines Qt prints while it looks for a display: kept back, so that a failure to find one is
// said in one line of ours instead of a toolkit trace.
bool g_startingUp = false;
bool g_unknownPlatform = false;
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!g_startingUp)
        return;
    if (message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
        g_unknownPlatform = true;
    if (type == QtFatalMsg) {
        if (g_unknownPlatform)
            SayLine(std::string("cannot show the window: QT_QPA_PLATFORM is \"") +
                    qgetenv("QT_QPA_PLATFORM").constData() + "\", not a platform there is");
        else
            SayNoDisplay();
        std::_Exit(1);
    }
}

// A toolkit setting under which the window could never show, said as the reason; empty when
// there is none.
std::string UnusableSetting() {
    struct Setting {
        const char* name;
        bool integer;
    };
    for (const Setting s : {Setting{"QT_SCALE_FACTOR", false}, Setting{"QT_FONT_DPI", true}}) {
        const char* value = std::getenv(s.name);
        if (!value || !*value)
            continue;
        char* end = nullptr;
        const double v = s.integer ? static_cast<double>(std::strtol(value, &end, 10))
                                   : std::strtod(value, &end);
        if (end == value || *end != '\0' || !std::isfinite(v) || v <= 0)
            return std::string(s.name) + " is \"" + value + "\", not a positive " +
                   (s.integer ? "whole number" : "number");
    }
    return {};
}

// The toolkit's own line about a lost display: ours, below, says it instead.
QtMessageHandler g_toolkitHandler = nullptr;
void RunMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_running && message.startsWith(QLatin1String("The X11 connection broke")))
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
    if (!g_running)
        return;
    SayLine("the connection to the display was lost");
    std::_Exit(1);
}
} // namespace

void AfxInitProcess() {
    // A descriptor 0, 1 or 2 that is closed would go to the next file opened (the display
    // connection, the log), and diagnostics with it.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR); // the lowest free number: fd itself
        if (null > fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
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
    QMessageBox box(QMessageBox::NoIcon,
                    yox::qt::FromCodePage(app && app->m_pszAppName ? app->m_pszAppName : ""),
                    yox::qt::FromCodePage(lpszText ? lpszText : ""), QMessageBox::Ok,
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
    if (const std::string reason = UnusableSetting(); !reason.empty()) {
        SayLine("cannot show the window: " + reason);
        return FALSE;
    }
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
    g_toolkitHandler = qInstallMessageHandler(RunMessageHandler);
    g_startingUp = false;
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
    return AfxWinInit();
}

void AfxWinTerm() {
    g_qtApp.reset();
    if (!g_madeRuntimeDir.empty() && g_runtimeDirMaker == getpid()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_madeRuntimeDir, ignored);
        qunsetenv("XDG_RUNTIME_DIR");
        g_madeRuntimeDir.clear();
    }
}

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
