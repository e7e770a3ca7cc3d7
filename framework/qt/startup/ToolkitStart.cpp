#include "ToolkitStart.h"

#include "Diagnostics.h"
#include "Process.h"
#include "RuntimeDir.h"
#include "StartupRules.h"
#include "ToolkitWords.h"
#include "Usability.h"

#include <QAccessible>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yox::qt {

namespace {

using yox::startup::Quoted;

// Where the toolkit was asked to show windows, as said in a message: empty for its default.
std::string PlatformNamed() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(':').front(); // less its options
    return platform.isEmpty() ? "" : " on the " + Quoted(platform.constData()) + " platform";
}

// How many more descriptors the process can open, counted up to `enough` by taking them.
int FreeDescriptors(int enough) {
    std::vector<int> taken;
    while (static_cast<int>(taken.size()) < enough) {
        const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            break;
        taken.push_back(fd);
    }
    for (const int fd : taken)
        ::close(fd);
    return static_cast<int>(taken.size());
}

std::string TooFewDescriptors() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return "too few descriptors can be opened for the window and the log (ulimit -n is " +
           std::to_string(limit.rlim_cur) + ")";
}

// The descriptors the log needs (the file and, once, its directory), held while the toolkit
// starts, so that however many the toolkit takes (its wake-up descriptors, the display, the
// session and accessibility buses, the fonts), the log never finds none left; given back once
// the toolkit has started. Meanwhile the first one keeps what is written to standard error and
// the second one standard error itself, where the diagnostics go: libraries beneath the toolkit
// print lines of their own when they fail, and a start that fails is said in one line of ours,
// which those lines tell the cause of. A start that goes through passes them on.
class LogDescriptors {
public:
    LogDescriptors() {
        m_fds[0] = ::memfd_create("start-up lines", MFD_CLOEXEC);
        const bool kept = m_fds[0] >= 0;
        if (!kept)
            m_fds[0] = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        m_fds[1] = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        m_kept = kept && Taken() && ::dup2(m_fds[0], STDERR_FILENO) == STDERR_FILENO;
        if (m_kept)
            SendDiagnosticsTo(m_fds[1]);
    }
    ~LogDescriptors() {
        if (m_kept) {
            SendDiagnosticsTo(-1);
            ::dup2(m_fds[1], STDERR_FILENO);
            char text[4096];
            ssize_t n;
            for (off_t at = 0; (n = ::pread(m_fds[0], text, sizeof text, at)) > 0; at += n)
                if (::write(STDERR_FILENO, text, static_cast<std::size_t>(n)) < 0)
                    break;
        }
        for (const int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }
    LogDescriptors(const LogDescriptors&) = delete;
    LogDescriptors& operator=(const LogDescriptors&) = delete;

    bool Taken() const { return m_fds[0] >= 0 && m_fds[1] >= 0; }
    // Whether a line kept so far holds `words`; may be asked in a signal handler.
    bool Said(const char* words, std::size_t size) const {
        static char text[16384];
        const ssize_t n = m_kept ? ::pread(m_fds[0], text, sizeof text, 0) : -1;
        return n > 0 && ::memmem(text, static_cast<std::size_t>(n), words, size) != nullptr;
    }

private:
    int m_fds[2];
    bool m_kept;
};

LogDescriptors* g_logDescriptors = nullptr;

// The lines said when a library beneath the toolkit ends the process while it starts (GLib
// traps when a thread's wake-up descriptor cannot be had), and the words of that cause (the
// system's, not the toolkit's): made before, as a signal handler may only write them.
std::string g_trapSaid[2]; // for want of descriptors; otherwise
std::string g_noDescriptorWords = std::strerror(EMFILE);

// Threads of the toolkit may fail at once: the first to end the start says why, the others
// wait for the end.
std::atomic_flag g_startEnding = ATOMIC_FLAG_INIT;

void WaitForTheEnd() {
    for (;;)
        ::pause();
}

void EndStartOnTrap(int) {
    if (g_startEnding.test_and_set())
        WaitForTheEnd();
    const bool noDescriptor =
        g_logDescriptors &&
        g_logDescriptors->Said(g_noDescriptorWords.data(), g_noDescriptorWords.size());
    yox::SayLine(g_trapSaid[noDescriptor ? 0 : 1]);
    ::_exit(EXIT_FAILURE);
}

// Ends a start that failed, saying why in one line where standard error went before. Ended
// here, the toolkit not taken down: a platform that failed half-way does not let go of all it
// took (linuxfb's input devices), and nothing of the program's is open yet.
[[noreturn]] void EndStart(const std::string& text) {
    if (g_startEnding.test_and_set())
        WaitForTheEnd();
    yox::Say(text);
    RemoveMadeRuntimeDir();
    std::_Exit(EXIT_FAILURE);
}

// The limits a thread that cannot be started may have met, as a shell sets them.
std::string ThreadLimits() {
    std::string said;
    for (const auto& [resource, name, unit] :
         {std::tuple{RLIMIT_NPROC, "-u", 1}, std::tuple{RLIMIT_AS, "-v", 1024}}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            said += (said.empty() ? " (ulimit " : ", ulimit ") + std::string(name) + " is " +
                    std::to_string(limit.rlim_cur / static_cast<rlim_t>(unit));
    }
    return said.empty() ? said : said + ")";
}

// Percent-escapes a value of a D-Bus address: every byte but the few it may hold as they are.
std::string DBusAddressValue(const std::string& value) {
    std::string out;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || std::strchr("-_/.\\*", c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            out += hex;
        }
    }
    return out;
}

