// Working directories and whole files, on the standard library alone.
#include "Files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace yox::test {

// The old directory is saved before the body changes it; if the change throws, no destructor runs
// and the process stays where it was.
InDirectory::InDirectory(const std::filesystem::path& path)
    : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
}

InDirectory::~InDirectory() {
    // The error_code overload keeps a failed return from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

TempWorkDir::TempWorkDir(std::string_view prefix, bool enter) {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    m_path = pattern;
    if (enter) {
        // Stays empty unless entered, which tells the destructor whether to go back.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    if (!m_previous.empty())
        std::filesystem::current_path(m_previous, ignored);
    // A test may have taken its own permissions away to make the program fail.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A missing file inserts nothing, so it reads as "", just like an empty one.
    out << in.rdbuf();
    return out.str();
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still reaches the result.
    out.close();
    return static_cast<bool>(out);
}

} // namespace yox::test
