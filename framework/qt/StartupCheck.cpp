#include "StartupCheck.h"

#include "DialogFont.h"
#include "DialogWidget.h"
#include "Resources.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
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

void SayLine(const std::string& text) {
    const std::string line = std::string(program_invocation_short_name) + ": " + text + "\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // Nowhere left to say it.
    }
}

bool FillStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        int got = ::open("/dev/null", O_RDWR); // the lowest free number: fd itself
        if (got < 0) {
            // No /dev/null (a container's bare /dev): the reading end of a pipe whose writing end
            // is closed, which reads nothing and refuses every write at once.
            int ends[2];
            if (::pipe(ends) != 0)
                return false;
            ::close(ends[1]); // a closed number above fd is filled in its turn
            got = ends[0];
        }
        if (got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
    return true;
}

namespace {

std::string Quoted(const char* value) {
    return std::string("\"") + value + "\"";
}

const char* const kNoDisplay =
    "cannot open a display: no window system is available (set DISPLAY or WAYLAND_DISPLAY)";

// Where the toolkit was asked to show windows, as said in a message: empty for its default.
std::string PlatformNamed() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(':').front(); // less its options
    return platform.isEmpty() ? "" : " on the " + Quoted(platform.constData()) + " platform";
}

// A toolkit setting whose value the toolkit cannot take at all, said as the reason; empty when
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
            return std::string(s.name) + " is " + Quoted(value) + ", not a positive " +
                   (s.integer ? "whole number" : "number");
    }
    return {};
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
// the second one standard error itself: libraries beneath the toolkit print lines of their own
// when they fail, and a start that fails is said in one line of ours, which those lines tell
// the cause of. A start that goes through passes them on.
class LogDescriptors {
public:
    LogDescriptors() {
        m_fds[0] = ::memfd_create("start-up lines", MFD_CLOEXEC);
        const bool kept = m_fds[0] >= 0;
        if (!kept)
            m_fds[0] = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        m_fds[1] = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        m_kept = kept && Taken() && ::dup2(m_fds[0], STDERR_FILENO) == STDERR_FILENO;
    }
    ~LogDescriptors() {
        if (m_kept) {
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
    // Where standard error went before: a start that fails is said there while every other
    // thread's lines still go where they are kept.
    int StandardError() const { return m_kept ? m_fds[1] : STDERR_FILENO; }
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
// traps when a thread's wake-up descriptor cannot be had), and the words of that cause: made
// before, as a signal handler may only write them.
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
    const std::string& line = g_trapSaid[noDescriptor ? 0 : 1];
    if (::write(g_logDescriptors ? g_logDescriptors->StandardError() : STDERR_FILENO, line.data(),
                line.size()) < 0) {
        // Nowhere left to say it.
    }
    ::_exit(EXIT_FAILURE);
}

// Ends a start that failed, saying why in one line where standard error went before. Ended
// here, the toolkit not taken down: a platform that failed half-way does not let go of all it
// took (linuxfb's input devices), and nothing of the program's is open yet.
[[noreturn]] void EndStart(const std::string& text) {
    if (g_startEnding.test_and_set())
        WaitForTheEnd();
    const std::string line = std::string(program_invocation_short_name) + ": " + text + "\n";
    if (::write(g_logDescriptors ? g_logDescriptors->StandardError() : STDERR_FILENO, line.data(),
                line.size()) < 0) {
        // Nowhere left to say it.
    }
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
    static const QLatin1String noThread("QThread::start: Thread creation error");
    if (message.startsWith(noThread)) {
        const std::string why = message.mid(noThread.size())
                                    .trimmed()
                                    .remove(QLatin1Char('('))
                                    .remove(QLatin1Char(')'))
                                    .toStdString();
        EndStart("cannot show the window: the toolkit cannot start a thread" +
                 (why.empty() ? "" : ": " + why) + ThreadLimits());
    }
    if (message.contains(QLatin1String(std::strerror(EMFILE))))
        g_descriptorsRanOut = true;
    if (message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
        g_unknownPlatform = true;
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        !message.startsWith(QLatin1String("QStandardPaths:")))
        g_platformSaid = message.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
    if (type != QtFatalMsg)
        return;
    // A plugin or a device that could not be opened for want of a descriptor is said as that.
    if (DescriptorsRanOut())
        EndStart("cannot show the window: " + TooFewDescriptors());
    if (g_unknownPlatform)
        EndStart("cannot show the window: QT_QPA_PLATFORM is " +
                 Quoted(qgetenv("QT_QPA_PLATFORM")) + ", not a platform there is");
    // The toolkit's own last word names the platform's cause (a display it cannot reach, a
    // device missing) unless it is only that no platform could start.
    std::string cause = message.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
    if (message.startsWith(QLatin1String("This application failed to start")))
        cause = g_platformSaid;
    EndStart(cause.empty() ? kNoDisplay
                           : "cannot show the window" + PlatformNamed() + ": " + cause);
}

// Platforms that start and then show a widget's window to nobody: the minimal platform draws it
// nowhere and vkkhrdisplay shows Vulkan surfaces only. (The offscreen platform, which draws it
// where a test can grab it, is the one without a screen that the program runs on.)
bool ShowsNoWindows(const QString& platform) {
    return platform == QLatin1String("minimal") || platform == QLatin1String("vkkhrdisplay");
}

// Platforms that make every window they are asked for, once they have started: the start-up
// check makes no window of its own there to find out (a real one on X, which other clients see
// come and go before the program's window).
bool AlwaysMakesWindows(const QString& platform) {
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
           platform == QLatin1String("offscreen");
}

// The settings that scale the window, as they stand, for a message: empty when none is set.
std::string ScaleSettings() {
    std::string said;
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            said += (said.empty() ? " (" : ", ") + std::string(name) + " is " + Quoted(value);
    }
    return said.empty() ? said : said + ")";
}

// The text of each dialog, as the window shows it once fitted to the work area (shrunk, never
// grown), must be laid out on enough of the toolkit's pixels that the controls keep apart, and
// be high enough on the screen's own pixels to be read.
constexpr double kLaidOutLine = 2.0; // the toolkit's pixels
constexpr double kLegibleLine = 6.0; // the screen's pixels

std::string UnusableSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen->availableGeometry().size();
    const double ratio = screen->devicePixelRatio();
    const DialogUnits du = ScreenDialogUnits();
    const double line = du.ToPixelsY(800) / 100.0; // a line of a dialog's text: 8 units
    auto usable = [&](double fit) {
        return line * fit >= kLaidOutLine && line * fit * ratio >= kLegibleLine;
    };
    for (const DialogTemplate& t : AfxGetResourceSet().dialogs) {
        // Fitted as the window fits itself when it is built, before a frame is known; where
        // even the smallest units the fitting goes to leave it larger than the work area (or
        // there is no room at all), no size fits.
        const DialogUnits fitted = FitToScreen(t, QSize(0, 0), screen);
        const double fit = fitted.scale / du.scale;
        const bool fits =
            fitted.ToPixelsX(t.cx) <= room.width() && fitted.ToPixelsY(t.cy) <= room.height();
        if (fits && usable(fit))
            continue;
        char said[160];
        if (!fits || usable(1.0))
            std::snprintf(said, sizeof said,
                          "the screen's work area, %d x %d pixels at these settings, is too small "
                          "for it",
                          room.width(), room.height());
        else
            std::snprintf(said, sizeof said, "its text would be %.2g pixels high on the screen",
                          line * fit * ratio);
        return said + ScaleSettings();
    }
    return {};
}

