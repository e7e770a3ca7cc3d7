/*
 * Swaps two entries in the executable's import table, so that calls made through them run a
 * watcher first and then the real function. The constructor saves the real addresses in file-wide
 * variables, the watchers call through these, and the destructor puts them back. The switches and
 * the collected text are shared the same way, so only one object may exist at a time: a second
 * would save the watchers as the real functions, and they would call themselves without end.
 */
#include "FileCallWatch.h"

#include "AfxNative.h"

#include <cstring>
#include <cwchar>
#include <stdexcept>

namespace {

using WriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using FlushFn = BOOL(WINAPI*)(HANDLE);

WriteFileFn g_write = nullptr;
FlushFn g_flush = nullptr;
std::string g_calls;
bool g_failFlushes = false;
bool g_shortWrites = false;

// This executable's slot through which its code calls `name` of KERNEL32, or null.
void** ImportSlot(const char* name) {
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name; ++dll) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        // The two tables run in parallel: the loader overwrites the slots with addresses, while
        // the names stay readable in the other. Both pointers must advance together, also past an
        // import by ordinal, which has no name to compare.
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void* Redirect(const char* name, void* to) {
    void** slot = ImportSlot(name);
    if (!slot)
        throw std::runtime_error(std::string("no import of ") + name);
    DWORD protection = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    void* const previous = *slot;
    *slot = to;
    ::VirtualProtect(slot, sizeof *slot, protection, &protection);
    return previous;
}

bool IsLog(HANDLE h) {
    if (::GetFileType(h) != FILE_TYPE_DISK)
        return false;
    wchar_t path[MAX_PATH];
    // On success n excludes the terminator; for a buffer too small it is the size needed, hence
    // the check against MAX_PATH. A path of 19 characters is compared from index 8, its last 11.
    const DWORD n = ::GetFinalPathNameByHandleW(h, path, MAX_PATH, FILE_NAME_NORMALIZED);
    const wchar_t name[] = L"\\YOXLog.txt";
    const size_t length = std::size(name) - 1;
    return n >= length && n < MAX_PATH && ::lstrcmpiW(path + n - length, name) == 0;
}

void Note(const char* call, HANDLE h) {
    // The lookups in IsLog can change the last error, which the caller of the watched function may
    // still read.
    const DWORD error = ::GetLastError();
    if (IsLog(h))
        g_calls += std::string(call) + " log\n";
    ::SetLastError(error);
}

BOOL WINAPI WatchedWriteFile(HANDLE h, LPCVOID data, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
    // A size of 7 becomes 3; a single byte is left alone, as half of it would be nothing.
    if (g_shortWrites && size > 1 && IsLog(h))
        size /= 2;
    const BOOL ok = g_write(h, data, size, written, overlapped);
    if (ok && size > 0)
        Note("write", h);
    return ok;
}

BOOL WINAPI WatchedFlushFileBuffers(HANDLE h) {
    if (g_failFlushes && IsLog(h)) {
        ::SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    const BOOL ok = g_flush(h);
    if (ok)
        Note("flush", h);
    return ok;
}

} // namespace

FileCallWatch::FileCallWatch() {
    g_calls.clear();
    g_failFlushes = false;
    g_shortWrites = false;
    g_write = reinterpret_cast<WriteFileFn>(
        Redirect("WriteFile", reinterpret_cast<void*>(&WatchedWriteFile)));
    g_flush = reinterpret_cast<FlushFn>(
        Redirect("FlushFileBuffers", reinterpret_cast<void*>(&WatchedFlushFileBuffers)));
}

FileCallWatch::~FileCallWatch() {
    Redirect("WriteFile", reinterpret_cast<void*>(g_write));
    Redirect("FlushFileBuffers", reinterpret_cast<void*>(g_flush));
}

std::string FileCallWatch::Take() {
    std::string calls;
    calls.swap(g_calls);
    return calls;
}

void FileCallWatch::FailFlushes(bool fail) {
    g_failFlushes = fail;
}

void FileCallWatch::ShortWrites(bool shortWrites) {
    g_shortWrites = shortWrites;
}
