#include "Process.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace yox::qt {

namespace {

std::atomic<int> g_diagnostics{-1};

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

} // namespace

bool PrepareProcess() {
    if (!FillStandardDescriptors())
        return false;
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

int DiagnosticsDescriptor() {
    const int fd = g_diagnostics.load();
    return fd >= 0 ? fd : STDERR_FILENO;
}

void SendDiagnosticsTo(int fd) {
    g_diagnostics.store(fd);
}

} // namespace yox::qt
