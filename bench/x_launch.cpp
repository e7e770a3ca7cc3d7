// Times an unmodified X program from its start to its first window on the screen, then asks
// that window to close the way a window manager does (WM_DELETE_WINDOW) and waits for the
// program to end. The close request queues behind the window's first Expose, so the time to
// the exit includes the first frame.
//
//   bench_x_launch OUT_FILE PROGRAM [ARGS...]
// appends "MAP_MS EXIT_MS" to OUT_FILE.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: bench_x_launch OUT_FILE PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("bench_x_launch: cannot open the display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSync(display, False);

    alarm(60); // a program that never maps a window must not hang the run
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    double mapMs = -1;
    while (mapMs < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        mapMs = MsSince(start);
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = event.xmap.window;
        close.xclient.message_type = protocols;
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(deleteWindow);
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, event.xmap.window, False, NoEventMask, &close);
        XFlush(display);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double exitMs = MsSince(start);
    XCloseDisplay(display);
    if (FILE* out = std::fopen(argv[1], "a")) {
        std::fprintf(out, "%.3f %.3f\n", mapMs, exitMs);
        std::fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
