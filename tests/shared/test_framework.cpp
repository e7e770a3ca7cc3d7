// The dialog layer on its own: data exchange, the notification guard and message routing.
// Written once for both builds.
#include "DialogUnits.h"
#include "SimFixture.h"

#include <functional>
#include <iterator>

namespace {
using Layer = SimFixture;

// Pushing a text selects the first row from the top that begins with it, without regard to
// case; with no such row the selection stays.
TEST_F(Layer, PushSelectsByCaseInsensitivePrefixAndKeepsSelectionOtherwise) {
    Launch();
    CListBox list;
    list.Attach(m_dlg->GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd(), IDC_STATE_LIST);
    struct Row {
        const char* pushed;
        const char* selected;
    };
    const Row rows[] = {
        {"Deleting", "Deleting"}, {"adding", "Adding Local"}, {"NULL", "Null"},
        {"Add", "Add Failed"},    {"xyz", "Add Failed"},      {"Deleted", "Deleted"},
    };
    for (const Row& row : rows) {
        list.SelectString(-1, row.pushed);
        EXPECT_EQ(SelectedRow(), row.selected) << row.pushed;
    }
}

TEST_F(Layer, EachStateNameSelectsExactlyItsRow) {
    Launch();
    CListBox list;
    list.Attach(m_dlg->GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd(), IDC_STATE_LIST);
    for (const char* state : {"Null", "Adding Local", "Adding Remote", "Add Failed", "Nominal",
                              "Changing Local", "Changing Remote", "Deleting", "Deleted"}) {
        list.SelectString(-1, state);
        EXPECT_EQ(SelectedRow(), state);
    }
}

// A dialog that counts what reaches its handlers, to see the layer's routing alone.
class ProbeDlg : public CDialog {
public:
    ProbeDlg() : CDialog(IDD_MAIN_DIALOG) {}
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap() {
        static const MessageMapEntry entries[] = {
            ON_LBN_SELCHANGE(IDC_STATE_LIST, &ProbeDlg::OnSelchange),
            ON_BN_CLICKED(IDC_ADD_LOCAL, &ProbeDlg::OnAddLocal),
        };
        static const MessageMap map{CDialog::GetThisMessageMap(), entries};
        return &map;
    }
    void OnSelchange() { ++selchanges; }
    void OnAddLocal() { ++clicks; }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
    int selchanges = 0, clicks = 0, cancels = 0;
    bool notifyDuringExchange = false;
    CString pulled = "unset";
    CString text;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        if (notifyDuringExchange) // a control reporting while the window exchanges data
            SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATE_LIST, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd()));
        DDX_LBString(pDX, IDC_STATE_LIST, pulled);
        DDX_Text(pDX, IDC_LOG_VIEW, text);
    }
};

TEST(LayerRouting, NotificationsDuringAnExchangeAreIgnored) {
    TempWorkDir dir;
    ProbeDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(false));
    dlg.notifyDuringExchange = true;
    dlg.UpdateData(FALSE);
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.selchanges, 0);
    dlg.notifyDuringExchange = false;
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATE_LIST, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd()));
    EXPECT_EQ(dlg.selchanges, 1);
}

// A push of a string unchanged since costs nothing, but only while nothing else has moved the
// control: a selection moved by other means, or a text set by other means, is pushed again,
// also where a second wrapper of the control, as the program's own member is, made the change.
TEST(LayerRouting, APushAgainRestoresWhatOtherMeansChanged) {
    TempWorkDir dir;
    ProbeDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(false));
    CListBox list;
    list.Attach(dlg.GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd(), IDC_STATE_LIST);
    for (const char* row : {"Null", "Nominal", "Deleting"})
        list.AddString(row);
    dlg.pulled = "Nominal";
    dlg.UpdateData(FALSE);
    EXPECT_EQ(yox::drive::SelectedRow(dlg, IDC_STATE_LIST), "Nominal");
    list.SetCurSel(0); // "Deleting", sorted first
    dlg.UpdateData(FALSE);
    EXPECT_EQ(yox::drive::SelectedRow(dlg, IDC_STATE_LIST), "Nominal");
    list.AddString("Add Failed"); // rows move under the selection
    list.SetCurSel(1);
    dlg.UpdateData(FALSE);
    EXPECT_EQ(yox::drive::SelectedRow(dlg, IDC_STATE_LIST), "Nominal");

    CWnd pane;
    pane.Attach(dlg.GetDlgItem(IDC_LOG_VIEW)->GetSafeHwnd(), IDC_LOG_VIEW);
    dlg.text = "pushed";
    dlg.UpdateData(FALSE);
    pane.SetWindowText("set by other means");
    dlg.UpdateData(FALSE);
    EXPECT_EQ(yox::drive::ControlText(dlg, IDC_LOG_VIEW), "pushed");
}

// A string that has only grown since its push is pushed as its new text alone; any other change
// of it, or of the control by other means, is pushed whole: the control shows the string.
TEST(LayerRouting, APushOfAGrownStringShowsItWhole) {
    TempWorkDir dir;
    ProbeDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(false));
    CWnd* pane = dlg.GetDlgItem(IDC_LOG_VIEW);
    const auto pushed = [&] {
        dlg.UpdateData(FALSE);
        CString shown;
        pane->GetWindowText(shown);
        return shown.str() == dlg.text.str();
    };
    const std::function<void()> changes[] = {
        [&] { dlg.text += "Former State: Null\n"; },
        [&] { dlg.text += 'E'; },
        [&] { dlg.text += ""; },
        [&] {
            pane->SetWindowText("set by other means");
            dlg.text += "vent: Ended\n";
        },
        [&] { dlg.text = "Former"; },
        [&] {
            dlg.text.Empty();
            dlg.text += "New State: Null";
        },
        [&] { dlg.text.LoadString(IDS_ABOUTBOX); },
        [&] { dlg.text += " and more"; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_TRUE(pushed()) << "change " << i;
    }
}

TEST(LayerRouting, PullWithNothingSelectedGivesEmpty) {
    TempWorkDir dir;
    ProbeDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(false));
    dlg.UpdateData(TRUE);
    EXPECT_TRUE(dlg.pulled.IsEmpty());
}

TEST(LayerRouting, ClicksAndCancelReachTheirHandlersThroughTheMapChain) {
    TempWorkDir dir;
    ProbeDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(false));
    yox::drive::ClickControl(dlg, IDC_ADD_LOCAL);
    EXPECT_EQ(dlg.clicks, 1);
    // IDCANCEL is in the base dialog's map, reached through the chain.
    yox::drive::ClickControl(dlg, IDCANCEL);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
}

TEST(LayerUnits, DialogUnitsUseTheOriginalBaseUnits) {
    yox::DialogUnits units;
    units.scale = 1.0;
    EXPECT_EQ(units.ToPixelsX(543), 815);
    EXPECT_EQ(units.ToPixelsY(340), 553);
    EXPECT_EQ(units.ToPixelsX(50), 75);
    EXPECT_EQ(units.ToPixelsY(14), 23);
    units.scale = 2.0;
    EXPECT_EQ(units.ToPixelsX(543), 1629);
    EXPECT_EQ(units.ToPixelsY(340), 1105);
}
} // namespace
