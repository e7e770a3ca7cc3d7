// The program's diagnostics on Linux: the executable as the kernel names it, and the lines on
// standard error.
#include "Diagnostics.h"

#include "startup/Process.h"

#include <cerrno>
#include <filesystem>

#include <unistd.h>

yox::ExecutablePath yox::MeasureExecutable() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string path = error ? std::string(program_invocation_name) : exe.string();
    const std::size_t file = path.rfind('/') + 1; // 0 where there is no folder
    return {path.substr(0, file), path.substr(file)};
}

void yox::SayLine(const std::string& line) {
    if (::write(yox::qt::DiagnosticsDescriptor(), line.data(), line.size()) < 0) {
        // Nowhere left to say it.
    }
}
