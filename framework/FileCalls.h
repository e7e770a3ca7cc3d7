// The file calls of the log streams: the seam between the streams' rules (TextFile.cpp, the
// same everywhere) and a platform's files. Each backend defines these in its FileCalls.cpp.
// A call that fails says why in `reason`, in the system's own words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace yox::file {

// An open file as the streams hold it.
struct File {
    std::intptr_t handle = -1; // -1: not open
    bool created = false;      // the open created it: its name is not yet on the device
    // Why the name of a file just created could not be put on the device, although what was
    // written is there; empty when nothing is to be said. The streams say it once.
    std::string nameNotSynced;
    // Which file it is on its device, as the system tells files apart: to see whether its name
    // still leads to it.
    std::uint64_t device = 0, number = 0;
};

// Where the name the file was opened by leads now.
enum class NameLeads {
    ToIt,      // to the file held, or it cannot be told (the name cannot be looked at)
    Elsewhere, // to another file (the log replaced)
    Nowhere,   // to no file (the log removed)
};

// Opens a regular file for appending (creating it when it is missing, emptying it with
// `truncate`); anything else by that name is refused. Every write lands at the file's end.
bool OpenForAppending(const char* name, bool truncate, File* file, std::string* reason);
// Opens a regular file for reading; anything else by that name is refused.
bool OpenForReading(const char* name, File* file, std::string* reason);
bool Close(File* file, std::string* reason);
// One look at `name`: whether it still leads to the file held.
NameLeads WhereNameLeads(const File* file, const char* name);

// Appends [data, data + size) in one piece and, with `sync`, puts it on the device (and, once,
// the name of a file just created: where that fails, what was written stays and
// file->nameNotSynced says why). On failure whatever part reached the file is taken back while
// it is still the file's end, and *operation names what failed as the diagnostic says it:
// "write", or "flush" for a record written but not made durable where the backend tells the
// two apart (the Windows backend does; the POSIX one says "write" for both).
bool Append(File* file, const std::string& name, const char* data, std::size_t size, bool sync,
            const char** operation, std::string* reason);
// Reads up to `size` bytes: how many, 0 at the end of the file, -1 on failure.
long Read(File* file, char* data, std::size_t size, std::string* reason);

} // namespace yox::file
