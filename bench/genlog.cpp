// Writes a log fixture of a given size, fast (large writes of a repeated block).
//
//   bench_genlog KIND BYTES FILE
//     records  well-formed 4-line records, as the simulator writes them (whole records only)
//     oneline  one line of BYTES-2 characters and its CR LF
//     lines    80-byte non-empty lines, no empty line anywhere
//     chars    one-character lines (3 bytes with their CR LF), no empty line anywhere
//     lines:N[:END]  lines of N characters ended by END: crlf (the default), cr (a lone CR, so
//              that the file is one line in pieces), crcrlf (a CR then a CR LF) or lf
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
// One line of the kinds made of lines, with its end; empty for the others (or a bad shape).
std::string ShapedLine(const std::string& kind) {
    if (kind == "lines")
        return std::string(78, 'L') + "\r\n";
    if (kind == "chars")
        return "c\r\n";
    if (kind.rfind("lines:", 0) != 0)
        return "";
    char* rest = nullptr;
    const unsigned long chars = std::strtoul(kind.c_str() + 6, &rest, 10);
    const std::string end = *rest == ':' ? rest + 1 : *rest == '\0' ? "crlf" : "?";
    const char* const ends[][2] = {
        {"crlf", "\r\n"}, {"cr", "\r"}, {"crcrlf", "\r\r\n"}, {"lf", "\n"}};
    for (const auto& e : ends)
        if (end == e[0] && chars > 0 && chars < 100000)
            return std::string(chars - 1, 'L') + 'c' + e[1];
    return "";
}

std::string Block(const std::string& kind) {
    std::string block;
    if (kind == "records") {
        // One walk round the flow, then repeated.
        static const char* const walk[][3] = {
            {"Null", "Add DSA Local", "Adding Local"},
            {"Adding Local", "Succeeded", "Nominal"},
            {"Nominal", "Change DSC Local", "Changing Local"},
            {"Changing Local", "Succeeded", "Nominal"},
            {"Nominal", "Error/Delete", "Deleting"},
            {"Deleting", "Succeeded", "Deleted"},
            {"Deleted", "Ended", "Null"},
        };
        while (block.size() < (1u << 20))
            for (const auto& r : walk)
                block += std::string("Former State: ") + r[0] + "\r\nEvent: " + r[1] +
                         "\r\nNew State: " + r[2] + "\r\n\r\n";
    } else if (const std::string line = ShapedLine(kind); !line.empty()) {
        while (block.size() < (1u << 20))
            block += line;
    } else {
        block.assign(1u << 20, 'x');
    }
    return block;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 4 ? argv[1] : "";
    if (kind != "records" && kind != "oneline" && ShapedLine(kind).empty()) {
        std::fputs("usage: bench_genlog records|oneline|lines|chars|lines:N[:crlf|cr|crcrlf|lf] "
                   "BYTES FILE\n",
                   stderr);
        return 2;
    }
    const size_t total = std::strtoull(argv[2], nullptr, 10);
    const int fd = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[3]);
        return 1;
    }
    const std::string block = Block(kind);
    const size_t body = kind == "oneline" ? total - std::min<size_t>(total, 2) : total;
    size_t written = 0;
    bool ok = true;
    while (ok && written + block.size() <= body) {
        ok = WriteAll(fd, block.data(), block.size());
        written += block.size();
    }
    if (ok && kind != "records") {
        // Fill up to the size; a last partial line still ends with CR LF.
        const size_t rest = body - written;
        ok = WriteAll(fd, block.data(), rest);
        const std::string line = ShapedLine(kind);
        if (ok && !line.empty() && rest % line.size() != 0)
            ok = WriteAll(fd, "\r\n", 2);
        written += rest;
    }
    if (ok && kind == "oneline")
        ok = WriteAll(fd, "\r\n", 2);
    if (::close(fd) != 0 || !ok) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