// With no session bus named, the D-Bus library starts one for the display ("autolaunch"): a
// daemon that outlives the program, its address written under ~/.dbus. The program uses only a
// bus the session already has: the one the library would find first, in the runtime directory,
// or none ("disabled:", which no library connects to), so that the log stays its only output.
void UseOnlyTheSessionsBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    std::string address = "disabled:";
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const std::string bus = runtime.toStdString() + "/bus";
        struct stat st;
        if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid())
            address = "unix:path=" + DBusAddressValue(bus);
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(address));
}

// Lines the toolkit prints while it starts are kept back, so that a start that fails is said
// in one line of ours, naming its cause, instead of a toolkit trace.
bool g_startingUp = false;
bool g_unknownPlatform = false;
std::string g_platformSaid; // the last warning while starting: a platform's reason for failing
bool g_descriptorsRanOut = false; // a warning while starting said that none were left

// Whether the toolkit, or a library beneath it, has said while starting that no descriptor was
// left, or none is now.
bool DescriptorsRanOut() {
    return g_descriptorsRanOut || FreeDescriptors(1) < 1 ||
           (g_logDescriptors &&
            g_logDescriptors->Said(g_noDescriptorWords.data(), g_noDescriptorWords.size()));
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!g_startingUp)
        return;
    // A thread the toolkit needs (its display reader, its bus connection) that cannot start
    // leaves the start waiting for it for ever.
    if (Says(message, ToolkitSays::NoThread)) {
        const std::string why = SaidAfter(message, ToolkitSays::NoThread)
                                    .remove(QLatin1Char('('))
                                    .remove(QLatin1Char(')'))
                                    .toStdString();
        EndStart(std::string(kCannotShow) + "the toolkit cannot start a thread" +
                 (why.empty() ? "" : ": " + why) + ThreadLimits());
    }
    if (message.contains(QLatin1String(g_noDescriptorWords.c_str())))
        g_descriptorsRanOut = true;
    if (Says(message, ToolkitSays::UnknownPlatform))
        g_unknownPlatform = true;
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        !Says(message, ToolkitSays::StandardPaths))
        g_platformSaid = message.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
    if (type != QtFatalMsg)
        return;
    // A plugin or a device that could not be opened for want of a descriptor is said as that.
    if (DescriptorsRanOut())
        EndStart(kCannotShow + TooFewDescriptors());
    if (g_unknownPlatform)
        EndStart(std::string(kCannotShow) + "QT_QPA_PLATFORM is " +
                 Quoted(qgetenv("QT_QPA_PLATFORM").constData()) + ", not a platform there is");
    // The toolkit's own last word names the platform's cause (a display it cannot reach, a
    // device missing) unless it is only that no platform could start.
    std::string cause = message.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
    if (Says(message, ToolkitSays::NoPlatformStarted))
        cause = g_platformSaid;
    EndStart(cause.empty() ? kNoDisplay
                           : "cannot show the window" + PlatformNamed() + ": " + cause);
}

} // namespace

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv) {
    const std::string refused = RefusedBeforeStart();
    if (!refused.empty()) {
        yox::Say(refused);
        return nullptr;
    }
    LogDescriptors logDescriptors;
    if (!logDescriptors.Taken()) {
        yox::Say(kCannotShow + TooFewDescriptors());
        return nullptr;
    }
    g_logDescriptors = &logDescriptors;
    g_trapSaid[0] = yox::DiagnosticLine(kCannotShow + TooFewDescriptors());
    g_trapSaid[1] =
        yox::DiagnosticLine(std::string(kCannotShow) + "the toolkit ended while it started");
    for (const int signal : {SIGTRAP, SIGABRT})
        std::signal(signal, EndStartOnTrap);
    UseOnlyTheSessionsBus();
    g_startingUp = true;
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The accessibility bridge starts at the first control made, and its connection to the
    // session bus waits for a thread of its own: started here, where a thread that cannot start
    // or a descriptor that cannot be had is said before the log is opened.
    QAccessible::isActive();
    std::string reason = RefusedOnceStarted();
    // Whatever the toolkit opened while it started, some descriptor must be left beside the
    // log's for what comes later (the accessibility bus, a window's shared memory).
    if (reason.empty() && DescriptorsRanOut())
        reason = TooFewDescriptors();
    if (!reason.empty())
        EndStart(kCannotShow + reason);
    qInstallMessageHandler(previous);
    g_startingUp = false;
    for (const int signal : {SIGTRAP, SIGABRT})
        std::signal(signal, SIG_DFL);
    g_logDescriptors = nullptr;
    return app;
}

} // namespace yox::qt
