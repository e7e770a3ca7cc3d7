// The log streams on the platform's file calls: the same bytes and reader rules as the other
// build, and its failures said on the debugger output.
#include "TestHooks.h"
#include "TextFile.h"
#include "WinSupport.h"

#include <string>
#include <vector>

namespace {

constexpr int kLineBuffer = 350; // what the program passes

// Each test gets its own TempWorkDir and collects the diagnostics in m_diag, so it can count the
// lines a failure gives or check that there were none.
class Streams : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture by pointer, so TearDown has to unset it before m_diag is
        // destroyed.
        SetTextFileDiagnosticSink([this](std::string_view line) { m_diag.emplace_back(line); });
    }
    void TearDown() override { SetTextFileDiagnosticSink(nullptr); }

    // Every line the reader gives until end of file, with the flags of the last read.
    std::vector<std::string> ReadAll(const std::string& bytes) {
        WriteBytes("YOXLog.txt", bytes);
        CTextInStream in;
        in.open("YOXLog.txt");
        EXPECT_TRUE(in.is_open());
        std::vector<std::string> lines;
        char buffer[kLineBuffer];
        // The bound ends the loop even if the reader never reports end of file, so such a fault
        // shows as a wrong list rather than a hang.
        for (int guard = 0; guard < 10000; ++guard) {
            in.getline(buffer, sizeof buffer);
            // Both flags together mean the read gave no line, so the buffer is not kept. End of
            // file alone can come with a last line that has no line end; that one is stored before
            // the loop stops.
            if (in.fail() && in.eof())
                break;
            lines.emplace_back(buffer);
            if (in.eof())
                break;
        }
        return lines;
    }

    TempWorkDir m_dir;
    std::vector<std::string> m_diag;
};

TEST_F(Streams, WriterStoresLfAsCrLfAppendingOrTruncating) {
    WriteBytes("YOXLog.txt", "old\r\n");
    {
        CTextOutStream out;
        out.open("YOXLog.txt", TextOpenMode::Append);
        ASSERT_TRUE(out.is_open());
        // Each LF gains a CR even where one already stands before it, so "a\r\n" is stored as
        // "a\r\r\n".
        out << "Former State: \nEvent: a\r\n";
        out.flush();
        // Flushed means in the file now, not at close.
        EXPECT_EQ(ReadBytes("YOXLog.txt"), "old\r\nFormer State: \r\nEvent: a\r\r\n");
    }
    CTextOutStream out;
    out.open("YOXLog.txt", TextOpenMode::Truncate);
    ASSERT_TRUE(out.is_open());
    // The old bytes are gone as soon as the file is open, before anything is written.
    EXPECT_EQ(ReadBytes("YOXLog.txt"), "");
    out << "x\n";
    out.close();
    EXPECT_FALSE(out.fail());
    EXPECT_EQ(ReadBytes("YOXLog.txt"), "x\r\n");
    EXPECT_TRUE(m_diag.empty());
}

