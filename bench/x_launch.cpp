// Drives an unmodified X program from outside, through the X server: times it from its start
// to its window's map and to the first frame the program paints into it (the DAMAGE
// extension reports every update of the window), optionally clicks its event buttons with
// XTest, then asks the window to close the way a window manager does (WM_DELETE_WINDOW) and
// waits for the program to end.
//
//   bench_x_launch [--clicks N | --show-log] OUT_FILE PROGRAM [ARGS...]
// appends "MAP_MS FIRST_FRAME_MS EXIT_MS" to OUT_FILE; with --clicks, instead one line per
// click, "CLICK_MS PIXELS": from the press sent to the last update the server reported before
// 60 ms of quiet, and the pixels those updates covered. The clicks walk the flow round from
// Null back to Null, at the buttons' places in the program's own template. With --show-log,
// one click on Show Log, "CLICK_MS FLOOR_MS GETLINE_MS": the click as above (up to the last
// update before half a second of quiet, since the window paints nothing while the log is
// read), and, right before it, what reading the log in the working directory costs at the
// least and with glibc's getline (ReadFloor.h), over the same warm page cache.
#include "ReadFloor.h"
#include "YOXResources.h"
#include "resource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// Windows come and go while they are watched (and an input-only one has nothing to damage).
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The program's windows as the server reports them, and the updates of the mapped one.
struct Watch {
    Display* display = nullptr;
    int damageEvent = 0;
    Window window = 0; // the program's mapped top-level window
    Clock::time_point mapped;
    std::vector<Window> created;
    int serverClear = 0; // events queued before the map's round trip ended
    // Updates of `window` since the last Take().
    int updates = 0;
    double pixels = 0;
    Clock::time_point lastUpdate;

    void Handle(const XEvent& event) {
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            // Watched from its creation on, before the program can draw into it.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            XFlush(display);
            created.push_back(event.xcreatewindow.window);
        } else if (event.type == MapNotify && !window && !event.xmap.override_redirect) {
            for (Window w : created)
                if (w == event.xmap.window) {
                    window = w;
                    mapped = Clock::now();
                    // The server paints a window's background (if it has one) while it maps
                    // it, before anything else: what it reports up to this round trip is that
                    // clear, not the program's frame.
                    XSync(display, False);
                    serverClear = QLength(display);
                }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable != window || !window || serverClear > 0)
                return;
            ++updates;
            pixels += static_cast<double>(damage.area.width) * damage.area.height;
            lastUpdate = Clock::now();
        }
    }
    // Handles one event, waiting for it until `until`; returns false at the deadline.
    bool Pump(Clock::time_point until) {
        for (;;) {
            if (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                const bool beforeRoundTrip = serverClear > 0;
                Handle(event);
                if (beforeRoundTrip)
                    --serverClear;
                return true;
            }
            const double left = Ms(Clock::now(), until);
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::ceil(std::min(left, 1000.0))));
        }
    }
    // Handles events until `quietMs` pass without an update of the window.
    void UntilQuiet(double quietMs) {
        Clock::time_point since = Clock::now();
        for (;;) {
            const int before = updates;
            const auto deadline =
                since + std::chrono::microseconds(static_cast<long>(quietMs * 1000));
            if (!Pump(deadline))
                return;
            if (updates != before)
                since = lastUpdate;
        }
    }
    void Take() {
        updates = 0;
        pixels = 0;
    }
};

// The centre of a control of the main template, in the window's pixels: the template's
// dialog units scaled by the window's width and height against the template's (each backend's
// dialog font has base units of its own).
struct Point {
    int x, y;
};
Point ControlCentre(int id, int windowWidth, int windowHeight) {
    for (const DialogTemplate& t : YOXResources().dialogs) {
        if (t.id != IDD_MAIN_DIALOG)
            continue;
        const double scaleX = windowWidth / static_cast<double>(t.cx);
        const double scaleY = windowHeight / static_cast<double>(t.cy);
        for (const ControlTemplate& c : t.controls)
            if (c.id == id)
                return {static_cast<int>((c.x + c.cx / 2.0) * scaleX),
                        static_cast<int>((c.y + c.cy / 2.0) * scaleY)};
    }
    std::fprintf(stderr, "bench_x_launch: no control %d in the template\n", id);
    std::exit(1);
}

