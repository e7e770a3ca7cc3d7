// The program's diagnostics on Linux: the executable as the kernel names it, and the lines on
// standard error.
#include "Diagnostics.h"

#include "startup/Process.h"

#include <cerrno>
#include <filesystem>

#include <unistd.h>

std::string yox::ExecutablePath() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(program_invocation_name) : exe.string();
}

void yox::SayLine(const std::string& line) {
    if (::write(yox::qt::DiagnosticsDescriptor(), line.data(), line.size()) < 0) {
        // Nowhere left to say it.
    }
}