TEST_F(Streams, ReaderFoldsCrLfSplitsLongLinesAndStopsAt1A) {
    // 349 characters and the terminating null fill the 350-byte buffer. A line of exactly 349
    // therefore leaves its line end for the next read, which gives an empty line, while a line of
    // 350 gives 349 characters and then the last one.
    const std::string l349(349, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The literal with \x1a is split in two because the hex escape would otherwise take the
    // following c as one more digit.
    const Case cases[] = {
        {"crlf and lone cr", "a\r\nb\rc\n\r\n", {"a", "b\rc", ""}},
        {"no final line end", "a\r\nlast", {"a", "last"}},
        {"349 then its lf alone", l349 + "\r\nz\r\n", {l349, "", "z"}},
        {"350 in two pieces", l349 + "b\r\n", {l349, "b"}},
        {"end of text byte",
         "a\r\nb\x1a"
         "c\r\n",
         {"a", "b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.name;
}

TEST_F(Streams, CrLfSplitAcrossReadBlocksFoldsAll) {
    // The CR ends one block of the reader and its LF begins the next.
    const std::string first(kTextFileBufferSize - 1, 'x');
    std::vector<std::string> expected;
    // The long line comes back in pieces of 349 and a remainder: 1000 characters would give 349,
    // 349 and 302. Were the remainder zero, the empty string pushed below would stand for the line
    // end left alone after a full piece.
    for (size_t i = 0; i < first.size() / 349; ++i)
        expected.push_back(std::string(349, 'x'));
    expected.push_back(std::string(first.size() % 349, 'x'));
    expected.push_back("y");
    EXPECT_EQ(ReadAll(first + "\r\ny\r\n"), expected);
}

TEST_F(Streams, FailuresSetTheFlagAndSayOneLineEach) {
    struct Case {
        const char* name;
        void (*prepare)();
        const char* reason; // the end of the diagnostic
    };
    // A null reason leaves the end of that case's message unchecked.
    const Case cases[] = {
        {"read-only",
         [] {
             WriteBytes("YOXLog.txt", "keep\r\n");
             ::SetFileAttributesA("YOXLog.txt", FILE_ATTRIBUTE_READONLY);
         },
         nullptr},
        {"directory", [] { ::CreateDirectoryA("YOXLog.txt", nullptr); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        // A new directory for each case lets both use the same name, once as a file and once as a
        // directory.
        TempWorkDir dir;
        m_diag.clear();
        c.prepare();
        CTextOutStream out;
        out.open("YOXLog.txt", TextOpenMode::Append);
        EXPECT_FALSE(out.is_open()) << c.name;
        EXPECT_TRUE(out.fail()) << c.name;
        // Writing and flushing after the failed open must add no second diagnostic; the count of
        // one below covers all three calls.
        out << "lost\n";
        out.flush();
        ASSERT_EQ(m_diag.size(), 1u) << c.name;
        EXPECT_NE(m_diag[0].find("YOXLog.txt: cannot open for appending: "), std::string::npos)
            << m_diag[0];
        if (c.reason) {
            EXPECT_NE(m_diag[0].find(c.reason), std::string::npos) << m_diag[0];
        }
        if (std::string(c.name) == "read-only") {
            EXPECT_EQ(ReadBytes("YOXLog.txt"), "keep\r\n");
        }
    }
    // A missing file for the reader, and the reader's own refusal of a directory.
    m_diag.clear();
    CTextInStream in;
    in.open("missing.txt");
    EXPECT_TRUE(in.fail());
    ::CreateDirectoryA("dir", nullptr);
    CTextInStream dir;
    dir.open("dir");
    EXPECT_TRUE(dir.fail());
    // One line for the missing file and one for the directory, in that order.
    ASSERT_EQ(m_diag.size(), 2u);
    EXPECT_NE(m_diag[1].find("dir: cannot open for reading: Is a directory"), std::string::npos)
        << m_diag[1];
}

TEST_F(Streams, TwoWritersOnOneFileKeepEveryRecordWhole) {
    CTextOutStream a, b;
    a.open("YOXLog.txt", TextOpenMode::Append);
    b.open("YOXLog.txt", TextOpenMode::Append);
    // Flushing after each record fixes the order in the file. Each stream must write at the
    // current end, which the other has moved since its own last write, or records would be
    // overwritten.
    for (int i = 0; i < 50; ++i) {
        a << "a\nb\n\n";
        a.flush();
        b << "c\nd\n\n";
        b.flush();
    }
    a.close();
    b.close();
    std::string expected;
    for (int i = 0; i < 50; ++i)
        expected += "a\r\nb\r\n\r\nc\r\nd\r\n\r\n";
    EXPECT_EQ(ReadBytes("YOXLog.txt"), expected);
}

TEST_F(Streams, DefaultSinkWritesOneLineToTheDebuggerOutput) {
    // Listen as a debug-output viewer does: the system copies each line into a shared buffer
    // once the viewer has said it is ready.
    const HANDLE ready = ::CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY");
    const HANDLE data = ::CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
    const HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                4096, "DBWIN_BUFFER");
    ASSERT_TRUE(ready && data && mapping);
    const auto* view =
        static_cast<const char*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4096));
    ASSERT_NE(view, nullptr);
    ::SetEvent(ready);

    // With no sink set, the diagnostic goes to the debugger output. This comes after the ready
    // event is set, since the system waits for that event before it fills the buffer.
    SetTextFileDiagnosticSink(nullptr);
    CTextInStream in;
    in.open("missing.txt");
    EXPECT_TRUE(in.fail());
    ASSERT_EQ(::WaitForSingleObject(data, 5000), WAIT_OBJECT_0);
    // The buffer starts with the writing process's id in a DWORD, and the null-terminated text
    // follows it.
    const std::string line(view + sizeof(DWORD));
    EXPECT_EQ(line.rfind("test_win_streams: missing.txt: cannot open for reading: ", 0), 0u)
        << line;
    EXPECT_EQ(line.back(), '\n');
    // The first line feed is also the last character, so the message is exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);

    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    ::CloseHandle(data);
    ::CloseHandle(ready);
}

} // namespace
