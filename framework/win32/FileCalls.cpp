// The log streams' file calls on the platform's own file functions.
#include "FileCalls.h"

#include "TestHooks.h"
#include "Text.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace yox::file {

namespace {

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

// Handles of 64-bit processes fit in 32 bits by the platform's rule, so the stream keeps its
// handle where the other build keeps a descriptor.
HANDLE H(const File* file) {
    return LongToHandle(static_cast<long>(file->handle));
}

// Opens `name`; only a regular file is accepted. Any other program may read, write or delete
// the file while it is open.
HANDLE OpenRegular(const char* name, DWORD access, DWORD disposition, std::string* reason) {
    const std::wstring wide = yox::win32::ToWide(name);
    const HANDLE h =
        ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A directory cannot be opened this way at all; say what it is.
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            *reason = "Is a directory";
        else
            *reason = Reason(error);
        return INVALID_HANDLE_VALUE;
    }
    // Refused by the system itself, except where the compatibility layer runs as the
    // superuser: say it the same everywhere.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if ((access & (FILE_APPEND_DATA | GENERIC_WRITE)) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::CloseHandle(h);
        *reason = Reason(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        *reason = "Not a regular file";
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

// Cuts the `written` bytes that the stream has just appended at `start`, only while they are
// still the end of the file, so that nothing another writer appended since is cut.
void TakeBack(HANDLE h, LONGLONG start, std::size_t written) {
    if (written == 0)
        return;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(h, &size) || size.QuadPart != start + static_cast<LONGLONG>(written))
        return;
    if (!SetLength(h, start)) {
        // The part stays; the failed write is said all the same.
    }
}

// The lock that instances of this program take in turn, far beyond any log's end. A holder
// keeps it for one write and its flush; one that never lets go (stopped in a debugger,
// suspended) must not stop the others for good, so the wait is bounded, and a record that
// could not get the lock in time is a failed write.
constexpr DWORD kLockWaitMs = 5000;
DWORD g_lockWaitMs = kLockWaitMs; // tests shorten it (TestHooks.h)

enum class Lock { Taken, TimedOut, Unsupported };

Lock TakeLock(HANDLE h, OVERLAPPED* lock) {
    lock->Offset = 0xFFFFFFF0u;
    lock->OffsetHigh = 0x7FFFFFFFu;
    // The handle is synchronous, so a waiting LockFileEx could not be given up: try, and sleep
    // a little longer each time, up to the bound.
    const ULONGLONG deadline = ::GetTickCount64() + g_lockWaitMs;
    for (DWORD pause = 1;; pause = std::min<DWORD>(pause * 2, 50)) {
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, lock))
            return Lock::Taken;
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return Lock::Unsupported; // a file system without locks: append alone
        if (::GetTickCount64() >= deadline)
            return Lock::TimedOut;
        ::Sleep(pause);
    }
}

// Notes which file the handle holds: its volume and its number there.
void Identify(HANDLE h, File* file) {
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(h, &info) != 0;
    file->device = known ? info.dwVolumeSerialNumber : 0;
    file->number =
        known ? (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

} // namespace

bool OpenForAppending(const char* name, bool truncate, File* file, std::string* reason) {
    // Append access alone: the system puts every write at the current end of the file, so a
    // record of another instance is never overwritten and no record is torn.
    // Read access only for the lock of Append.
    const HANDLE h =
        OpenRegular(name, FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE, OPEN_ALWAYS, reason);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    if (truncate && !SetLength(h, 0)) {
        *reason = Reason(::GetLastError());
        ::CloseHandle(h);
        return false;
    }
    file->handle = HandleToLong(h);
    file->created = false; // the file's name needs nothing more here
    Identify(h, file);
    return true;
}

bool OpenForReading(const char* name, File* file, std::string* reason) {
    const HANDLE h = OpenRegular(name, GENERIC_READ, OPEN_EXISTING, reason);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    file->handle = HandleToLong(h);
    file->created = false;
    return true;
}

bool Close(File* file, std::string* reason) {
    const bool ok = ::CloseHandle(H(file)) != 0;
    if (!ok)
        *reason = Reason(::GetLastError());
    file->handle = -1;
    return ok;
}

NameLeads WhereNameLeads(const File* file, const char* name) {
    if (file->number == 0)
        return NameLeads::ToIt; // not known what the file held is
    // A file deleted while it is held keeps its name until the last handle to it is closed, and
    // goes then: the log is gone all the same.
    FILE_STANDARD_INFO standard{};
    if (::GetFileInformationByHandleEx(H(file), FileStandardInfo, &standard, sizeof standard) &&
        standard.DeletePending)
        return NameLeads::Nowhere;
    // Opened for no access at all, only to be told which file the name leads to.
    const HANDLE h = ::CreateFileW(yox::win32::ToWide(name).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NameLeads::Nowhere
                                                                              : NameLeads::ToIt;
    }
    File named;
    Identify(h, &named);
    ::CloseHandle(h);
    if (named.number == 0)
        return NameLeads::ToIt;
    return named.device == file->device && named.number == file->number ? NameLeads::ToIt
                                                                        : NameLeads::Elsewhere;
}

// One write for the whole record and, with `sync`, to the device.
bool Append(File* file, const std::string&, const char* data, std::size_t size, bool sync,
            const char** operation, std::string* reason) {
    if (size == 0)
        return true;
    const HANDLE h = H(file);
    *operation = "write";
    // Append access makes the system put each write at the end in one piece; not every
    // implementation of the platform does so across processes, so instances of this program
    // also take turns on a lock.
    OVERLAPPED lock{};
    const Lock taken = TakeLock(h, &lock);
    if (taken == Lock::TimedOut) {
        *reason = Reason(ERROR_LOCK_VIOLATION);
        return false;
    }
    LARGE_INTEGER end{};
    OVERLAPPED at{};
    if (::GetFileSizeEx(h, &end)) {
        at.Offset = static_cast<DWORD>(end.QuadPart & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(end.QuadPart >> 32);
    }
    DWORD written = 0;
    const BOOL wrote = ::WriteFile(h, data, static_cast<DWORD>(size), &written, &at);
    DWORD error = wrote ? ERROR_HANDLE_DISK_FULL : ::GetLastError();
    bool ok = wrote && written == size;
    // A record that cannot be made durable counts as not written.
    if (ok && sync && !::FlushFileBuffers(h)) {
        error = ::GetLastError();
        *operation = "flush";
        ok = false;
    }
    if (!ok)
        TakeBack(h, end.QuadPart, written);
    if (taken == Lock::Taken)
        ::UnlockFileEx(h, 0, 1, 0, &lock);
    if (!ok)
        *reason = Reason(error);
    return ok;
}

long Read(File* file, char* data, std::size_t size, std::string* reason) {
    DWORD n = 0;
    if (!::ReadFile(H(file), data, static_cast<DWORD>(size), &n, nullptr)) {
        *reason = Reason(::GetLastError());
        return -1;
    }
    return static_cast<long>(n);
}

} // namespace yox::file

void SetLogLockWait(unsigned milliseconds) {
    yox::file::g_lockWaitMs = milliseconds ? milliseconds : yox::file::kLockWaitMs;
}
