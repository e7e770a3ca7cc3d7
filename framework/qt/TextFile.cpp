#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kEndOfText = '\x1a';

bool g_durable = true;

std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void Say(const std::string& name, const std::string& what) {
    std::string line = program_invocation_short_name;
    line += ": ";
    line += name;
    line += ": ";
    line += what;
    if (const auto& sink = Sink()) {
        sink(line);
        return;
    }
    // One write, so lines from concurrent processes do not mix.
    line += '\n';
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // Nowhere left to report to.
    }
}

void Report(const std::string& name, const char* operation, const char* reason) {
    Say(name, std::string("cannot ") + operation + ": " + reason);
}

void ReportErrno(const std::string& name, const char* operation, int err) {
    Report(name, operation, std::strerror(err));
}

// Opens the log only if it is a regular file (a symbolic link to one is fine), and never
// non-blocking: a FIFO or device is refused before it is opened, so that it can neither hang
// the open nor a later write, while the open of a regular file waits, as any open does, for
// another holder's lease to be broken. With `create`, a missing file is created and *created
// says so. On failure returns -1 with *err set, or with *refusal set for a file of the wrong
// kind.
int OpenRegular(const char* name, int flags, bool create, bool* created, int* err,
                const char** refusal) {
    *created = false;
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
            if (errno == ENOENT && create)
                continue; // removed since: create it after all
            *err = errno;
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
            fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC);
            struct stat now;
            if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev ||
                            now.st_ino != st.st_ino || ::fcntl(fd, F_SETFL, flags) != 0)) {
                ::close(fd);
                ::close(path);
                continue;
            }
        }
        *err = errno;
        ::close(path);
        return fd;
    }
    *err = EAGAIN;
    return -1;
}

// The first LF, CR or end-of-text byte in [p, end), or end: the reader's one scan, sixteen bytes
// a step where the processor allows, since a line of one character costs as much as its scan.
const char* FindSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eot = _mm_set1_epi8(kEndOfText);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                         _mm_cmpeq_epi8(v, eot));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && *p != '\n' && *p != '\r' && *p != kEndOfText)
        ++p;
    return p;
}

} // namespace

void SetTextFileDiagnosticSink(std::function<void(std::string_view line)> sink) {
    Sink() = std::move(sink);
}

void SetTextFileDurable(bool durable) {
    g_durable = durable;
}

// ---------------------------------------------------------------------------------------------

CTextOutStream::CTextOutStream() = default;

CTextOutStream::~CTextOutStream() {
    if (is_open())
        close();
}

void CTextOutStream::open(const char* name, TextOpenMode mode) {
    if (is_open() || name == nullptr) {
        m_fail = true;
        return;
    }
    // O_APPEND in both modes: every write lands at the current end, so another process
    // appending to the same log is never overwritten.
    int flags = O_WRONLY | O_APPEND;
    if (mode == TextOpenMode::Truncate)
        flags |= O_TRUNC;
    const char* operation =
        mode == TextOpenMode::Truncate ? "open truncating" : "open for appending";

    bool created = false;
    int err = 0;
    const char* refusal = nullptr;
    const int fd = OpenRegular(name, flags, true, &created, &err, &refusal);
    if (fd < 0) {
        Report(name, operation, refusal ? refusal : std::strerror(err));
        m_fail = true;
        return;
    }
    m_fd = fd;
    m_name = name;
    m_syncDirectory = created;
    m_buffer.clear();
    m_buffer.reserve(kTextFileBufferSize + 1);
    m_fail = false;
}

void CTextOutStream::close() {
    if (!is_open()) {
        m_fail = true;
        return;
    }
    bool ok = m_buffer.empty() || WriteOut(true);
    if (::close(m_fd) != 0) {
        ReportErrno(m_name, "close", errno);
        ok = false;
    }
    m_fd = -1;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_fail = !ok;
}

CTextOutStream& CTextOutStream::operator<<(std::string_view text) {
    if (!is_open()) {
        m_fail = true;
        return *this;
    }
    while (!text.empty()) {
        if (text.front() == '\n') {
            m_buffer += "\r\n";
            text.remove_prefix(1);
        } else {
            // Copy a run without LF, no further than the buffer's limit.
            const std::size_t room =
                kTextFileBufferSize - std::min(m_buffer.size(), kTextFileBufferSize);
            const std::size_t n = std::min({text.find('\n'), text.size(), room});
            m_buffer.append(text.data(), n);
            text.remove_prefix(n);
        }
        if (m_buffer.size() >= kTextFileBufferSize)
            WriteOut(false);
    }
    return *this;
}

CTextOutStream& CTextOutStream::operator<<(const char* text) {
    if (text == nullptr) {
        m_fail = true;
        return *this;
    }
    return *this << std::string_view(text);
}

void CTextOutStream::flush() {
    if (is_open())
        WriteOut(true);
}

// Writes the whole buffer, looping only on short writes, and with `sync` makes it durable. On
// error the buffer is discarded, whatever part of it reached the file is taken back (so that
// the file never ends in half a record) and the failure flag is set; the first failure is said,
// and so is the first success after it.
bool CTextOutStream::WriteOut(bool sync) {
    const char* p = m_buffer.data();
    std::size_t left = m_buffer.size();
    int err = 0;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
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
    if (err == 0 && sync && !Sync())
        err = errno;
    const bool ok = err == 0;
    if (!ok) {
        TakeBack(m_buffer.size() - left);
        if (!m_failing)
            ReportErrno(m_name, "write", err);
    } else if (m_failing) {
        Say(m_name, "written again");
    }
    m_failing = !ok;
    m_fail = !ok;
    m_buffer.clear();
    return ok;
}

