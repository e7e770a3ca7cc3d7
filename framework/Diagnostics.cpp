#include "Diagnostics.h"

namespace yox {

ExecutableNames NamesOf(const ExecutablePath& executable) {
    const std::string& file = executable.file;
    const std::size_t dot = file.find_last_of('.');
    // A dot that begins the file name begins no extension.
    const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    return {stem, executable.folder + stem + ".HLP"};
}

const ExecutableNames& Executable() {
    static const ExecutableNames names = NamesOf(MeasureExecutable());
    return names;
}

const std::string& ProgramName() {
    return Executable().application;
}

std::string DiagnosticLine(std::string_view text) {
    std::string line = ProgramName();
    line += ": ";
    line += text;
    line += '\n';
    return line;
}

void Say(std::string_view text) {
    SayLine(DiagnosticLine(text));
}

} // namespace yox
