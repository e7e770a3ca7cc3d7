// The log's streams on any platform: what is written, what is read back, and what skip_lines
// passes over. Built for both backends; test_textfile_posix.cpp adds what only POSIX can show.
#include "TestHooks.h"
#include "TextFileTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace yox::test::textfile;
using yox::drive::ReadFile;
using yox::drive::WriteFile;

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
    {
        CTextOutStream out;
        out.open("log", c.mode);
        ASSERT_TRUE(out.is_open());
        EXPECT_FALSE(out.fail());
        out << "a\nb" << std::string_view("\rc\r\n\n");
        EXPECT_EQ(ReadFile("log"), c.kept) << "written before flush";
        out.flush();
        EXPECT_EQ(ReadFile("log"), c.kept + flushed);
        out << "z\n"; // left for the destructor to write out
    }
    EXPECT_EQ(ReadFile("log"), c.kept + flushed + "z\r\n");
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
    const std::string l17 = Pattern(17);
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
        // Runs long enough for the vector scan, each byte of a step tried as the CR LF's.
        {"LongRunsCrLfAndLoneCr",
         l17 + "\r\n" + l17 + "\r" + l17 + "\r\r\n" + Pattern(40) + "\r\r" + l17 + "\n",
         {{l17, false, false},
          {l17 + "\r" + l17 + "\r", false, false},
          {Pattern(40) + "\r\r" + l17, false, false},
          kEnd}},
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

// What skip_lines stops before, each after a first line "a" and the pieces it passes.
TEST_F(TextFileTest, SkipLinesStopsWhereTheLineByLineRuleMustDecide) {
    const std::string l348 = Pattern(348), l349 = Pattern(349), l351 = Pattern(351);
    const SkipCase cases[] = {
        {"EmptyLine", "a\nb\r\nc\n\nd\n", 2, {"", false, false}},
        {"EmptyCrLfLine", "a\nb\n\r\nd\n", 1, {"", false, false}},
        // A line of the limit's length leaves an empty piece behind it.
        {"PieceOfTheLimitThenNothing",
         "a\n" + l348 + "\r\n" + l349 + "\nz\n",
         2,
         {"", false, false}},
        {"LineInPieces", "a\n" + l351 + "\r\n\n", 2, {"", false, false}},
        {"EndOfText", "a\nb\nc\x1a\nd\n", 1, {"c", true, false}},
        {"LoneCr", "a\nb\rc\nd\re", 1, {"d\re", true, false}},
        {"CrCrLf", "a\nb\r\r\nc\r\r", 1, {"c\r\r", true, false}},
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

// Each variant of the scan this processor can run: plain arithmetic, the popcount instruction,
// that and 32-byte compares.
std::vector<int> ScanVariants() {
    std::vector<int> variants;
    for (int level = 0; level <= 2 && UseTextFileScan(level) == level; ++level)
        variants.push_back(level);
    UseTextFileScan(2);
    return variants;
}

class ScanVariant {
public:
    explicit ScanVariant(int level) { UseTextFileScan(level); }
    ~ScanVariant() { UseTextFileScan(2); }
    ScanVariant(const ScanVariant&) = delete;
    ScanVariant& operator=(const ScanVariant&) = delete;
};

// Each shape of log that the program may be shown, in a read block of it: skip_lines passes
// all of its pieces but those at the block's end, which only the next block decides.
TEST_F(TextFileTest, SkipLinesPassesEveryShapeOfLineInItsBlock) {
    struct Shape {
        const char* name;
        std::string line; // repeated over two blocks
        std::size_t pieceBytes;
    };
    const Shape shapes[] = {
        {"OneCharacterLines", "c\r\n", 3},
        {"EightyByteLines", Pattern(78) + "\r\n", 80},
        {"LongestWholeLines", Pattern(347) + "\r\n", 349},
        {"LinesOneShortOfTheLimit", Pattern(348) + "\r\n", 350},
        {"LinesInTwoPieces", Pattern(350) + "\r\n", 176},
        {"LinesInTwoPiecesLfOnly", Pattern(352) + "\n", 177},
        {"LinesEndedByALoneCr", Pattern(79) + "\r", kMaxLine},
        {"CrCrLfLines", "c\r\r\n", 4},
        {"LoneCrLines", "c\r", kMaxLine},
    };
    for (const int variant : ScanVariants()) {
        const ScanVariant scan(variant);
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(::testing::Message() << shape.name << ", scan " << variant);
            std::string bytes;
            while (bytes.size() < 2 * kBlock)
                bytes += shape.line;
            WriteFile("log", bytes);
            CTextInStream in;
            in.open("log");
            EXPECT_FALSE(ReadPiece(in, kLineBuffer).text.empty());
            EXPECT_GE(in.skip_lines(kLineBuffer), kBlock / shape.pieceBytes - 3);
            EXPECT_FALSE(in.eof() || in.fail());
        }
    }
}

// A log of a few read blocks mixing what the rules treat apart: runs of one-character lines,
// lines around one and two pieces' length, empty lines, CR LF, LF, CR CR LF and lone CRs (in a
// line and ending it, so that lines run on in pieces), line ends placed on a block boundary,
// and sometimes a 0x1A. Some logs are mostly lines of 340-360 characters, which start at every
// offset of the scan's steps and the blocks and come whole or in pieces at the program's bound.
std::string RandomLog(std::mt19937& rng) {
    const auto pick = [&rng](unsigned n) { return static_cast<std::size_t>(rng() % n); };
    std::string out;
    const std::size_t size = 2 * kBlock + pick(2 * kBlock);
    const std::size_t oneCharRuns = 1 + pick(60); // how often a line is one character
    const bool aroundTheBound = pick(3) == 0;
    while (out.size() < size) {
        const std::size_t toBoundary = kBlock - out.size() % kBlock;
        const char* const ends[] = {"\r\n", "\r\n", "\n", "\r\r\n", "\r"};
        const std::string end = ends[pick(aroundTheBound ? 5 : 3)];
        if (toBoundary < 400 && pick(4) == 0) {
            // The line's end, or its CR, as the block's last byte or next to it.
            const std::size_t at = toBoundary - 1 - pick(3) + (end == "\n" ? 1 : 0);
            out += Pattern(at < toBoundary ? at : 1);
        } else if (aroundTheBound && pick(8) != 0) {
            out += Pattern(340 + pick(21));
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
            case 5: // lone CRs for more than a piece
                for (std::size_t i = 0, n = 100 + pick(300); i < n; ++i)
                    out += "c\r";
                break;
            default:
                out += pick(oneCharRuns) ? "c" : Pattern(1 + pick(90));
            }
        }
        out += end;
    }
    if (pick(3) == 0)
        out.insert(pick(out.size()), 1, '\x1a');
    return out;
}

