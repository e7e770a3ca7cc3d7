// Working directories of their own and whole files: what the tool and the suites need to run
// the simulator where its log harms nothing, and to read that log back. Standard library only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace yox::drive {

// `path` is the working directory for the object's life; the one before comes back after.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& path);
    ~InDirectory();
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

// A new, empty directory that goes away with everything in it, whatever the test left there;
// the working directory for the object's life unless `enter` is false (then enter it with
// InDirectory). Throws when it cannot be made.
class TempWorkDir {
public:
    explicit TempWorkDir(std::string_view prefix = "yox-test", bool enter = true);
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous; // empty when not entered
};

// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Replaces a file's bytes; false when they could not all be written.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace yox::drive
