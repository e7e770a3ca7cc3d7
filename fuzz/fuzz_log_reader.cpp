// The log reader on any bytes: every line, eof and fail flag that getline gives, up to the end
// and one read past it, must be what the rules below say; and so must they when skip_lines
// passes over lines before each read.
//
// Input is the file as it is, read with the program's 350 characters, unless its first byte
// picks a variant: 0xFE puts the rest 8 bytes before the reader's block boundary, behind
// filler; 0xFD reads with a buffer of 2 to 9 characters, picked by the next byte, so that
// pieces of long lines come often; 0xFC reads the rest with the scan's variant picked by the next
// byte (plain arithmetic, the popcount instruction, that and 32-byte compares).
#include "TestHooks.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Line {
    std::string text;
    bool eof;
    bool fail;
};

// The reading rules, on the whole file at once: the content stops before the first 0x1A; LF
// and CR LF end a line and are not part of it; any other CR is a character; at most limit
// characters come at a time, the rest of the line in the next read; the read that runs into
// the end sets eof, and fail as well if it got no character.
std::vector<Line> Expected(std::string_view bytes, std::size_t limit) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<Line> lines;
    std::size_t pos = 0;
    for (;;) {
        Line line{{}, false, false};
        while (line.text.size() < limit) {
            if (pos == bytes.size()) {
                line.eof = true;
                break;
            }
            // Ordinary characters in one go: the fuzzer's instrumentation makes a loop over
            // single characters slow.
            const std::size_t room = std::min(limit - line.text.size(), bytes.size() - pos);
            std::size_t run = room;
            for (const char end : {'\r', '\n'})
                if (const void* at = std::memchr(bytes.data() + pos, end, room))
                    run = std::min(run, static_cast<std::size_t>(static_cast<const char*>(at) -
                                                                 (bytes.data() + pos)));
            if (run > 0) {
                line.text.append(bytes, pos, run);
                pos += run;
                continue;
            }
            const char c = bytes[pos++];
            if (c == '\n')
                break;
            if (pos < bytes.size() && bytes[pos] == '\n') {
                ++pos;
                break;
            }
            line.text += c; // a CR not followed by LF
        }
        line.fail = line.eof && line.text.empty();
        lines.push_back(line);
        if (line.eof)
            return lines;
    }
}

constexpr std::uint8_t kVariantBoundary = 0xfe;
constexpr std::uint8_t kVariantShortBuffer = 0xfd;
constexpr std::uint8_t kVariantScan = 0xfc;

std::string g_path;

[[noreturn]] void Mismatch(std::size_t index, const char* what) {
    std::fprintf(stderr, "read %zu: %s differs from the rules\n", index, what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/yox-fuzz-reader-XXXXXX";
    if (!mkdtemp(dir.data()))
        std::abort();
    g_path = dir + "/log";
    static const std::string kDir = dir;
    std::atexit([] {
        ::unlink(g_path.c_str());
        ::rmdir(kDir.c_str());
    });
    // A regular file never fails to read: any diagnostic is a fault.
    SetTextFileDiagnosticSink([](std::string_view line) {
        std::fprintf(stderr, "unexpected diagnostic: %.*s\n", static_cast<int>(line.size()),
                     line.data());
        std::abort();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    int count = 350;
    if (size > 0 && data[0] == kVariantBoundary) {
        ++data;
        --size;
        // Long lines up to 8 bytes before the block boundary: the 8th byte of the rest is the
        // last byte of the first block.
        bytes = std::string(3000, 'x') + "\r\n";
        while (bytes.size() < kTextFileBufferSize - 8)
            bytes += bytes;
        bytes.resize(kTextFileBufferSize - 8);
    } else if (size > 1 && data[0] == kVariantShortBuffer) {
        count = 2 + data[1] % 8;
        data += 2;
        size -= 2;
    }
    int scan = 2;
    if (size > 1 && data[0] == kVariantScan) {
        scan = data[1] % 3;
        data += 2;
        size -= 2;
    }
    UseTextFileScan(scan);
    bytes.append(reinterpret_cast<const char*>(data), size);

    const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);

    const std::vector<Line> expected = Expected(bytes, static_cast<std::size_t>(count - 1));
    CTextInStream in;
    in.open(g_path.c_str());
    if (!in.is_open() || in.eof() || in.fail())
        Mismatch(0, "the open");
    // Exactly count bytes, so that the sanitizer sees any write past them.
    std::vector<char> buffer(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        // One read past the end: nothing, and still at the end.
        const Line& want = i < expected.size() ? expected[i] : Line{{}, true, true};
        std::memset(buffer.data(), 0x55, buffer.size());
        in.getline(buffer.data(), count);
        if (buffer[want.text.size()] != '\0' ||
            std::memcmp(buffer.data(), want.text.data(), want.text.size()) != 0)
            Mismatch(i, "the text");
        if (in.eof() != want.eof)
            Mismatch(i, "eof");
        if (in.fail() != want.fail)
            Mismatch(i, "fail");
    }
    in.close();
    if (in.fail())
        Mismatch(expected.size(), "the close");

    // Again, passing over lines before every read: only pieces that the rules read non-empty
    // short of the end may be passed, and the reads after them are the rules' own.
    in.open(g_path.c_str());
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        const bool eof = in.eof(), fail = in.fail();
        const std::size_t passed = in.skip_lines(count);
        for (std::size_t end = i + passed; i < end; ++i)
            if (i >= expected.size() || expected[i].text.empty() || expected[i].eof)
                Mismatch(i, "a line passed over");
        if (in.eof() != eof || in.fail() != fail)
            Mismatch(i, "the flags after passing over lines");
        const Line& want = i < expected.size() ? expected[i] : Line{{}, true, true};
        in.getline(buffer.data(), count);
        if (buffer[want.text.size()] != '\0' ||
            std::memcmp(buffer.data(), want.text.data(), want.text.size()) != 0)
            Mismatch(i, "the text after passing over lines");
        if (in.eof() != want.eof || in.fail() != want.fail)
            Mismatch(i, "a flag after passing over lines");
    }
    in.close();
    return 0;
}
