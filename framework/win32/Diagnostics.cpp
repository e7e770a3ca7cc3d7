// The program's diagnostics on Windows: the executable as the system's module table names it,
// and the lines on the debugger's output, as a GUI program has no standard error.
#include "Diagnostics.h"

#include "Text.h"

std::string yox::ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return yox::win32::FromWide(path);
}

void yox::SayLine(const std::string& line) {
    ::OutputDebugStringA(line.c_str());
}
