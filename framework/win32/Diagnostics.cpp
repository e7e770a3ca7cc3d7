// The program's diagnostics on Windows: the executable as the system's module table names it,
// and the lines on the debugger's output, as a GUI program has no standard error.
#include "Diagnostics.h"

#include "Text.h"

yox::ExecutablePath yox::MeasureExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Split before the conversion: in a double-byte code page, the second byte of a character
    // may be the byte of a backslash.
    const std::size_t file = path.find_last_of(L"\\/") + 1; // 0 where there is no folder
    const std::wstring_view whole(path);
    return {yox::win32::FromWide(whole.substr(0, file)), yox::win32::FromWide(whole.substr(file))};
}

void yox::SayLine(const std::string& line) {
    ::OutputDebugStringA(line.c_str());
}
