// The log deleted or replaced under the running program, through the real widgets: writing
// goes on into what the program holds or starts a new log, and a replay shows what it opened.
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
    // The record goes to the file the program holds open, which no longer has a name.
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_FALSE(fs::exists(kLog));
    EXPECT_TRUE(said.lines.empty());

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
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(LogFile(), Record("Null", "Add DSA Local", "Adding Local") +
                             Record("Adding Local", "Succeeded", "Nominal"));

    fs::remove(kLog);
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(said.lines.back(), missing[0]);
    Click(IDC_QUIT_VIEW);
    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(LogFile(), Record("Null", "Add DSA Local", "Adding Local"));
    EXPECT_EQ(said.lines.size(), 2u);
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

} // namespace
