// The log deleted or replaced under the running program, through the real widgets: writing
// goes on in the file of that name, a new log where there is none, and a replay shows what it
// opened.
#include "FaultSupport.h"

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using Faults = SimFixture;

TEST_F(Faults, LogDeletedWhileRunningAndBeforeShowLog) {
    Diagnostics said;
    Launch();
    Click(IDC_ADD_LOCAL);
    fs::remove(kLog);
    // The record starts a new log by that name, and that is said once.
    Click(IDC_SUCCEEDED);
    Click(IDC_CHANGE_LOCAL);
    EXPECT_EQ(SelectedRow(), "Changing Local");
    EXPECT_EQ(LogFile(), Record("Adding Local", "Succeeded", "Nominal") +
                             Record("Nominal", "Change DSC Local", "Changing Local"));
    EXPECT_EQ(said.lines, std::vector<std::string>{SaidOfLog(kRemovedSaid)});
    said.lines.clear();

    fs::remove(kLog);
    Click(IDC_SHOW_LOG);
    const std::vector<std::string> missing{Said("open for reading", std::strerror(ENOENT))};
    EXPECT_EQ(said.lines, missing);
    EXPECT_TRUE(InViewingMode());
    Click(IDC_NEXT_TRANS);
    EXPECT_TRUE(InViewingMode());
    EXPECT_EQ(LogView(), "");
    Click(IDC_QUIT_VIEW);
    EXPECT_EQ(LogFile(), "") << "leaving the view starts a new log";
    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(LogFile(), Record("Null", "Add DSA Local", "Adding Local"));
    EXPECT_EQ(said.lines, missing);
    EXPECT_EQ(LogView(), "");
}

TEST_F(Faults, LogDeletedOrReplacedWhileViewingReplaysWhatWasOpened) {
    const std::string r1 = Record("Null", "Add DSA Local", "Adding Local");
    const std::string r2 = Record("Adding Local", "Succeeded", "Nominal");
    const std::string v1 = "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n";
    const std::string v2 = "Former State: Adding Local\nEvent: Succeeded\nNew State: Nominal\n";
    const std::string other = Record("Nominal", "Ended", "Null") + Record("", "X", "Y");
    Diagnostics said;
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        WriteFile(kLog, "");
        Launch();
        Click(IDC_ADD_LOCAL);
        Click(IDC_SUCCEEDED);
        Click(IDC_SHOW_LOG);
        if (replaced) {
            WriteFile("other", other);
            fs::rename("other", kLog);
        } else {
            fs::remove(kLog);
        }
        EXPECT_EQ(LogView(), "Former State: \nEvent: Simulation launched\nNew State: Null\n");
        Click(IDC_NEXT_TRANS);
        EXPECT_EQ(LogView(), v1);
        Click(IDC_NEXT_TRANS);
        EXPECT_EQ(LogView(), v2);
        Click(IDC_NEXT_TRANS);
        EXPECT_FALSE(InViewingMode());
        Click(IDC_ADD_REMOTE);
        EXPECT_EQ(LogFile(),
                  (replaced ? other : "") + Record("Null", "Add DSA Remote", "Adding Remote"));
        m_dlg.reset();
    }
    EXPECT_TRUE(said.lines.empty());
}

// Started as a user starts it: an editor saves the log by renaming a new file over it, or the
// user deletes it. Every later record goes to the file of that name, and that is said once.
TEST(FaultsProcess, LogReplacedOrRemovedUnderTheProgramKeepsEveryLaterRecord) {
    const std::string other = Record("Nominal", "Ended", "Null");
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        TempWorkDir dir;
        const fs::path log = dir.path() / kLog, err = dir.path() / "stderr.txt";
        ChildProcess child(DriverIn(dir.path(), err));
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
        ASSERT_TRUE(Do(child, "click 1000"));
        if (replaced) {
            WriteFile(dir.path() / "saved.tmp", other);
            fs::rename(dir.path() / "saved.tmp", log);
        } else {
            fs::remove(log);
        }
        ASSERT_TRUE(Do(child, "click 1004"));
        ASSERT_TRUE(Do(child, "click 1002"));
        EXPECT_TRUE(ExitsCleanly(child));
        EXPECT_EQ(ReadFile(log), (replaced ? other : "") +
                                     Record("Adding Local", "Succeeded", "Nominal") +
                                     Record("Nominal", "Change DSC Local", "Changing Local"));
        EXPECT_EQ(ReadFile(err), (replaced ? kDriverReplaced : kDriverRemoved) + "\n");
    }
}

} // namespace
