// The program's diagnostics: the lines it says besides its log, each beginning with its name,
// and the names the layer gives the program after its executable. The core composes both; each
// backend measures the executable and puts a line where the platform's diagnostics go.
#pragma once

#include <string>
#include <string_view>

namespace yox {

// What the layer names after the executable: the application (the executable's file name
// without its extension: the caption of the layer's message boxes and the start of every
// diagnostic line) and its help file (the executable's path with ".HLP" for its extension).
struct ExecutableNames {
    std::string application;
    std::string helpFile;
};
// Where the executable is, as the backend measures it: split where the system's separator ends
// its folder, which only the system tells apart from a byte of a character in the code page.
struct ExecutablePath {
    std::string folder; // up to its last separator, that included; empty for a bare file name
    std::string file;
};
// The rule.
ExecutableNames NamesOf(const ExecutablePath& executable);
// This process's names, measured once.
const ExecutableNames& Executable();
const std::string& ProgramName();

// The diagnostic line that says `text`: "name: text", its end included.
std::string DiagnosticLine(std::string_view text);
// Says `text` in that line.
void Say(std::string_view text);

// Each backend's:
// The running executable's path, as the system names it.
ExecutablePath MeasureExecutable();
// Writes a whole line, its end included, where the platform's diagnostics go: every diagnostic
// line of the program goes through here. In one piece, so that the lines of concurrent
// processes do not mix, and where the platform has signals, allocating nothing, so that a
// signal handler may call it.
void SayLine(const std::string& line);

} // namespace yox
