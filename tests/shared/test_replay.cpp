// Replaying the log one record per click, over files of every shape the reader must handle.
#include "SimFixture.h"

#include "TestHooks.h"
#include "TextFile.h"

#include <vector>

namespace {
using Replay = SimFixture;

const std::string kEnd = "<viewing ended>";

struct ReplayCase {
    const char* name;
    std::string file;
    std::vector<std::string> views; // after Show Log, then after each Next State Trans.
};

const std::string kRec1 = "Former State: \r\nEvent: Simulation launched\r\nNew State: Null\r\n\r\n";
const std::string kView1 = "Former State: \nEvent: Simulation launched\nNew State: Null\n";
const std::string kRec2 =
    "Former State: Null\r\nEvent: Add DSA Local\r\nNew State: Adding Local\r\n\r\n";
const std::string kView2 = "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n";

std::vector<ReplayCase> Cases() {
    const std::string a349(349, 'A');
    const std::string b350(350, 'B');
    return {
        {"one record", kRec1, {kView1, kEnd}},
        {"two records", kRec1 + kRec2, {kView1, kView2, kEnd}},
        // The read that returns the unterminated line also meets the end: never shown.
        {"last line without line end",
         "Former State: \r\nEvent: X\r\nNew State: Null",
         {"Former State: \nEvent: X\n", kEnd}},
        // Read whole, and the same click meets the end and leaves viewing.
        {"last record without empty line",
         kRec1 + "Former State: Null\r\nEvent: E\r\nNew State: Q\r\n",
         {kView1, kEnd}},
        // The second empty line is an empty record: nothing is refreshed, the view keeps
        // showing the record before.
        {"two empty lines", kRec1 + "\r\n" + kRec2, {kView1, kView1, kView2, kEnd}},
        {"line of 349 characters",
         a349 + "\r\nEvent: E\r\n\r\n",
         {a349 + "\n", "Event: E\n", kEnd}},
        {"line of 350 characters", b350 + "\r\n\r\n", {std::string(349, 'B') + "\nB\n", kEnd}},
        {"end-of-text byte", kRec1 + "\x1A" + kRec2, {kView1, kEnd}},
        {"lone CR is a character", "Former State: a\rb\r\n\r\n", {"Former State: a\rb\n", kEnd}},
        {"zero bytes", "", {"", kEnd}},
        {"LF without CR", "Former State: x\nEvent: y\n\n", {"Former State: x\nEvent: y\n", kEnd}},
    };
}

TEST_F(Replay, ShowsOneRecordPerClickForEveryFileShape) {
    for (const ReplayCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Launch();
        WriteFile("YOXLog.txt", c.file); // what the replay will read
        Click(IDC_SHOW_LOG);
        ASSERT_TRUE(InViewingMode());
        EXPECT_EQ(LogView(), c.views[0]);
        for (size_t i = 1; i < c.views.size(); ++i) {
            SCOPED_TRACE("click " + std::to_string(i));
            Click(IDC_NEXT_TRANS);
            if (c.views[i] == kEnd) {
                EXPECT_FALSE(InViewingMode());
                EXPECT_EQ(LogView(), "");
                EXPECT_EQ(SelectedRow(), "Null");
                EXPECT_EQ(EnabledEventButtons(), "11000000");
                EXPECT_TRUE(Enabled(IDC_SHOW_LOG));
                EXPECT_TRUE(Enabled(IDC_STATE_LIST));
                EXPECT_FALSE(Enabled(IDC_NEXT_TRANS));
                EXPECT_FALSE(Enabled(IDC_QUIT_VIEW));
            } else {
                EXPECT_TRUE(InViewingMode());
                EXPECT_EQ(LogView(), c.views[i]);
            }
        }
        // Leaving the replay wrote nothing.
        EXPECT_EQ(LogFile(), c.file);
        m_dlg.reset();
    }
}

TEST_F(Replay, ViewingShowsThisRunsRecordsAndDisablesTheSimulation) {
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(EnabledEventButtons(), "00000000");
    EXPECT_FALSE(Enabled(IDC_STATE_LIST));
    EXPECT_TRUE(Enabled(IDC_RESTART));
    EXPECT_TRUE(Enabled(IDCANCEL));
    EXPECT_EQ(SelectedRow(), "Adding Local"); // the state stays while viewing
    EXPECT_EQ(LogView(), kView1);
    Click(IDC_NEXT_TRANS);
    EXPECT_EQ(LogView(), kView2);
    Click(IDC_NEXT_TRANS);
    EXPECT_FALSE(InViewingMode());
    // The end of viewing wrote nothing; the next record starts from Null.
    Click(IDC_ADD_REMOTE);
    EXPECT_EQ(LogFile(), kRec1 + kRec2 + Record("Null", "Add DSA Remote", "Adding Remote"));
    // A second viewing starts again from the oldest record.
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(LogView(), kView1);
}

TEST_F(Replay, QuitEndsViewingAtOnceWithoutARecord) {
    Launch();
    Click(IDC_SHOW_LOG);
    Click(IDC_QUIT_VIEW);
    EXPECT_FALSE(InViewingMode());
    EXPECT_EQ(m_dlg->Event().str(), "Log file viewing exited");
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(LogFile(), kRec1 + kRec2);
}

TEST_F(Replay, AMissingFileKeepsViewingUntilQuit) {
    std::vector<std::string> said;
    SetTextFileDiagnosticSink([&](std::string_view line) { said.emplace_back(line); });
    Launch();
    std::filesystem::remove("YOXLog.txt");
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(LogView(), "");
    for (int i = 0; i < 3; ++i) {
        Click(IDC_NEXT_TRANS); // a failed reader never reaches the end
        EXPECT_TRUE(InViewingMode());
        EXPECT_EQ(LogView(), "");
    }
    ASSERT_EQ(said.size(), 1u);
    // The reason is the platform's own text (the stream suites check it on each).
    EXPECT_NE(said[0].find("YOXLog.txt: cannot open for reading: "), std::string::npos) << said[0];
    Click(IDC_QUIT_VIEW);
    EXPECT_FALSE(InViewingMode());
    EXPECT_TRUE(std::filesystem::exists("YOXLog.txt"));
    EXPECT_EQ(LogFile(), "");
    SetTextFileDiagnosticSink(nullptr);
}

TEST_F(Replay, AnUnwritableLogLosesRecordsButNothingElse) {
    std::vector<std::string> said;
    SetTextFileDiagnosticSink([&](std::string_view line) { said.emplace_back(line); });
    std::filesystem::create_directory("YOXLog.txt");
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_EQ(EnabledEventButtons(), "00110010");
    ASSERT_EQ(said.size(), 1u); // the failed open, said once
    EXPECT_NE(said[0].find("YOXLog.txt"), std::string::npos);
    Click(IDC_SHOW_LOG);
    EXPECT_TRUE(InViewingMode());
    Click(IDC_QUIT_VIEW);
    Click(IDC_RESTART);
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    EXPECT_TRUE(std::filesystem::is_directory("YOXLog.txt"));
    SetTextFileDiagnosticSink(nullptr);
}
} // namespace