// Logs of one length of line around the reader's bound, with one ending, behind a first line of
// 0 or 1 characters: over their two blocks the lines start at every offset of the scan's
// 64-byte steps and cross the block boundary at different places.
std::vector<std::string> LogsAroundTheBound() {
    std::vector<std::string> logs;
    for (const std::size_t length : {340u, 347u, 348u, 349u, 350u, 351u, 352u, 360u})
        for (const char* end : {"\r\n", "\n", "\r", "\r\r\n"})
            for (const std::size_t shift : {0u, 1u}) {
                std::string log = Pattern(shift) + "\n";
                while (log.size() < 2 * kBlock + 1000)
                    log += Pattern(length, log.size()) + end;
                logs.push_back(log);
            }
    return logs;
}

// Reads `log` with a plain reader and with one that calls skip_lines before most reads.
void DiffSkippingAgainstPlain(const std::string& log, int count, std::mt19937& rng,
                              std::size_t* skipped) {
    WriteFile("log", log);
    CTextInStream plain, skipping;
    plain.open("log");
    skipping.open("log");
    for (std::size_t read = 0;; ++read) {
        if (rng() % 4 != 0) {
            const std::size_t n = skipping.skip_lines(count);
            *skipped += n;
            for (std::size_t i = 0; i < n; ++i) {
                const Piece p = ReadPiece(plain, count);
                ASSERT_FALSE(p.text.empty() || p.eof || p.fail) << "read " << read;
            }
        }
        const Piece want = ReadPiece(plain, count);
        ASSERT_EQ(ReadPiece(skipping, count), want) << "read " << read;
        if (want.eof) {
            ASSERT_EQ(ReadPiece(skipping, count), ReadPiece(plain, count));
            return;
        }
    }
}

// Reading with skip_lines wherever it may be called against reading line by line: every
// line passed is one the plain reader gets whole and non-empty, short of the end, and what
// both read afterwards is the same, flags and all. The program's buffer, the smallest one the
// 64-byte scan serves, one short of it and one far below; with each variant of the scan.
TEST_F(TextFileTest, SkipLinesPassesOnlyWhatGetlineWouldReadAndDrop) {
    const std::vector<std::string> aroundTheBound = LogsAroundTheBound();
    for (const int variant : ScanVariants()) {
        const ScanVariant scan(variant);
        for (const int count : {kLineBuffer, 65, 64, 10}) {
            std::size_t skipped = 0;
            for (unsigned seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE(::testing::Message()
                             << "count " << count << ", seed " << seed << ", scan " << variant);
                std::mt19937 rng(seed);
                DiffSkippingAgainstPlain(RandomLog(rng), count, rng, &skipped);
            }
            std::mt19937 rng(static_cast<unsigned>(count));
            for (std::size_t i = 0; i < aroundTheBound.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << "count " << count << ", log around the bound "
                                                  << i << ", scan " << variant);
                DiffSkippingAgainstPlain(aroundTheBound[i], count, rng, &skipped);
            }
            EXPECT_GT(skipped, 0u) << "count " << count;
        }
    }
}

} // namespace