// Puts what was written on the device: a record the window has shown survives a power cut.
// The first time after the file was created, its directory too, or the name could be lost.
bool CTextOutStream::Sync() {
    if (!g_durable)
        return true;
    // EINVAL: a file system that cannot sync; there is nothing more to do.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL)
        return false;
    if (!m_syncDirectory)
        return true;
    const std::size_t slash = m_name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : m_name.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    errno = err;
    if (ok)
        m_syncDirectory = false;
    return ok;
}

// Removes the last `written` bytes of the file, which this stream has just appended: with
// O_APPEND its offset stands right after them. Only while they are still the end of the file,
// so that nothing another writer appended since is cut.
void CTextOutStream::TakeBack(std::size_t written) {
    if (written == 0)
        return;
    struct stat st;
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(written) || ::fstat(m_fd, &st) != 0 || st.st_size != end)
        return;
    if (::ftruncate(m_fd, end - static_cast<off_t>(written)) != 0) {
        // The part stays; the failed write is said all the same.
    }
}

// ---------------------------------------------------------------------------------------------

CTextInStream::CTextInStream() = default;

CTextInStream::~CTextInStream() {
    if (is_open())
        close();
}

void CTextInStream::open(const char* name) {
    if (is_open() || name == nullptr) {
        m_fail = true;
        return;
    }
    bool created = false;
    int err = 0;
    const char* refusal = nullptr;
    const int fd = OpenRegular(name, O_RDONLY, false, &created, &err, &refusal);
    if (fd < 0) {
        Report(name, "open for reading", refusal ? refusal : std::strerror(err));
        m_fail = true;
        return;
    }
    if (!m_data)
        m_data = std::make_unique<char[]>(kTextFileBufferSize);
    m_fd = fd;
    m_name = name;
    m_pos = m_len = 0;
    m_endOfContent = false;
    m_eof = m_fail = false;
}

void CTextInStream::close() {
    if (!is_open()) {
        m_fail = true;
        return;
    }
    const bool ok = ::close(m_fd) == 0;
    if (!ok)
        ReportErrno(m_name, "close", errno);
    m_fd = -1;
    m_pos = m_len = 0;
    m_endOfContent = false;
    m_eof = false;
    m_fail = !ok;
}

CTextInStream::FillResult CTextInStream::Fill() {
    if (m_endOfContent)
        return FillResult::End;
    for (;;) {
        const ssize_t n = ::read(m_fd, m_data.get(), kTextFileBufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ReportErrno(m_name, "read", errno);
            return FillResult::Error;
        }
        m_pos = 0;
        m_len = static_cast<std::size_t>(n);
        if (n == 0) {
            m_endOfContent = true;
            return FillResult::End;
        }
        return FillResult::Data;
    }
}

void CTextInStream::getline(char* buffer, int count) {
    if (buffer == nullptr || count < 1) {
        m_fail = true;
        return;
    }
    buffer[0] = '\0';
    if (!is_open() || m_eof || m_fail) {
        m_fail = true;
        return;
    }

    const std::size_t limit = static_cast<std::size_t>(count) - 1;
    const char* data = m_data.get();
    std::size_t n = 0;
    // Stops at the limit without looking at the next character, so an over-long line simply
    // continues in the next call.
    while (n < limit) {
        if (m_pos == m_len) {
            const FillResult r = Fill();
            if (r == FillResult::Error) {
                m_fail = true;
                n = 0;
                break;
            }
            if (r == FillResult::End) {
                m_eof = true;
                if (n == 0)
                    m_fail = true;
                break;
            }
        }
        // Copy the run of ordinary characters up to the next special one or the limit.
        const std::size_t stop = std::min(m_len, m_pos + (limit - n));
        const std::size_t end =
            static_cast<std::size_t>(FindSpecial(data + m_pos, data + stop) - data);
        if (end - m_pos < 16) { // the usual short run: a call would cost more than the copy
            for (std::size_t i = m_pos; i < end; ++i)
                buffer[n++] = data[i];
        } else {
            std::memcpy(buffer + n, data + m_pos, end - m_pos);
            n += end - m_pos;
        }
        m_pos = end;
        if (m_pos == stop)
            continue;
        const char c = data[m_pos];
        if (c == '\n') {
            ++m_pos;
            break;
        }
        if (c == kEndOfText) {
            // Nothing after it is ever read.
            m_endOfContent = true;
            m_len = m_pos;
            continue;
        }
        // CR: with the LF after it, a line end; alone, an ordinary character.
        ++m_pos;
        if (m_pos == m_len) {
            // The LF of a CR LF may be the first byte of the next block.
            if (Fill() == FillResult::Error) {
                m_fail = true;
                n = 0;
                break;
            }
        }
        if (m_pos < m_len && data[m_pos] == '\n') {
            ++m_pos;
            break;
        }
        buffer[n++] = '\r';
    }
    buffer[n] = '\0';
}
