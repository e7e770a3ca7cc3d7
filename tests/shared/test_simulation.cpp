// The simulation as a user drives it: launch, events, forced states, restart and exit, with
// the log file's exact bytes.
#include "App.h"
#include "SimFixture.h"
#include "TestHooks.h"
#include "TextFile.h"

#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {
using Sim = SimFixture;

const std::string kLaunch = Record("", "Simulation launched", "Null");

TEST_F(Sim, LaunchFillsSortedListSelectsNullAndWritesTheLaunchRecord) {
    Launch();
    EXPECT_EQ(yox::drive::ListRows(*m_dlg, IDC_STATE_LIST),
              std::vector<std::string>(yox::flow::kListRows.begin(), yox::flow::kListRows.end()));
    EXPECT_EQ(SelectedRow(), "Null");
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    for (int id : {IDCANCEL, IDC_RESTART, IDC_SHOW_LOG, IDC_STATE_LIST})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {IDC_NEXT_TRANS, IDC_QUIT_VIEW})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(LogView(), "");
    EXPECT_EQ(LogFile(), kLaunch);
}

TEST_F(Sim, LaunchKeepsEarlierRecordsAndAppendsItsOwn) {
    const std::string earlier =
        Record("", "Simulation launched", "Null") + Record("Null", "Add DSA Local", "Adding Local");
    WriteFile("YOXLog.txt", earlier);
    Launch();
    EXPECT_EQ(LogFile(), earlier + kLaunch);
}

// Every cell of the transition table (tests/support/Flow.h), each a case of its own named after
// its state and event: a cell the state offers is fired by a click on its button, the others by
// calling the handler, which a click cannot reach.
using Handler = void (CFlowSimDlg::*)();
constexpr Handler kHandlers[] = {&CFlowSimDlg::OnAddDsaLocal,    &CFlowSimDlg::OnAddDsaRemote,
                                 &CFlowSimDlg::OnChangeDscLocal, &CFlowSimDlg::OnChangeDscRemote,
                                 &CFlowSimDlg::OnSucceeded,      &CFlowSimDlg::OnFailed,
                                 &CFlowSimDlg::OnErredDeleted,   &CFlowSimDlg::OnEnded};

struct Cell {
    int state;
    int event;
};

class TransitionTable : public SimFixture, public ::testing::WithParamInterface<Cell> {};

TEST_P(TransitionTable, Cell) {
    const auto [s, e] = GetParam();
    const auto at = [](int i) { return static_cast<size_t>(i); };
    const yox::flow::Move move = yox::flow::kMoves[s][e];
    const std::string from = yox::flow::kStateNames[at(s)];
    const std::string to = yox::flow::kStateNames[at(move.to)];
    const int button = kEventButtonIds[at(e)];
    Launch();
    ClickRow(from); // force the state, as a user would
    ASSERT_EQ(SelectedRow(), from);
    ASSERT_EQ(EnabledEventButtons(), yox::flow::EnableSet(s));
    EXPECT_EQ(Enabled(button), move.offered);

    const std::string before = LogFile();
    if (move.offered)
        Click(button);
    else
        (m_dlg.get()->*kHandlers[e])();

    EXPECT_EQ(LogFile(), before + Record(from, yox::flow::kEventTexts[at(e)], to));
    EXPECT_EQ(SelectedRow(), to);
    EXPECT_EQ(m_dlg->State().str(), to);
    EXPECT_EQ(EnabledEventButtons(), yox::flow::EnableSet(move.to));
    EXPECT_EQ(LogView(), "");
}

std::vector<Cell> EveryCell() {
    std::vector<Cell> cells;
    for (int s = 0; s < yox::flow::kStateCount; ++s)
        for (int e = 0; e < yox::flow::kEventCount; ++e)
            cells.push_back({s, e});
    return cells;
}

// "Null_AddDsaLocal": the state and the event, letters only.
std::string CellName(const ::testing::TestParamInfo<Cell>& info) {
    std::string name;
    const auto letters = [&](std::string_view text) {
        for (char c : text)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
    };
    letters(yox::flow::kStateNames[static_cast<size_t>(info.param.state)]);
    name += '_';
    letters(yox::flow::kEventTexts[static_cast<size_t>(info.param.event)]);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Flow, TransitionTable, ::testing::ValuesIn(EveryCell()), CellName);

TEST_F(Sim, ForcingAStateRecordsItAndClearsTheEvent) {
    Launch();
    ClickRow("Deleting");
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "State forced", "Deleting"));
    EXPECT_EQ(SelectedRow(), "Deleting");
    EXPECT_EQ(EnabledEventButtons(), "00001010");
    EXPECT_TRUE(m_dlg->Event().IsEmpty());

    // The row that is already current: a record from the state to itself.
    ClickRow("Deleting");
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "State forced", "Deleting") +
                             Record("Deleting", "State forced", "Deleting"));
}

