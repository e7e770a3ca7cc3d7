#include "Diagnostics.h"

namespace yox {

ExecutableNames NamesOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot that begins the file name begins no extension.
    const std::size_t end = dot == std::string_view::npos || dot <= start ? path.size() : dot;
    return {std::string(path.substr(start, end - start)),
            std::string(path.substr(0, end)) + ".HLP"};
}

const ExecutableNames& Executable() {
    static const ExecutableNames names = NamesOf(ExecutablePath());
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
