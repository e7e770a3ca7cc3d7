#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kEndOfText = '\x1a';

std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void Report(const std::string& name, const char* operation, const char* reason) {
    std::string line = program_invocation_short_name;
    line += ": ";
    line += name;
    line += ": cannot ";
    line += operation;
    line += ": ";
    line += reason;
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

void ReportErrno(const std::string& name, const char* operation, int err) {
    Report(name, operation, std::strerror(err));
}

bool ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

void SetTextFileDiagnosticSink(std::function<void(std::string_view line)> sink) {
    Sink() = std::move(sink);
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
    // appending to the same log is never overwritten. O_NONBLOCK keeps a FIFO without a reader
    // from hanging the open (it fails with ENXIO instead).
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC;
    if (mode == TextOpenMode::Truncate)
        flags |= O_TRUNC;
    const char* operation =
        mode == TextOpenMode::Truncate ? "open truncating" : "open for appending";

    const int fd = ::open(name, flags, 0644);
    if (fd < 0) {
        ReportErrno(name, operation, errno);
        m_fail = true;
        return;
    }
    if (!ClearNonBlocking(fd)) {
        const int err = errno;
        ::close(fd);
        ReportErrno(name, operation, err);
        m_fail = true;
        return;
    }
    m_fd = fd;
    m_name = name;
    m_buffer.clear();
    m_buffer.reserve(kTextFileBufferSize + 1);
    m_fail = false;
}

void CTextOutStream::close() {
    if (!is_open()) {
        m_fail = true;
        return;
    }
    bool ok = WriteOut();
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
    while (!text.empty() && !m_fail) {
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
            WriteOut();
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
        WriteOut();
}

// Writes the whole buffer, looping only on short writes. On error the buffer is discarded and
// the failure flag set, so later output is dropped until the stream is closed; whatever part of
// the buffer did reach the file is taken back, so that the file never ends in half a record.
bool CTextOutStream::WriteOut() {
    const char* p = m_buffer.data();
    std::size_t left = m_buffer.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero-byte write would make no progress; treat it as an I/O error.
            const int err = n < 0 ? errno : EIO;
            TakeBack(m_buffer.size() - left);
            ReportErrno(m_name, "write", err);
            m_fail = true;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    m_buffer.clear();
    return ok;
}

// Removes the last `written` bytes of the file, which this stream has just appended: with
// O_APPEND its offset stands right after them. Only while they are still the end of a regular
// file, so that nothing another writer appended since is cut.
void CTextOutStream::TakeBack(std::size_t written) {
    if (written == 0)
        return;
    struct stat st;
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(written) || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != end)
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
    constexpr const char* operation = "open for reading";
    // O_NONBLOCK so that a FIFO named like the log cannot hang the open; it is refused below.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ReportErrno(name, operation, errno);
        m_fail = true;
        return;
    }
    struct stat st;
    const char* refusal = nullptr;
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        refusal = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        refusal = "Not a regular file";
    else if (!ClearNonBlocking(fd))
        err = errno;
    if (err != 0 || refusal != nullptr) {
        ::close(fd);
        Report(name, operation, refusal ? refusal : std::strerror(err));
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
        if (c == '\r') {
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
            continue;
        }
        // Copy a run of ordinary characters.
        const std::size_t stop = std::min(m_len, m_pos + (limit - n));
        // memchr scans many bytes a step; each hit only narrows the run.
        std::size_t end = stop;
        for (const char special : {'\n', '\r', kEndOfText}) {
            if (m_pos + 1 >= end)
                break;
            if (const void* hit = std::memchr(data + m_pos + 1, special, end - m_pos - 1))
                end = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        }
        end = std::max(end, m_pos + 1);
        std::memcpy(buffer + n, data + m_pos, end - m_pos);
        n += end - m_pos;
        m_pos = end;
    }
    buffer[n] = '\0';
}
