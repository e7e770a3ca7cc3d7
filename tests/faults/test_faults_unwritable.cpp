// The log cannot be opened or written (a directory, a device, a working directory that is
// gone), through the real widgets: the window keeps working, nothing of the failure shows in it,
// each failure is said once on standard error, and the next record once the fault is gone
// writes the log again.
#include "FaultSupport.h"

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using Faults = SimFixture;

struct WriterFault {
    const char* name;
    void (*make)();
    void (*clear)();         // nullptr when it cannot be undone in place
    const char* openReason;  // why every open of the log for writing fails; nullptr: it opens
    const char* writeReason; // why a write fails, when the open succeeds
    const char* readReason;  // why Show Log cannot open the log
};

void PrintTo(const WriterFault& f, std::ostream* os) {
    *os << f.name;
}

class WriterFaults : public SimFixture, public ::testing::WithParamInterface<WriterFault> {};

// From launch through events, a forced state, Show Log, Quit, Restart and on: the window does
// what it always does, nothing of the failure shows in it, and each failed open is said once,
// as is the first failed write (later records try the open or the write again, and say only
// that writing works again once it does).
TEST_P(WriterFaults, SimulationGoesOnAndEachFailureIsSaidOnce) {
    const WriterFault& f = GetParam();
    Diagnostics said;
    std::vector<std::string> expected;
    auto writerOpened = [&](const char* operation) {
        if (f.openReason)
            expected.push_back(Said(operation, f.openReason));
    };
    auto recordWritten = [&] {
        if (!f.openReason)
            expected.push_back(Said("write", f.writeReason));
    };
    f.make();
    const std::string kind = FileKind(kLog);

    Launch();
    writerOpened("open for appending");
    recordWritten();
    EXPECT_EQ(said.lines, expected);
    EXPECT_EQ(SelectedRow(), "Null");
    EXPECT_EQ(EnabledEventButtons(), "11000000");

    struct Step {
        int button; // 0: force the row
        const char* row;
        const char* enabled;
    };
    for (const Step& s :
         {Step{IDC_ADD_LOCAL, "Adding Local", "00001110"},
          Step{IDC_SUCCEEDED, "Nominal", "00110010"}, Step{0, "Deleting", "00001010"},
          Step{IDC_SUCCEEDED, "Deleted", "00001001"}, Step{IDC_ENDED, "Null", "11000000"}}) {
        s.button ? Click(s.button) : ClickRow(s.row);
        EXPECT_EQ(SelectedRow(), s.row);
        EXPECT_EQ(EnabledEventButtons(), s.enabled);
        EXPECT_EQ(LogView(), "");
    }
    EXPECT_EQ(said.lines, expected) << "a failed writer says nothing more";

    Click(IDC_SHOW_LOG);
    expected.push_back(Said("open for reading", f.readReason));
    EXPECT_TRUE(InViewingMode());
    for (int i = 0; i < 2; ++i) {
        Click(IDC_NEXT_TRANS);
        EXPECT_TRUE(InViewingMode()) << "an unreadable log never reaches its end";
        EXPECT_EQ(LogView(), "");
    }
    EXPECT_EQ(said.lines, expected);

    Click(IDC_QUIT_VIEW);
    writerOpened("open for appending");
    EXPECT_FALSE(InViewingMode());
    Click(IDC_ADD_REMOTE);
    recordWritten();
    EXPECT_EQ(SelectedRow(), "Adding Remote");
    EXPECT_EQ(said.lines, expected);

    Click(IDC_RESTART);
    writerOpened("open truncating");
    recordWritten();
    EXPECT_EQ(SelectedRow(), "Null");
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(said.lines, expected);
    EXPECT_EQ(LogView(), "");
    EXPECT_TRUE(NoWindowShows(*m_dlg));
    EXPECT_EQ(FileKind(kLog), kind) << "the fault is left as it was";

    if (f.clear) {
        // Once the fault is gone, the next record opens the log after all, in the mode of the
        // last open (Restart's, which empties it), and that is said once.
        f.clear();
        Click(IDC_SUCCEEDED);
        expected.push_back(SaidOfLog("written again"));
        EXPECT_EQ(LogFile(), Record("Adding Local", "Succeeded", "Nominal"));
        Click(IDC_RESTART);
        Click(IDC_ADD_REMOTE);
        EXPECT_EQ(LogFile(), Record("Nominal", "Restart", "Null") +
                                 Record("Null", "Add DSA Remote", "Adding Remote"));
        EXPECT_EQ(said.lines, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriterFaults,
    ::testing::Values(
        WriterFault{"LogIsADirectory", [] { fs::create_directory(kLog); }, [] { fs::remove(kLog); },
                    "Is a directory", nullptr, "Is a directory"},
        // Only a regular file is a log: a device or a FIFO could hang a write.
        WriterFault{"LogIsASymlinkToDevFull", [] { fs::create_symlink("/dev/full", kLog); },
                    [] { fs::remove(kLog); }, "Not a regular file", nullptr, "Not a regular file"},
        // A link to nothing is not followed to make a file there, and is said as what it is.
        WriterFault{"LogIsADanglingSymlink", [] { fs::create_symlink("missing", kLog); },
                    [] { fs::remove(kLog); }, "Symbolic link to a file that does not exist",
                    nullptr, "Symbolic link to a file that does not exist"},
        // Root may write anywhere, but not in a directory that no longer exists.
        WriterFault{"WorkingDirectoryRemoved", [] { fs::remove(fs::current_path()); }, nullptr,
                    std::strerror(ENOENT), nullptr, std::strerror(ENOENT)}),
    [](const auto& info) { return std::string(info.param.name); });

// Started as a user starts it, with the log's name taken by a directory, which is then removed:
// the next record creates the log, and that writing works again is said.
TEST(FaultsProcess, LogThatCouldNotBeOpenedAtTheStartIsOpenedOnceItCanBe) {
    TempWorkDir dir;
    const fs::path log = dir.path() / kLog, err = dir.path() / "stderr.txt";
    fs::create_directory(log);
    ChildProcess child(DriverIn(dir.path(), err));
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    ASSERT_TRUE(Do(child, "click 1000"));
    fs::remove(log);
    ASSERT_TRUE(Do(child, "click 1004"));
    ASSERT_TRUE(Do(child, "click 1002"));
    EXPECT_TRUE(ExitsCleanly(child));
    EXPECT_EQ(ReadFile(log), Record("Adding Local", "Succeeded", "Nominal") +
                                 Record("Nominal", "Change DSC Local", "Changing Local"));
    EXPECT_EQ(ReadFile(err),
              DriverSaid("open for appending", std::strerror(EISDIR)) + kWrittenAgain);
}

} // namespace