// The log as the program opens it, in its working directory, which it shares with this one.
constexpr const char* kLogName = "YOXLog.txt";

// The walk round the flow from Null back to Null, as event buttons.
constexpr int kWalk[] = {IDC_ADD_LOCAL,     IDC_SUCCEEDED, IDC_CHANGE_LOCAL, IDC_SUCCEEDED,
                         IDC_ERRED_DELETED, IDC_SUCCEEDED, IDC_ENDED};
} // namespace

int main(int argc, char** argv) {
    int clicks = 0;
    bool showLog = false;
    int arg = 1;
    if (argc > 2 && std::strcmp(argv[1], "--clicks") == 0) {
        clicks = std::atoi(argv[2]);
        arg = 3;
    } else if (argc > 1 && std::strcmp(argv[1], "--show-log") == 0) {
        showLog = true;
        arg = 2;
    }
    if (argc < arg + 2) {
        std::fputs("usage: bench_x_launch [--clicks N | --show-log] OUT_FILE PROGRAM [ARGS...]\n",
                   stderr);
        return 2;
    }
    Watch watch;
    Display* display = watch.display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("bench_x_launch: cannot open the display\n", stderr);
        return 1;
    }
    int damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &watch.damageEvent, &damageError) ||
        ((clicks || showLog) &&
         !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor))) {
        std::fputs("bench_x_launch: the server lacks DAMAGE or XTEST\n", stderr);
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSync(display, False);

    alarm(60); // a program that never maps or never paints must not hang the run
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[arg + 1], nullptr, nullptr, argv + arg + 1, environ) != 0) {
        std::perror(argv[arg + 1]);
        return 1;
    }
    // A program that ends before its first frame (its display connection lost, say) ends the
    // run at once, with its own status, so that the caller may try again.
    while (!watch.window || watch.updates == 0) {
        if (!watch.Pump(Clock::now() + std::chrono::milliseconds(100))) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fputs("bench_x_launch: the program ended before its first frame\n", stderr);
                return 3;
            }
        }
    }
    const double mapMs = Ms(start, watch.mapped);
    const double firstMs = Ms(start, watch.lastUpdate);

    FILE* out = std::fopen(argv[arg], "a");
    if (!out) {
        std::perror(argv[arg]);
        return 1;
    }
    if (clicks || showLog) {
        // The window a user clicks in is the active one, which a window manager would see to.
        XSetInputFocus(display, watch.window, RevertToParent, CurrentTime);
        watch.UntilQuiet(200); // the start-up's frames, all of them
        XWindowAttributes attributes;
        XGetWindowAttributes(display, watch.window, &attributes);
        int originX = 0, originY = 0;
        Window unused;
        XTranslateCoordinates(display, watch.window, root, 0, 0, &originX, &originY, &unused);
        const int count = showLog ? 1 : clicks;
        for (int i = 0; i < count; ++i) {
            const int id = showLog ? IDC_SHOW_LOG : kWalk[i % std::size(kWalk)];
            const Point p = ControlCentre(id, attributes.width, attributes.height);
            // Hovering repaints a button; that is over before the press.
            XTestFakeMotionEvent(display, -1, originX + p.x, originY + p.y, CurrentTime);
            XFlush(display);
            watch.UntilQuiet(60);
            long lines = 0;
            const double floorMs = showLog ? yox::bench::PhysicalFloorMs(kLogName, &lines) : 0;
            const double getlineMs = showLog ? yox::bench::GetlineMs(kLogName, &lines) : 0;
            watch.Take();
            const auto press = Clock::now();
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            watch.UntilQuiet(showLog ? 500 : 60);
            const double clickMs = watch.updates ? Ms(press, watch.lastUpdate) : -1.0;
            if (showLog)
                std::fprintf(out, "%.3f %.3f %.3f\n", clickMs, floorMs, getlineMs);
            else
                std::fprintf(out, "%.3f %.0f\n", clickMs, watch.pixels);
        }
    }
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = watch.window;
    close.xclient.message_type = protocols;
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(deleteWindow);
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, watch.window, False, NoEventMask, &close);
    XFlush(display);
    int status = 0;
    waitpid(child, &status, 0);
    const double exitMs = Ms(start, Clock::now());
    XCloseDisplay(display);
    if (!clicks && !showLog)
        std::fprintf(out, "%.3f %.3f %.3f\n", mapMs, firstMs, exitMs);
    std::fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
