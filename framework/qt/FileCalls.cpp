// The log streams' file calls on POSIX.
#include "FileCalls.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yox::file {

namespace {

// Opens by name without blocking, so that a FIFO put there since it was looked at cannot hang
// the open. That open still tells a lease's holder to let go, but fails at once while the lease
// stands: it is tried again until the holder has let go, or the kernel has broken the lease
// after its break time, which is as long as a blocking open waits.
int OpenByNameAfterAnyLease(const char* name, int flags) {
    for (;;) {
        const int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != EWOULDBLOCK)
            return fd;
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

// Opens the log only if it is a regular file (a symbolic link to one is fine), and never
// non-blocking: a FIFO or device is refused before it is opened, so that it can neither hang
// the open nor a later write, while the open of a regular file waits, as any open does, for
// another holder's lease to be broken. O_TRUNC empties only the file that passed, through its
// descriptor. With `create`, a missing file is created and *created says so. On failure
// returns -1 with *err set, or with *refusal set for a file of the wrong kind.
int OpenRegular(const char* name, int flags, bool create, bool* created, int* err,
                const char** refusal) {
    *created = false;
    const bool truncate = (flags & O_TRUNC) != 0;
    flags &= ~O_TRUNC;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (create) {
            // O_EXCL neither follows a symbolic link nor opens what is there already.
            const int fd = ::open(name, flags | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                *created = true;
                return fd;
            }
            if (errno != EEXIST) {
                *err = errno;
                return -1;
            }
        }
        // A path descriptor opens nothing behind the name; it only shows what the name is.
        const int path = ::open(name, O_PATH | O_CLOEXEC);
        if (path < 0) {
            const int failed = errno;
            struct stat link;
            if (failed == ENOENT && ::lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) {
                // Not created through the link, as O_EXCL does not follow it: said as it is.
                *refusal = "Symbolic link to a file that does not exist";
                return -1;
            }
            if (failed == ENOENT && create)
                continue; // removed since: create it after all
            *err = failed;
            return -1;
        }
        struct stat st;
        if (::fstat(path, &st) != 0) {
            *err = errno;
            ::close(path);
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            *refusal = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
            ::close(path);
            return -1;
        }
        // The very file looked at, opened by its descriptor.
        const std::string self = "/proc/self/fd/" + std::to_string(path);
        int fd = ::open(self.c_str(), flags | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // No /proc: open by name, and keep it only if it is still that file.
            fd = OpenByNameAfterAnyLease(name, flags);
            struct stat now;
            if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev ||
                            now.st_ino != st.st_ino || ::fcntl(fd, F_SETFL, flags) != 0)) {
                ::close(fd);
                ::close(path);
                continue;
            }
        }
        if (fd >= 0 && truncate && ::ftruncate(fd, 0) != 0) {
            const int failed = errno;
            ::close(fd);
            fd = -1;
            errno = failed;
        }
        *err = errno;
        ::close(path);
        return fd;
    }
    *err = EAGAIN;
    return -1;
}

int Fd(const File* file) {
    return static_cast<int>(file->handle);
}

bool Opened(int fd, bool created, File* file, int err, const char* refusal, std::string* reason) {
    if (fd < 0) {
        *reason = refusal ? refusal : std::strerror(err);
        return false;
    }
    file->handle = fd;
    file->created = created;
    file->nameNotSynced.clear();
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    file->device = known ? static_cast<std::uint64_t>(st.st_dev) : 0;
    file->number = known ? static_cast<std::uint64_t>(st.st_ino) : 0;
    return true;
}

// Puts what was written on the device; the first time after the file was created, its
// directory too, or the name could be lost. The records are on the device whatever becomes of
// the directory: one that cannot be synced (no right to read it, no descriptor left, a failing
// device) is noted in the file for the streams to say, and not tried again.
bool Sync(File* file, const std::string& name) {
    // EINVAL: a file system that cannot sync; there is nothing more to do.
    if (::fdatasync(Fd(file)) != 0 && errno != EINVAL)
        return false;
    if (!file->created)
        return true;
    file->created = false;
    const std::size_t slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL))
        file->nameNotSynced = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    return true;
}

// Removes the last `written` bytes of the file, which the stream has just appended: with
// O_APPEND its offset stands right after them. Only while they are still the end of the file,
// so that nothing another writer appended since is cut.
void TakeBack(File* file, std::size_t written) {
    if (written == 0)
        return;
    const int fd = Fd(file);
    struct stat st;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(written) || ::fstat(fd, &st) != 0 || st.st_size != end)
        return;
    if (::ftruncate(fd, end - static_cast<off_t>(written)) != 0) {
        // The part stays; the failed write is said all the same.
    }
}

} // namespace

bool OpenForAppending(const char* name, bool truncate, File* file, std::string* reason) {
    // O_APPEND in both modes: every write lands at the current end, so another process
    // appending to the same log is never overwritten.
    int flags = O_WRONLY | O_APPEND;
    if (truncate)
        flags |= O_TRUNC;
    bool created = false;
    int err = 0;
    const char* refusal = nullptr;
    const int fd = OpenRegular(name, flags, true, &created, &err, &refusal);
    return Opened(fd, created, file, err, refusal, reason);
}

bool OpenForReading(const char* name, File* file, std::string* reason) {
    bool created = false;
    int err = 0;
    const char* refusal = nullptr;
    const int fd = OpenRegular(name, O_RDONLY, false, &created, &err, &refusal);
    return Opened(fd, false, file, err, refusal, reason);
}

bool Close(File* file, std::string* reason) {
    const bool ok = ::close(Fd(file)) == 0;
    if (!ok)
        *reason = std::strerror(errno);
    file->handle = -1;
    return ok;
}

NameLeads WhereNameLeads(const File* file, const char* name) {
    struct stat st;
    if (file->number == 0)
        return NameLeads::ToIt; // not known what the file held is
    if (::stat(name, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? NameLeads::Nowhere : NameLeads::ToIt;
    const bool same = static_cast<std::uint64_t>(st.st_dev) == file->device &&
                      static_cast<std::uint64_t>(st.st_ino) == file->number;
    return same ? NameLeads::ToIt : NameLeads::Elsewhere;
}

// Writes until the whole record is in (again after a short write or an interrupted one), syncs
// it with `sync`, and on failure takes back what part of it reached the file.
bool Append(File* file, const std::string& name, const char* data, std::size_t size, bool sync,
            const char** operation, std::string* reason) {
    const char* p = data;
    std::size_t left = size;
    int err = 0;
    while (left > 0) {
        const ssize_t n = ::write(Fd(file), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero-byte write would make no progress; treat it as an I/O error.
            err = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // A record that cannot be made durable counts as not written.
    if (err == 0 && sync && !Sync(file, name))
        err = errno;
    if (err == 0)
        return true;
    TakeBack(file, size - left);
    *operation = "write";
    *reason = std::strerror(err);
    return false;
}

long Read(File* file, char* data, std::size_t size, std::string* reason) {
    for (;;) {
        const ssize_t n = ::read(Fd(file), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            *reason = std::strerror(errno);
        return static_cast<long>(n);
    }
}

} // namespace yox::file