#ifndef _WIN32 // a file-size limit is the POSIX way to make a write fail
// An entry makes its state current and shows it only once the move's record is written: a
// crash in between must never leave on screen a state the log never got. What the window shows
// at the moment of each write is seen through the streams' diagnostics, said from inside the
// write: a write beyond a file-size limit fails and says so, the next one that works says so.
TEST_F(Sim, TheWindowShowsANewStateOnlyAfterItsRecordIsWritten) {
    AfxInitProcess(); // as the program starts: a write beyond the limit fails, nothing more
    Launch();
    std::vector<std::string> shownAtWrite;
    SetTextFileDiagnosticSink([&](std::string_view) { shownAtWrite.push_back(SelectedRow()); });
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct Step {
        std::function<void()> act;
        const char* shownBefore;
        const char* shownAfter;
    };
    // A forced state is left out: the user's click has moved the selection before any record.
    const Step steps[] = {
        {[this] { Click(IDC_ADD_LOCAL); }, "Null", "Adding Local"},
        {[this] { Click(IDC_SUCCEEDED); }, "Adding Local", "Nominal"},
        {[this] { Click(IDC_ERRED_DELETED); }, "Nominal", "Deleting"},
        {[this] { Click(IDC_SUCCEEDED); }, "Deleting", "Deleted"},
    };
    bool limited = true; // every other write fails, and the one after it works again
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shownAfter);
        rlimit limit = saved;
        if (limited)
            limit.rlim_cur = static_cast<rlim_t>(LogFile().size());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        shownAtWrite.clear();
        step.act();
        EXPECT_EQ(shownAtWrite, std::vector<std::string>{step.shownBefore});
        EXPECT_EQ(SelectedRow(), step.shownAfter);
        limited = !limited;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    SetTextFileDiagnosticSink(nullptr);
}
#endif

TEST_F(Sim, SelectionChangeWithNothingSelectedDoesNothing) {
    Launch();
    dynamic_cast<CListBox&>(*m_dlg->GetDlgItem(IDC_STATE_LIST)).SetCurSel(-1);
    m_dlg->OnSelchangeStateList();
    EXPECT_EQ(LogFile(), kLaunch);
    EXPECT_EQ(m_dlg->State().str(), "Null");
    EXPECT_TRUE(m_dlg->Event().IsEmpty());
    EXPECT_EQ(EnabledEventButtons(), "11000000");
}

TEST_F(Sim, SelectionsMadeByTheProgramNeverForceAState) {
    Launch();
    // Each of these selects a row by a push; a push read back as a user's selection would add
    // "State forced" records.
    Click(IDC_ADD_REMOTE);
    Click(IDC_CHANGE_REMOTE);
    Click(IDC_SUCCEEDED);
    Click(IDC_ERRED_DELETED);
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Remote", "Adding Remote") +
                             Record("Adding Remote", "Change DSC Remote", "Adding Remote") +
                             Record("Adding Remote", "Succeeded", "Nominal") +
                             Record("Nominal", "Error/Delete", "Deleting"));
    EXPECT_EQ(EnabledEventButtons(), "00001010");
}

TEST_F(Sim, RestartEmptiesTheLogToOneRecordInEveryMode) {
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDC_RESTART);
    EXPECT_EQ(LogFile(), Record("Adding Local", "Restart", "Null"));
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    EXPECT_EQ(SelectedRow(), "Null");

    // During a replay: the reader is closed and the simulation is back.
    Click(IDC_ADD_REMOTE);
    Click(IDC_SHOW_LOG);
    ASSERT_TRUE(InViewingMode());
    Click(IDC_RESTART);
    EXPECT_EQ(LogFile(), Record("Adding Remote", "Restart", "Null"));
    EXPECT_FALSE(Enabled(IDC_NEXT_TRANS));
    EXPECT_FALSE(Enabled(IDC_QUIT_VIEW));
    EXPECT_TRUE(Enabled(IDC_SHOW_LOG));
    EXPECT_TRUE(Enabled(IDC_STATE_LIST));
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    EXPECT_EQ(LogView(), "");
    Click(IDC_ADD_LOCAL); // the writer works again
    EXPECT_EQ(LogFile(), Record("Adding Remote", "Restart", "Null") +
                             Record("Null", "Add DSA Local", "Adding Local"));
}

