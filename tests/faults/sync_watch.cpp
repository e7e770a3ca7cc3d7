// Preloaded into the program under test, to see from outside what reaches the device: each
// write, fdatasync and fsync on the log ("log") or on a directory ("dir") is noted, one line
// each, in the file that YOX_SYNC_WATCH names. While the file that YOX_SYNC_FAIL names exists,
// fdatasync fails with EIO, as on a failing device.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using SyncFn = int (*)(int);

WriteFn RealWrite() {
    static const auto fn = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    return fn;
}

void Note(const char* call, int fd) {
    const char* out = std::getenv("YOX_SYNC_WATCH");
    if (!out)
        return;
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    struct stat st;
    if (n < 0 || fstat(fd, &st) != 0)
        return;
    target[n] = '\0';
    const char* base = std::strrchr(target, '/');
    const bool log = base && std::strcmp(base + 1, "YOXLog.txt") == 0;
    if (!log && !S_ISDIR(st.st_mode))
        return;
    char line[64];
    const int len = std::snprintf(line, sizeof line, "%s %s\n", call, log ? "log" : "dir");
    const int saved = errno;
    const int o = open(out, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (o >= 0) {
        RealWrite()(o, line, static_cast<size_t>(len));
        close(o);
    }
    errno = saved;
}

} // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    const ssize_t r = RealWrite()(fd, buf, count);
    if (r > 0)
        Note("write", fd);
    return r;
}

extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, "fdatasync"));
    const char* fail = std::getenv("YOX_SYNC_FAIL");
    if (fail && access(fail, F_OK) == 0) {
        errno = EIO;
        return -1;
    }
    const int r = real(fd);
    if (r == 0)
        Note("fdatasync", fd);
    return r;
}

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, "fsync"));
    const int r = real(fd);
    if (r == 0)
        Note("fsync", fd);
    return r;
}
