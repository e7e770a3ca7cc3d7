// Working directories and whole files, on the standard library alone.
#include "Files.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace yox::drive {

InDirectory::InDirectory(const std::filesystem::path& path)
    : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
}

InDirectory::~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

TempWorkDir::TempWorkDir(std::string_view prefix, bool enter) {
    // A name no other process takes: create_directory makes it or says it exists, never both.
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 names(seed());
    for (int attempt = 0;; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(names()));
        std::error_code error;
        m_path = base / (std::string(prefix) + "-" + suffix);
        if (std::filesystem::create_directory(m_path, error))
            break;
        if (error || attempt == 100)
            throw std::runtime_error("cannot create a temporary directory in " + base.string());
    }
    if (enter) {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    if (!m_previous.empty())
        std::filesystem::current_path(m_previous, ignored);
    // A test may have taken its own permissions away, or made a file read-only (which the
    // Windows build cannot delete), to make the program fail.
    const auto allow = [&](const std::filesystem::path& path) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    };
    allow(m_path);
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        allow(it->path());
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace yox::drive