// Whether the started toolkit can show the window at all, and at a usable size: the reason
// when it cannot, else empty.
std::string CannotShow() {
    const QString platform = QGuiApplication::platformName();
    const std::string named = Quoted(platform.toLocal8Bit().constData());
    if (QGuiApplication::screens().isEmpty())
        return "the " + named + " platform has no screen";
    if (ShowsNoWindows(platform))
        return "the " + named + " platform shows no windows";
    if (!AlwaysMakesWindows(platform)) {
        QWindow probe; // made, never shown
        probe.create();
        if (!probe.handle())
            return "the " + named + " platform cannot make a window";
    }
    return UnusableSize();
}

} // namespace

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv) {
    const std::string setting = UnusableSetting();
    if (!setting.empty()) {
        SayLine("cannot show the window: " + setting);
        return nullptr;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        SayLine(kNoDisplay);
        return nullptr;
    }
    LogDescriptors logDescriptors;
    if (!logDescriptors.Taken()) {
        SayLine("cannot show the window: " + TooFewDescriptors());
        return nullptr;
    }
    g_logDescriptors = &logDescriptors;
    const std::string said =
        std::string(program_invocation_short_name) + ": cannot show the window: ";
    g_trapSaid[0] = said + TooFewDescriptors() + "\n";
    g_trapSaid[1] = said + "the toolkit ended while it started\n";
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
    std::string reason = CannotShow(); // loads the fonts, too
    // Whatever the toolkit opened while it started, some descriptor must be left beside the
    // log's for what comes later (the accessibility bus, a window's shared memory).
    if (reason.empty() && DescriptorsRanOut())
        reason = TooFewDescriptors();
    if (!reason.empty())
        EndStart("cannot show the window: " + reason);
    qInstallMessageHandler(previous);
    g_startingUp = false;
    for (const int signal : {SIGTRAP, SIGABRT})
        std::signal(signal, SIG_DFL);
    g_logDescriptors = nullptr;
    return app;
}

} // namespace yox::qt
