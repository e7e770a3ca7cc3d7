#include "RuntimeDir.h"

#include "Diagnostics.h"

#include <QByteArray>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace yox::qt {

namespace {
// The directory made, and the process that made it (a forked child must not take it away from
// its parent).
std::filesystem::path g_madeRuntimeDir;
pid_t g_runtimeDirMaker = 0;
} // namespace

void MakeRuntimeDirIfNone() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // A new one each time: under a shared temporary directory any fixed name can be planted, a
    // link to somebody else's directory among others.
    std::error_code noTemp;
    std::filesystem::path temp = std::filesystem::temp_directory_path(noTemp);
    if (noTemp)
        temp = "/tmp";
    std::string dir = (temp / (yox::ProgramName() + "-runtime-XXXXXX")).string();
    if (::mkdtemp(dir.data())) {
        g_madeRuntimeDir = dir;
        g_runtimeDirMaker = ::getpid();
        qputenv("XDG_RUNTIME_DIR", dir.c_str());
    }
}

void RemoveMadeRuntimeDir() {
    if (!g_madeRuntimeDir.empty() && g_runtimeDirMaker == ::getpid()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_madeRuntimeDir, ignored);
        qunsetenv("XDG_RUNTIME_DIR");
        g_madeRuntimeDir.clear();
    }
}

} // namespace yox::qt