TEST_F(Sim, ExitClosesTheLogAndEndsTheDialog) {
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDCANCEL);
    EXPECT_TRUE(m_dlg->IsEnded());
    EXPECT_EQ(m_dlg->GetResult(), IDCANCEL);
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
    m_dlg.reset(); // the destructor finds nothing open and writes nothing more
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
}

TEST_F(Sim, ExitDuringAReplayLeavesTheFileAsItWas) {
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDC_SHOW_LOG);
    Click(IDCANCEL);
    EXPECT_TRUE(m_dlg->IsEnded());
    m_dlg.reset();
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
}

TEST_F(Sim, ScriptedSessionWritesExactlyTheseBytes) {
    Launch();
    Click(IDC_ADD_LOCAL);
    Click(IDC_FAILED);
    Click(IDC_ENDED);
    Click(IDC_ADD_REMOTE);
    Click(IDC_SUCCEEDED);
    Click(IDC_CHANGE_LOCAL);
    Click(IDC_CHANGE_LOCAL);
    Click(IDC_FAILED);
    ClickRow("Deleted");
    Click(IDC_SUCCEEDED);
    Click(IDC_ENDED);
    Click(IDC_SHOW_LOG);
    Click(IDC_QUIT_VIEW);
    Click(IDC_ADD_LOCAL);
    Click(IDC_ERRED_DELETED);
    Click(IDC_ERRED_DELETED);
    Click(IDCANCEL);
    m_dlg.reset();
    const std::string expected = "Former State: \r\n"
                                 "Event: Simulation launched\r\n"
                                 "New State: Null\r\n"
                                 "\r\n"
                                 "Former State: Null\r\n"
                                 "Event: Add DSA Local\r\n"
                                 "New State: Adding Local\r\n"
                                 "\r\n"
                                 "Former State: Adding Local\r\n"
                                 "Event: Failed\r\n"
                                 "New State: Add Failed\r\n"
                                 "\r\n"
                                 "Former State: Add Failed\r\n"
                                 "Event: Ended\r\n"
                                 "New State: Null\r\n"
                                 "\r\n"
                                 "Former State: Null\r\n"
                                 "Event: Add DSA Remote\r\n"
                                 "New State: Adding Remote\r\n"
                                 "\r\n"
                                 "Former State: Adding Remote\r\n"
                                 "Event: Succeeded\r\n"
                                 "New State: Nominal\r\n"
                                 "\r\n"
                                 "Former State: Nominal\r\n"
                                 "Event: Change DSC Local\r\n"
                                 "New State: Changing Local\r\n"
                                 "\r\n"
                                 "Former State: Changing Local\r\n"
                                 "Event: Change DSC Local\r\n"
                                 "New State: Changing Local\r\n"
                                 "\r\n"
                                 "Former State: Changing Local\r\n"
                                 "Event: Failed\r\n"
                                 "New State: Nominal\r\n"
                                 "\r\n"
                                 "Former State: Nominal\r\n"
                                 "Event: State forced\r\n"
                                 "New State: Deleted\r\n"
                                 "\r\n"
                                 "Former State: Deleted\r\n"
                                 "Event: Succeeded\r\n"
                                 "New State: Deleted\r\n"
                                 "\r\n"
                                 "Former State: Deleted\r\n"
                                 "Event: Ended\r\n"
                                 "New State: Null\r\n"
                                 "\r\n"
                                 "Former State: Null\r\n"
                                 "Event: Add DSA Local\r\n"
                                 "New State: Adding Local\r\n"
                                 "\r\n"
                                 "Former State: Adding Local\r\n"
                                 "Event: Error/Delete\r\n"
                                 "New State: Deleting\r\n"
                                 "\r\n"
                                 "Former State: Deleting\r\n"
                                 "Event: Error/Delete\r\n"
                                 "New State: Deleted\r\n"
                                 "\r\n";
    EXPECT_EQ(LogFile(), expected);
}

TEST_F(Sim, AShownWindowBehavesTheSame) {
    Launch(/*shown=*/true);
    Click(IDC_ADD_LOCAL);
    ClickRow("Nominal");
    Click(IDC_ERRED_DELETED);
    EXPECT_EQ(SelectedRow(), "Deleting");
    EXPECT_EQ(EnabledEventButtons(), "00001010");
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local") +
                             Record("Adding Local", "State forced", "Nominal") +
                             Record("Nominal", "Error/Delete", "Deleting"));
}

TEST_F(Sim, DisabledButtonsDeliverNoClick) {
    Launch();
    Click(IDC_SUCCEEDED); // disabled in Null
    Click(IDC_NEXT_TRANS);
    EXPECT_EQ(LogFile(), kLaunch);
    EXPECT_EQ(m_dlg->State().str(), "Null");
}
} // namespace
