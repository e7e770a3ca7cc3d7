#include "FileCalls.h"

#include "Page.h"

#include <emscripten.h>

#include <string>

// The log lives in the origin's private file system, written by the page's storage worker
// (page/yox-store.js), which flushes each record to the device before it answers: a record the
// window shows is never lost to a reload, a closed tab or a browser killed. Each call waits
// for the worker's answer; the window's loop is the one waiting, so nothing else runs between.

// clang-format off
EM_ASYNC_JS(int, yox_file_open, (const char* name, int n, int mode), {
    return await yoxStore.open(yoxPage.text(HEAPU8, name, n), mode);
});
EM_ASYNC_JS(int, yox_file_append, (int h, const char* data, int size, int sync), {
    return await yoxStore.append(h, HEAPU8.slice(data, data + size), !!sync);
});
EM_ASYNC_JS(int, yox_file_fill, (int h), { return await yoxStore.fill(h); });
EM_JS(int, yox_file_take, (int h, char* data, int size), {
    return yoxStore.take(h, HEAPU8, data, size);
});
EM_ASYNC_JS(int, yox_file_close, (int h), { return await yoxStore.close(h); });
EM_JS(int, yox_file_reason, (char* out, int size), { return yoxStore.reason(HEAPU8, out, size); });
// clang-format on

namespace yox::file {

namespace {
enum Mode { kRead = 0, kAppend = 1, kTruncate = 2 };

std::string Reason() {
    char text[256];
    const int n = yox_file_reason(text, sizeof text);
    return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

bool Open(const char* name, Mode mode, File* file, std::string* reason) {
    const std::string n = name ? name : "";
    const int h = yox_file_open(n.data(), static_cast<int>(n.size()), mode);
    if (h < 0) {
        *reason = Reason();
        return false;
    }
    file->handle = h;
    file->created = false; // the worker's flush puts the name on the device with the data
    return true;
}
} // namespace

bool OpenForAppending(const char* name, bool truncate, File* file, std::string* reason) {
    return Open(name, truncate ? kTruncate : kAppend, file, reason);
}

bool OpenForReading(const char* name, File* file, std::string* reason) {
    return Open(name, kRead, file, reason);
}

bool Close(File* file, std::string* reason) {
    const int h = static_cast<int>(file->handle);
    file->handle = -1;
    if (yox_file_close(h) < 0) {
        *reason = Reason();
        return false;
    }
    return true;
}

// The worker holds the origin's file exclusively and every change to it (an upload too) goes
// through that worker, so the name cannot come to lead elsewhere.
NameLeads WhereNameLeads(const File*, const char*) {
    return NameLeads::ToIt;
}

bool Append(File* file, const std::string&, const char* data, std::size_t size, bool sync,
            const char** operation, std::string* reason) {
    if (yox_file_append(static_cast<int>(file->handle), data, static_cast<int>(size), sync) < 0) {
        *operation = "write";
        *reason = Reason();
        return false;
    }
    return true;
}

long Read(File* file, char* data, std::size_t size, std::string* reason) {
    const int h = static_cast<int>(file->handle);
    // The worker sends the file in large pieces; the reader's blocks are taken from the last.
    int n = yox_file_take(h, data, static_cast<int>(size));
    if (n == 0) {
        const int filled = yox_file_fill(h);
        if (filled < 0) {
            *reason = Reason();
            return -1;
        }
        if (filled == 0)
            return 0;
        n = yox_file_take(h, data, static_cast<int>(size));
    }
    return n;
}

} // namespace yox::file
