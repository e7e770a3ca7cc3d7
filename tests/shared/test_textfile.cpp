#include "TestHooks.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kLineBuffer = 350; // what the program passes
constexpr std::size_t kMaxLine = kLineBuffer - 1;
constexpr std::size_t kBlock = kTextFileBufferSize;

using yox::test::ReadFile;
using yox::test::WriteFile;

std::string Diag(const std::string& name, const std::string& operation, const std::string& reason) {
    return std::string(program_invocation_short_name) + ": " + name + ": cannot " + operation +
           ": " + reason;
}

// A recognisable run of n characters, so pieces that come back out of order or shifted show.
std::string Pattern(std::size_t n, std::size_t seed = 0) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + (i + seed) % 26);
    return s;
}

// Each test runs in its own fresh directory, since the program opens its log by relative name.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTextFileDiagnosticSink([this](std::string_view line) { m_diag.emplace_back(line); });
    }

    void TearDown() override { SetTextFileDiagnosticSink(nullptr); }

    yox::test::TempWorkDir m_dir{"textfile"};
    std::vector<std::string> m_diag;
};

// --- writer ----------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    TextOpenMode mode;
    std::optional<std::string> existing;
    std::string kept; // what is left of the existing content
};

// Parameters print as their names: gtest would otherwise print their raw bytes, padding and
// all, which memory checkers rightly call a read of uninitialised memory.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriterModeTest : public TextFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriterModeTest, TranslatesLfOnlyAndKeepsOrDiscardsContent) {
    const WriteCase& c = GetParam();
    if (c.existing)
        WriteFile("log", *c.existing);
    const std::string flushed = "a\r\nb\rc\r\r\n\r\n";
    const mode_t oldMask = umask(0);
    {
        CTextOutStream out;
        out.open("log", c.mode);
        umask(oldMask);
        ASSERT_TRUE(out.is_open());
        EXPECT_FALSE(out.fail());
        out << "a\nb" << std::string_view("\rc\r\n\n");
        EXPECT_EQ(ReadFile("log"), c.kept) << "written before flush";
        out.flush();
        EXPECT_EQ(ReadFile("log"), c.kept + flushed);
        out << "z\n"; // left for the destructor to write out
    }
    EXPECT_EQ(ReadFile("log"), c.kept + flushed + "z\r\n");
    if (!c.existing) {
        struct stat st;
        ASSERT_EQ(stat("log", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
    EXPECT_TRUE(m_diag.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TextFile, WriterModeTest,
    ::testing::Values(WriteCase{"AppendKeeps", TextOpenMode::Append, "old\r\n", "old\r\n"},
                      WriteCase{"AppendCreates", TextOpenMode::Append, std::nullopt, ""},
                      WriteCase{"TruncateEmpties", TextOpenMode::Truncate, "old\r\n", ""},
                      WriteCase{"TruncateCreates", TextOpenMode::Truncate, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Two streams on one file, as when two instances of the program share a log: every flush must
// land at the end, also for the stream that truncated.
TEST_F(TextFileTest, ConcurrentWritersNeverOverwriteEachOther) {
    CTextOutStream first, second;
    first.open("log", TextOpenMode::Truncate);
    second.open("log", TextOpenMode::Append);
    first << "1\n";
    first.flush();
    second << "2\n";
    second.flush();
    first << "3\n";
    first.close();
    second << "4\n";
    second.close();
    EXPECT_EQ(ReadFile("log"), "1\r\n2\r\n3\r\n4\r\n");
}

TEST_F(TextFileTest, LargeOutputIsWrittenOutWhileBuffering) {
    std::string text, expected;
    for (std::size_t i = 0; text.size() < 3 * kBlock; ++i) {
        const std::string line = Pattern(99, i);
        text += line + "\n";
        expected += line + "\r\n";
    }
    CTextOutStream out;
    out.open("log", TextOpenMode::Append);
    out << text;
    const auto onDisk = fs::file_size("log");
    EXPECT_GE(onDisk + kBlock + 1, expected.size()) << "more than one buffer held back";
    out.close();
    EXPECT_FALSE(out.fail());
    EXPECT_EQ(ReadFile("log"), expected);
}

// Sets a file size limit for as long as it lives: a write beyond it fails with EFBIG (the signal
// that would end the process is what the program's start-up ignores; here this test does).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*m_handler)(int);
    rlimit m_saved;
};

// While the file takes no more, every write is tried again and fails; the failure is said once,
// and so is the first write that works again, whether by flush or by close.
TEST_F(TextFileTest, FailedWritesAreSaidOnceAndEachIsTriedAgain) {
    const std::string efbig = Diag("log", "write", std::strerror(EFBIG));
    const std::string again = std::string(program_invocation_short_name) + ": log: written again";
    CTextOutStream out;
    out.open("log", TextOpenMode::Append);
    out << "a\n";
    out.flush();
    {
        const FileSizeLimit full(3);
        for (int i = 0; i < 3; ++i) {
            out << "b\n";
            out.flush();
            EXPECT_TRUE(out.fail());
        }
    }
    EXPECT_EQ(m_diag, std::vector<std::string>{efbig});
    out << "c\n";
    out.flush();
    EXPECT_FALSE(out.fail());
    out << "d\n";
    {
        const FileSizeLimit full(7); // room for one byte of "d\r\n"
        out.close();
    }
    EXPECT_FALSE(out.is_open());
    EXPECT_TRUE(out.fail()) << "a close that could not write out stays failed";
    out.open("log", TextOpenMode::Append);
    out << "e\n";
    out.close();
    EXPECT_FALSE(out.fail());
    EXPECT_EQ(ReadFile("log"), "a\r\nc\r\ne\r\n");
    EXPECT_EQ(m_diag, (std::vector<std::string>{efbig, again, efbig, again}));
}

// A file system that takes part of a write and refuses the rest (a disk that fills up; here a
// file size limit, which binds root too): none of the buffer stays in the file.
TEST_F(TextFileTest, WriteThatFailsPartWayLeavesNothingOfIt) {
    WriteFile("log", "old\r\n");
    CTextOutStream out;
    out.open("log", TextOpenMode::Append);
    out << std::string(100, 'x') << "\n";

    {
        const FileSizeLimit full(50);
        out.flush();
    }

    EXPECT_TRUE(out.fail());
    EXPECT_EQ(ReadFile("log"), "old\r\n");
    EXPECT_EQ(m_diag, std::vector<std::string>{Diag("log", "write", std::strerror(EFBIG))});
    out.close();
    out.open("log", TextOpenMode::Append);
    out << "new\n";
    out.close();
    EXPECT_EQ(ReadFile("log"), "old\r\nnew\r\n");
}

// --- failing opens ---------------------------------------------------------------------------

enum class Opener { Append, Truncate, Reader };

struct OpenFailureCase {
    const char* name;
    Opener opener;
    void (*setup)();      // prepares "log" or "sub/log"
    const char* fileName; // what is opened
    const char* operation;
    const char* reason;
    const char* deniedPath; // must be unwritable for the case to mean anything
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailureTest : public TextFileTest,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, FailsCleanlyWithOneDiagnostic) {
    const OpenFailureCase& c = GetParam();
    c.setup();
    if (c.deniedPath && access(c.deniedPath, W_OK) == 0)
        GTEST_SKIP() << "running with privileges that ignore permission bits";

    bool isOpen = true, failed = false;
    if (c.opener == Opener::Reader) {
        CTextInStream in;
        in.open(c.fileName);
        isOpen = in.is_open();
        failed = in.fail();
        EXPECT_FALSE(in.eof());
    } else {
        CTextOutStream out;
        out.open(c.fileName,
                 c.opener == Opener::Append ? TextOpenMode::Append : TextOpenMode::Truncate);
        isOpen = out.is_open();
        failed = out.fail();
    }
    EXPECT_FALSE(isOpen);
    EXPECT_TRUE(failed);
    EXPECT_EQ(m_diag, std::vector<std::string>{Diag(c.fileName, c.operation, c.reason)});
    if (fs::is_regular_file("log")) {
        EXPECT_EQ(ReadFile("log"), "keep\r\n") << "a failed open must not touch the file";
    }
}

void MakeUnwritableDir() {
    fs::create_directory("sub");
    fs::permissions("sub", fs::perms(0555));
}
void MakeReadOnlyFile() {
    WriteFile("log", "keep\r\n");
    fs::permissions("log", fs::perms(0444));
}
void MakeDir() {
    fs::create_directory("log");
}
void MakeFifo() {
    mkfifo("log", 0644);
}
void MakeDevNullLink() {
    fs::create_symlink("/dev/null", "log");
}
void MakeNothing() {}

INSTANTIATE_TEST_SUITE_P(
    TextFile, OpenFailureTest,
    ::testing::Values(OpenFailureCase{"WriterUnwritableDir", Opener::Append, MakeUnwritableDir,
                                      "sub/log", "open for appending", "Permission denied", "sub"},
                      OpenFailureCase{"WriterReadOnlyFile", Opener::Truncate, MakeReadOnlyFile,
                                      "log", "open truncating", "Permission denied", "log"},
                      OpenFailureCase{"WriterDirectory", Opener::Append, MakeDir, "log",
                                      "open for appending", "Is a directory", nullptr},
                      // Anything but a regular file could hang an open or a write.
                      OpenFailureCase{"WriterFifo", Opener::Truncate, MakeFifo, "log",
                                      "open truncating", "Not a regular file", nullptr},
                      OpenFailureCase{"WriterDevice", Opener::Append, MakeDevNullLink, "log",
                                      "open for appending", "Not a regular file", nullptr},
                      OpenFailureCase{"ReaderMissing", Opener::Reader, MakeNothing, "log",
                                      "open for reading", "No such file or directory", nullptr},
                      OpenFailureCase{"ReaderDirectory", Opener::Reader, MakeDir, "log",
                                      "open for reading", "Is a directory", nullptr},
                      OpenFailureCase{"ReaderFifo", Opener::Reader, MakeFifo, "log",
                                      "open for reading", "Not a regular file", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- open and close state --------------------------------------------------------------------

// Steps: o = open "log" (exists), x = an open that fails (writer: a directory, reader: a missing
// file), w = write "a\n" (writer) or r = read a line (reader), c = close. After each step the state
// is three characters: O/- is open, E/- end-of-file, F/- failure.
struct StateCase {
    const char* name;
    bool reader;
    const char* steps;
    const char* states; // one per step, space-separated
    std::size_t diagnostics;
    const char* content = "a"; // of "log" at the end
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class StateTest : public TextFileTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTest, FlagsFollowOpenAndClose) {
    const StateCase& c = GetParam();
    WriteFile("log", "a"); // one line without LF
    fs::create_directory("dir");
    CTextOutStream out;
    CTextInStream in;
    std::istringstream expected(c.states);
    for (const char* step = c.steps; *step; ++step) {
        char line[kLineBuffer];
        switch (*step) {
        case 'o':
            c.reader ? in.open("log") : out.open("log", TextOpenMode::Append);
            break;
        case 'x':
            c.reader ? in.open("missing") : out.open("dir", TextOpenMode::Append);
            break;
        case 'w':
            out << "a\n";
            break;
        case 'r':
            in.getline(line, kLineBuffer);
            break;
        case 'c':
            c.reader ? in.close() : out.close();
            break;
        }
        std::string state;
        if (c.reader)
            state = {in.is_open() ? 'O' : '-', in.eof() ? 'E' : '-', in.fail() ? 'F' : '-'};
        else
            state = {out.is_open() ? 'O' : '-', '-', out.fail() ? 'F' : '-'};
        std::string want;
        expected >> want;
        EXPECT_EQ(state, want) << "after step " << (step - c.steps) + 1 << " '" << *step << "'";
    }
    EXPECT_EQ(m_diag.size(), c.diagnostics);
    EXPECT_EQ(ReadFile("log"), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    TextFile, StateTest,
    ::testing::Values(StateCase{"WriterCloseUnopened", false, "c", "--F", 0},
                      StateCase{"WriterOpenClose", false, "oc", "O-- ---", 0},
                      StateCase{"WriterCloseTwice", false, "occ", "O-- --- --F", 0},
                      StateCase{"WriterFailedOpenThenClose", false, "xc", "--F --F", 1},
                      StateCase{"WriterOpenClearsFailure", false, "xo", "--F O--", 1},
                      // A failure does not drop what is written after it.
                      StateCase{"WriterSecondOpenFails", false, "owowc", "O-- O-- O-F O-F ---", 0,
                                "aa\r\na\r\n"},
                      StateCase{"WriterWriteUnopened", false, "w", "--F", 0},
                      StateCase{"WriterWriteAfterClose", false, "ocw", "O-- --- --F", 0},
                      StateCase{"ReaderCloseUnopened", true, "c", "--F", 0},
                      StateCase{"ReaderCloseClearsEof", true, "orrc", "O-- OE- OEF ---", 0},
                      StateCase{"ReaderCloseTwice", true, "orcc", "O-- OE- --- --F", 0},
                      StateCase{"ReaderSecondOpenFails", true, "oorc", "O-- O-F O-F ---", 0},
                      StateCase{"ReaderReopenReadsAgain", true, "orcor", "O-- OE- --- O-- OE-", 0},
                      StateCase{"ReaderOpenClearsFailure", true, "xo", "--F O--", 1},
                      StateCase{"ReaderReadUnopened", true, "r", "--F", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- reading lines ---------------------------------------------------------------------------

struct Line {
    std::string text; // may hold NUL bytes: compared up to and including the terminator
    bool eof;
    bool fail;
};

struct ReadCase {
    std::string name;
    std::optional<std::string> bytes; // nullopt: no file
    std::vector<Line> lines;          // expected from successive getline(buf, 350)
};

const Line kEnd{"", true, true};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderTest : public TextFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReaderTest, ReadsLinesAsText) {
    const ReadCase& c = GetParam();
    if (c.bytes)
        WriteFile("log", *c.bytes);
    CTextInStream in;
    in.open("log");
    EXPECT_EQ(in.is_open(), c.bytes.has_value());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const Line& want = c.lines[i];
        char buf[kLineBuffer + 1];
        std::memset(buf, 0x7f, sizeof buf);
        in.getline(buf, kLineBuffer);
        const std::string got(buf, std::min(want.text.size() + 1, sizeof buf));
        EXPECT_EQ(got, want.text + '\0') << "line " << i;
        EXPECT_EQ(buf[kLineBuffer], '\x7f') << "line " << i << ": wrote past the buffer";
        EXPECT_EQ(in.eof(), want.eof) << "line " << i;
        EXPECT_EQ(in.fail(), want.fail) << "line " << i;
    }
    EXPECT_EQ(m_diag.size(), c.bytes ? 0u : 1u);
}

std::vector<ReadCase> ReadCases() {
    const std::string l349 = Pattern(349), l350 = Pattern(350), l700 = Pattern(700);
    std::vector<ReadCase> cases = {
        {"LastLineWithoutLf", "ab\ncd", {{"ab", false, false}, {"cd", true, false}, kEnd}},
        {"CrLfAndLf", "ab\r\ncd\n", {{"ab", false, false}, {"cd", false, false}, kEnd}},
        {"Exactly349", l349 + "\n", {{l349, false, false}, {"", false, false}, kEnd}},
        {"Exactly349AtEnd", l349, {{l349, false, false}, kEnd}},
        {"Exactly350",
         l350 + "\r\n",
         {{l349, false, false}, {l350.substr(349), false, false}, kEnd}},
        {"Line700",
         l700 + "\nnext",
         {{l700.substr(0, 349), false, false},
          {l700.substr(349, 349), false, false},
          {l700.substr(698), false, false},
          {"next", true, false},
          kEnd}},
        {"TwoEmptyLines", "\n\r\n", {{"", false, false}, {"", false, false}, kEnd}},
        {"CtrlZMidLine",
         "ab\x1a"
         "cd\nef\n",
         {{"ab", true, false}, kEnd}},
        {"CtrlZAtLineStart", "ab\n\x1a\ncd\n", {{"ab", false, false}, kEnd}},
        {"LoneCrMidLine", "a\rb\r\r\n", {{"a\rb\r", false, false}, kEnd}},
        {"LoneCrAtEnd", "a\n\r", {{"a", false, false}, {"\r", true, false}, kEnd}},
        {"Empty", "", {kEnd, kEnd}},
        {"NulInLine",
         std::string("a\0b\nc", 5),
         {{std::string("a\0b", 3), false, false}, {"c", true, false}}},
        {"ReadsAfterEof", "a\n", {{"a", false, false}, kEnd, kEnd, kEnd}},
        {"MissingFile", std::nullopt, {{"", false, true}, {"", false, true}}},
    };

    // CR at the last byte of one read block, LF (or not) at the first of the next.
    std::string filler;
    std::vector<Line> fillerLines;
    while (filler.size() + 100 < kBlock) {
        fillerLines.push_back({Pattern(99, filler.size()), false, false});
        filler += fillerLines.back().text + "\n";
    }
    const std::string last = Pattern(kBlock - 1 - filler.size(), 7);
    ReadCase split{"CrLfAcrossReadBlocks", filler + last + "\r\nz\n", fillerLines};
    split.lines.push_back({last, false, false});
    split.lines.push_back({"z", false, false});
    split.lines.push_back(kEnd);
    ReadCase lone{"LoneCrAcrossReadBlocks", filler + last + "\rz\n", fillerLines};
    lone.lines.push_back({last + "\rz", false, false});
    lone.lines.push_back(kEnd);
    cases.push_back(split);
    cases.push_back(lone);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(TextFile, ReaderTest, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(TextFileTest, LongLineComesBackInPiecesAcrossReadBlocks) {
    const std::string line = Pattern(3 * kBlock + 7);
    WriteFile("log", line + "\r\nend");
    CTextInStream in;
    in.open("log");
    std::string joined;
    char buf[kLineBuffer];
    do {
        in.getline(buf, kLineBuffer);
        ASSERT_FALSE(in.fail());
        joined += buf;
    } while (std::strlen(buf) == kMaxLine);
    EXPECT_EQ(joined, line);
    in.getline(buf, kLineBuffer);
    EXPECT_STREQ(buf, "end");
    EXPECT_TRUE(in.eof());
}

// --- passing over lines ----------------------------------------------------------------------

struct Piece {
    std::string text;
    bool eof;
    bool fail;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* os) {
    *os << '"' << p.text << '"' << (p.eof ? " eof" : "") << (p.fail ? " fail" : "");
}

Piece ReadPiece(CTextInStream& in, int count) {
    std::vector<char> buf(static_cast<std::size_t>(count));
    in.getline(buf.data(), count);
    return {buf.data(), in.eof(), in.fail()};
}

struct SkipCase {
    const char* name;
    std::string bytes; // read: one getline, skip_lines, one getline
    std::size_t skipped;
    Piece next;
};

// What skip_lines stops before, each after a first line "a" and the lines it passes.
TEST_F(TextFileTest, SkipLinesStopsWhereTheLineByLineRuleMustDecide) {
    const std::string l348 = Pattern(348), l349 = Pattern(349);
    const SkipCase cases[] = {
        {"EmptyLine", "a\nb\r\nc\n\nd\n", 2, {"", false, false}},
        {"EmptyCrLfLine", "a\nb\n\r\nd\n", 1, {"", false, false}},
        {"LongestWholeLine", "a\n" + l348 + "\r\n" + l349 + "\nz\n", 1, {l349, false, false}},
        {"EndOfText", "a\nb\nc\x1a\nd\n", 1, {"c", true, false}},
        {"LoneCr", "a\nb\rc\nd\re", 1, {"d\re", true, false}},
        {"LastLineWithoutLf", "a\nb\nc", 1, {"c", true, false}},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("log", c.bytes);
        CTextInStream in;
        in.open("log");
        EXPECT_EQ(ReadPiece(in, kLineBuffer), (Piece{"a", false, false}));
        EXPECT_EQ(in.skip_lines(kLineBuffer), c.skipped);
        EXPECT_EQ(ReadPiece(in, kLineBuffer), c.next);
    }
}

// A log of a few read blocks mixing what the rules treat apart: runs of one-character lines,
// lines around one and two pieces' length, empty lines, CR LF and LF, lone CRs, line ends
// placed on a block boundary, and sometimes a 0x1A.
std::string RandomLog(std::mt19937& rng) {
    const auto pick = [&rng](unsigned n) { return static_cast<std::size_t>(rng() % n); };
    std::string out;
    const std::size_t size = 2 * kBlock + pick(2 * kBlock);
    const std::size_t oneCharRuns = 1 + pick(60); // how often a line is one character
    while (out.size() < size) {
        const std::size_t toBoundary = kBlock - out.size() % kBlock;
        const bool crLf = pick(3) != 0;
        if (toBoundary < 400 && pick(4) == 0) {
            // The line's end, or its CR, as the block's last byte or next to it.
            const std::size_t at = toBoundary - 1 - pick(3) + (crLf ? 0 : 1);
            out += Pattern(at < toBoundary ? at : 1);
        } else {
            switch (pick(40)) {
            case 0: // an empty line
                break;
            case 1:
                out += Pattern(347 + pick(6));
                break;
            case 2:
                out += Pattern(697 + pick(3));
                break;
            case 3:
                out += Pattern(pick(4)) + '\r' + Pattern(pick(4));
                break;
            case 4: // across a 64-byte step of the scan
                out += Pattern(60 + pick(10));
                break;
            default:
                out += pick(oneCharRuns) ? "c" : Pattern(1 + pick(90));
            }
        }
        out += crLf ? "\r\n" : "\n";
    }
    if (pick(3) == 0)
        out.insert(pick(out.size()), 1, '\x1a');
    return out;
}

// Reading with skip_lines wherever it may be called against reading line by line: every
// line passed is one the plain reader gets whole and non-empty, short of the end, and what
// both read afterwards is the same, flags and all. The program's buffer, the smallest one the
// 64-byte scan serves and one it does not.
TEST_F(TextFileTest, SkipLinesPassesOnlyWhatGetlineWouldReadAndDrop) {
    for (const int count : {kLineBuffer, 65, 10}) {
        std::size_t skipped = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << "count " << count << ", seed " << seed);
            std::mt19937 rng(seed);
            WriteFile("log", RandomLog(rng));
            CTextInStream plain, skipping;
            plain.open("log");
            skipping.open("log");
            for (std::size_t read = 0;; ++read) {
                if (rng() % 4 != 0) {
                    const std::size_t n = skipping.skip_lines(count);
                    skipped += n;
                    for (std::size_t i = 0; i < n; ++i) {
                        const Piece p = ReadPiece(plain, count);
                        ASSERT_FALSE(p.text.empty() || p.eof || p.fail) << "read " << read;
                    }
                }
                const Piece want = ReadPiece(plain, count);
                ASSERT_EQ(ReadPiece(skipping, count), want) << "read " << read;
                if (want.eof) {
                    ASSERT_EQ(ReadPiece(skipping, count), ReadPiece(plain, count));
                    break;
                }
            }
        }
        EXPECT_GT(skipped, 0u) << "count " << count;
    }
}

TEST_F(TextFileTest, ReadErrorFailsWithoutEofAndIsReportedOnce) {
    // Reading this process's memory at address 0 fails with EIO.
    ASSERT_EQ(symlink("/proc/self/mem", "log"), 0);
    CTextInStream in;
    in.open("log");
    if (!in.is_open())
        GTEST_SKIP() << "cannot open /proc/self/mem here";
    char buf[kLineBuffer] = "junk";
    in.getline(buf, kLineBuffer);
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(in.fail());
    EXPECT_FALSE(in.eof());
    in.getline(buf, kLineBuffer);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(m_diag, std::vector<std::string>{Diag("log", "read", std::strerror(EIO))});
}

TEST_F(TextFileTest, DefaultSinkWritesOneLineToStderr) {
    SetTextFileDiagnosticSink(nullptr);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int capture = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(capture, 0);
    dup2(capture, STDERR_FILENO);
    {
        CTextInStream in;
        in.open("missing");
    }
    dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(capture);
    EXPECT_EQ(ReadFile("stderr.txt"),
              Diag("missing", "open for reading", std::strerror(ENOENT)) + "\n");
    EXPECT_TRUE(m_diag.empty());
}

} // namespace
