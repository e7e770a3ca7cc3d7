// The log's streams where only POSIX can show it: file modes, a file size limit that makes
// writes fail part-way, opens of what is not a regular file or not permitted, a failing read,
// and the default diagnostics on standard error, each with strerror's reasons.
#include "TextFileTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace yox::test::textfile;
using yox::drive::ReadFile;
using yox::drive::WriteFile;

std::string Diag(const std::string& name, const std::string& operation, const std::string& reason) {
    return std::string(program_invocation_short_name) + ": " + name + ": cannot " + operation +
           ": " + reason;
}

// --- writer ----------------------------------------------------------------------------------

// A log the program creates is readable by everyone and writable by its owner, whatever the
// umask of the session that starts it.
TEST_F(TextFileTest, NewLogIsCreatedReadableByAll) {
    for (const TextOpenMode mode : {TextOpenMode::Append, TextOpenMode::Truncate}) {
        fs::remove("log");
        const mode_t oldMask = umask(0);
        CTextOutStream out;
        out.open("log", mode);
        umask(oldMask);
        ASSERT_TRUE(out.is_open());
        struct stat st;
        ASSERT_EQ(stat("log", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
    EXPECT_TRUE(m_diag.empty());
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
