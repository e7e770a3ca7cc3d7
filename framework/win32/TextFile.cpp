// The text-mode log streams on the platform's file calls. The rules are those of the other
// build: CR LF on disk, 350-byte line pieces, CR LF folded to LF, a 0x1A byte ending the
// content; whole records in one write, flushed to the device as they are made.
#include "TextFile.h"
#include "Win32Internal.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char kEndOfText = '\x1a';

bool g_durable = true;

std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

std::string ProgramName() {
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring_view name(path, n < MAX_PATH ? n : 0);
    if (const size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    if (const size_t dot = name.find_last_of(L'.'); dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    return yox::win32::FromWide(name);
}

std::string Reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring_view message(text ? text : L"", text ? n : 0);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.remove_suffix(1);
    std::string reason =
        message.empty() ? "error " + std::to_string(error) : yox::win32::FromWide(message);
    if (text)
        ::LocalFree(text);
    return reason;
}

// A GUI program has no standard error: diagnostics go to the debugger's output, one line each.
void Say(const std::string& name, const std::string& what) {
    std::string line = ProgramName() + ": " + name + ": " + what;
    if (const auto& sink = Sink()) {
        sink(line);
        return;
    }
    line += '\n';
    ::OutputDebugStringA(line.c_str());
}

void Report(const std::string& name, const char* operation, const std::string& reason) {
    Say(name, std::string("cannot ") + operation + ": " + reason);
}

void ReportError(const std::string& name, const char* operation, DWORD error) {
    Report(name, operation, Reason(error));
}

// Handles of 64-bit processes fit in 32 bits by the platform's rule, so the stream keeps its
// handle where the other build keeps a descriptor.
HANDLE H(int fd) {
    return LongToHandle(fd);
}
int Fd(HANDLE h) {
    return HandleToLong(h);
}

// Opens `name`; only a regular file is accepted. Any other program may read, write or delete
// the file while it is open.
HANDLE OpenRegular(const char* name, DWORD access, DWORD disposition, const char* operation) {
    const std::wstring wide = yox::win32::ToWide(name);
    const HANDLE h =
        ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A directory cannot be opened this way at all; say what it is.
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            Report(name, operation, "Is a directory");
        else
            ReportError(name, operation, error);
        return INVALID_HANDLE_VALUE;
    }
    // Refused by the system itself, except where the compatibility layer runs as the
    // superuser: say it the same everywhere.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if ((access & (FILE_APPEND_DATA | GENERIC_WRITE)) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::CloseHandle(h);
        ReportError(name, operation, ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        Report(name, operation, "Not a regular file");
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Sets the file's length through a second handle with write access: the stream's own handle
// may only append.
bool SetLength(HANDLE h, LONGLONG length) {
    const HANDLE w =
        ::ReOpenFile(h, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (w == INVALID_HANDLE_VALUE)
        return false;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    const bool ok = ::SetFileInformationByHandle(w, FileEndOfFileInfo, &end, sizeof end) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(w);
    ::SetLastError(error);
    return ok;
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
    const bool truncate = mode == TextOpenMode::Truncate;
    const char* operation = truncate ? "open truncating" : "open for appending";
    // Append access alone: the system puts every write at the current end of the file, so a
    // record of another instance is never overwritten and no record is torn.
    // Read access only for the lock of WriteOut.
    const HANDLE h =
        OpenRegular(name, FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE, OPEN_ALWAYS, operation);
    if (h == INVALID_HANDLE_VALUE) {
        m_fail = true;
        return;
    }
    if (truncate) {
        if (!SetLength(h, 0)) {
            ReportError(name, operation, ::GetLastError());
            ::CloseHandle(h);
            m_fail = true;
            return;
        }
    }
    m_fd = Fd(h);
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
    bool ok = m_buffer.empty() || WriteOut(true);
    if (!::CloseHandle(H(m_fd))) {
        ReportError(m_name, "close", ::GetLastError());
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

// One write for the whole buffer and, with `sync`, to the device. A failed or short write
// discards the buffer and sets the failure flag; what of it reached the file is taken back. The
// next write is tried all the same: the first failure is said, and so is the first success
// after it.
bool CTextOutStream::WriteOut(bool sync) {
    if (m_buffer.empty())
        return true;
    const HANDLE h = H(m_fd);
    // Append access makes the system put each write at the end in one piece; not every
    // implementation of the platform does so across processes, so instances of this program
    // also take turns on a lock far beyond any log's end.
    OVERLAPPED lock{};
    lock.Offset = 0xFFFFFFF0u;
    lock.OffsetHigh = 0x7FFFFFFFu;
    const bool locked = ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock) != 0;
    LARGE_INTEGER size{};
    OVERLAPPED at{};
    if (::GetFileSizeEx(h, &size)) {
        at.Offset = static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(size.QuadPart >> 32);
    }
    DWORD written = 0;
    const BOOL wrote =
        ::WriteFile(h, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &written, &at);
    DWORD error = wrote ? ERROR_HANDLE_DISK_FULL : ::GetLastError();
    const char* operation = "write";
    bool ok = wrote && written == m_buffer.size();
    // A record that cannot be made durable counts as not written.
    if (ok && sync && !Sync()) {
        error = ::GetLastError();
        operation = "flush";
        ok = false;
    }
    if (!ok)
        TakeBack(written);
    if (locked)
        ::UnlockFileEx(h, 0, 1, 0, &lock);
    m_buffer.clear();
    if (!ok) {
        if (!m_failing)
            ReportError(m_name, operation, error);
    } else if (m_failing) {
        Say(m_name, "written again");
    }
    m_failing = !ok;
    m_fail = !ok;
    return ok;
}

// Puts what was written on the device: a record the window has shown survives a power cut. The
// file's name needs nothing more here.
bool CTextOutStream::Sync() {
    return !g_durable || ::FlushFileBuffers(H(m_fd)) != 0;
}

// Cuts the last `written` bytes, which this stream has just appended. The write was one call,
// so they are the end of the file unless another writer appended in the same instant.
void CTextOutStream::TakeBack(std::size_t written) {
    if (written == 0)
        return;
    const HANDLE h = H(m_fd);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(h, &size) || size.QuadPart < static_cast<LONGLONG>(written))
        return;
    if (!SetLength(h, size.QuadPart - static_cast<LONGLONG>(written))) {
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
    const HANDLE h = OpenRegular(name, GENERIC_READ, OPEN_EXISTING, "open for reading");
    if (h == INVALID_HANDLE_VALUE) {
        m_fail = true;
        return;
    }
    if (!m_data)
        m_data = std::make_unique<char[]>(kTextFileBufferSize);
    m_fd = Fd(h);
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
    const bool ok = ::CloseHandle(H(m_fd)) != 0;
    if (!ok)
        ReportError(m_name, "close", ::GetLastError());
    m_fd = -1;
    m_pos = m_len = 0;
    m_endOfContent = false;
    m_eof = false;
    m_fail = !ok;
}

CTextInStream::FillResult CTextInStream::Fill() {
    if (m_endOfContent)
        return FillResult::End;
    DWORD n = 0;
    if (!::ReadFile(H(m_fd), m_data.get(), static_cast<DWORD>(kTextFileBufferSize), &n, nullptr)) {
        ReportError(m_name, "read", ::GetLastError());
        return FillResult::Error;
    }
    m_pos = 0;
    m_len = n;
    if (n == 0) {
        m_endOfContent = true;
        return FillResult::End;
    }
    return FillResult::Data;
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
            m_endOfContent = true;
            m_len = m_pos;
            continue;
        }
        if (c == '\r') {
            ++m_pos;
            if (m_pos == m_len && Fill() == FillResult::Error) {
                // The LF of a CR LF may be the first byte of the next block.
                m_fail = true;
                n = 0;
                break;
            }
            if (m_pos < m_len && data[m_pos] == '\n') {
                ++m_pos;
                break;
            }
            buffer[n++] = '\r';
            continue;
        }
        const std::size_t stop = std::min(m_len, m_pos + (limit - n));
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
