/*
 * Lets the user walk a service flow through its nine states by hand, logs each move to a text file
 * and replays that file record by record. An event handler sets the event text and chooses an
 * entry operation; that operation names the new state, has the move recorded while the former
 * state is still current, and only then makes the new state current and updates the buttons. The
 * log is open either for writing, while simulating, or for reading, while viewing, so each switch
 * closes one stream before it opens the other. Viewing leaves the simulated state alone until it
 * ends, and then the dialog returns to Null.
 */
#include "YOXDlg.h"

#include "App.h"
#include "resource.h"

namespace {
const char* const kLogFileName = "YOXLog.txt";

// The log view shows a few thousand characters at most; a record from a file that is not a
// log (one endless line, no empty lines) is kept only this far, so that replaying it costs
// bounded memory and linear time. Every record the program writes is far shorter.
constexpr int kMaxRecordKept = 64 * 1024;

// The nine states in the order the code always takes them, with their entry operations.
struct StateEntry {
    const char* state;
    void (CFlowSimDlg::*enter)();
};
// The names are matched as text, against the list selection here and against the enable table
// below, so each spelling must be the same in both tables and in the entry operation. The list box
// sorts its entries, so a position in the list is not an index into this table.
constexpr StateEntry kStates[] = {
    {"Null", &CFlowSimDlg::EnterNull},
    {"Adding Local", &CFlowSimDlg::EnterAddingLocal},
    {"Adding Remote", &CFlowSimDlg::EnterAddingRemote},
    {"Add Failed", &CFlowSimDlg::EnterAddFailed},
    {"Nominal", &CFlowSimDlg::EnterNominal},
    {"Changing Local", &CFlowSimDlg::EnterChangingLocal},
    {"Changing Remote", &CFlowSimDlg::EnterChangingRemote},
    {"Deleting", &CFlowSimDlg::EnterDeleting},
    {"Deleted", &CFlowSimDlg::EnterDeleted},
};

// The event buttons each state allows, 1000 to 1007.
constexpr int kEventButtons[] = {IDC_ADD_LOCAL,     IDC_ADD_REMOTE, IDC_CHANGE_LOCAL,
                                 IDC_CHANGE_REMOTE, IDC_SUCCEEDED,  IDC_FAILED,
                                 IDC_ERRED_DELETED, IDC_ENDED};
// enable[i] belongs to kEventButtons[i], so the columns and that array must keep one order.
// Nominal has ones at 2, 3 and 6, which offers Change DSC Local, Change DSC Remote and
// Erred-Deleted.
struct EnableRow {
    const char* state;
    BOOL enable[8];
};
// clang-format off
constexpr EnableRow kEnableTable[] = {
//   State               1000 1001 1002 1003 1004 1005 1006 1007
    {"Null",            { 1,   1,   0,   0,   0,   0,   0,   0 }},
    {"Adding Local",    { 0,   0,   0,   0,   1,   1,   1,   0 }},
    {"Adding Remote",   { 0,   0,   0,   1,   1,   1,   1,   0 }},
    {"Add Failed",      { 0,   0,   0,   0,   0,   0,   0,   1 }},
    {"Nominal",         { 0,   0,   1,   1,   0,   0,   1,   0 }},
    {"Changing Local",  { 0,   0,   1,   1,   1,   1,   1,   0 }},
    {"Changing Remote", { 0,   0,   0,   1,   1,   1,   1,   0 }},
    {"Deleting",        { 0,   0,   0,   0,   1,   0,   1,   0 }},
    {"Deleted",         { 0,   0,   0,   0,   1,   0,   0,   1 }},
};
// clang-format on

const EnableRow& EnableRowOf(const CString& state) {
    for (const EnableRow& row : kEnableTable)
        if (state == row.state)
            return row;
    return kEnableTable[0]; // unreachable: every entry operation passes one of the nine
}
} // namespace

// ---- About box ------------------------------------------------------------------------------

CFlowAboutDlg::CFlowAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}
CFlowAboutDlg::~CFlowAboutDlg() = default;

const MessageMap* CFlowAboutDlg::GetThisMessageMap() {
    // The map has no entries of its own; the link to the base map leaves every message to CDialog.
    static const MessageMap map{CDialog::GetThisMessageMap(), {}};
    return &map;
}

void CFlowAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

// ---- Simulator object -----------------------------------------------------------------------

CFlowSimDlg::CFlowSimDlg(CWnd* pParent) : CDialog(IDD_MAIN_DIALOG, pParent) {
    m_strState.Empty();
    m_strLog.Empty();
    // The icon comes through the application object, so that object must exist before a dialog is
    // constructed.
    m_hIcon = AfxGetApp()->LoadIcon(IDI_MAIN);
}

CFlowSimDlg::~CFlowSimDlg() = default;

const MessageMap* CFlowSimDlg::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        ON_WM_SYSCOMMAND(&CFlowSimDlg::OnSysCommand),
        ON_WM_PAINT(&CFlowSimDlg::OnPaint),
        ON_WM_QUERYDRAGICON(&CFlowSimDlg::OnQueryDragIcon),
        ON_LBN_SELCHANGE(IDC_STATE_LIST, &CFlowSimDlg::OnSelchangeStateList),
        ON_BN_CLICKED(IDC_ADD_LOCAL, &CFlowSimDlg::OnAddDsaLocal),
        ON_BN_CLICKED(IDC_ADD_REMOTE, &CFlowSimDlg::OnAddDsaRemote),
        ON_BN_CLICKED(IDC_CHANGE_LOCAL, &CFlowSimDlg::OnChangeDscLocal),
        ON_BN_CLICKED(IDC_CHANGE_REMOTE, &CFlowSimDlg::OnChangeDscRemote),
        ON_BN_CLICKED(IDC_ENDED, &CFlowSimDlg::OnEnded),
        ON_BN_CLICKED(IDC_ERRED_DELETED, &CFlowSimDlg::OnErredDeleted),
        ON_BN_CLICKED(IDC_FAILED, &CFlowSimDlg::OnFailed),
        ON_BN_CLICKED(IDC_SUCCEEDED, &CFlowSimDlg::OnSucceeded),
        ON_BN_CLICKED(IDC_RESTART, &CFlowSimDlg::OnRestartClearLog),
        ON_BN_CLICKED(IDC_SHOW_LOG, &CFlowSimDlg::OnShowLog),
        ON_BN_CLICKED(IDC_NEXT_TRANS, &CFlowSimDlg::OnNextStateTrans),
        ON_BN_CLICKED(IDC_QUIT_VIEW, &CFlowSimDlg::OnQuitLogView),
    };
    // Messages not listed above go on to CDialog through the base map.
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

void CFlowSimDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The list control is attached first, then the texts are exchanged. UpdateData(FALSE) pushes
    // both the current state and the log text to the window, and UpdateData(TRUE) overwrites both
    // members from it, which callers have to allow for.
    DDX_Control(pDX, IDC_STATE_LIST, m_listStates);
    DDX_LBString(pDX, IDC_STATE_LIST, m_strState);
    DDX_Text(pDX, IDC_LOG_VIEW, m_strLog);
}

BOOL CFlowSimDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches m_listStates; AddString below
    // depends on that.
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu.GetString());
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    for (const StateEntry& entry : kStates)
        m_listStates.AddString(entry.state);
    m_strNewState.Empty();
    // With no current state yet, the launch record has nothing after "Former State: " and gives
    // Null as its new state.
    m_strState.Empty();
    m_strLog.Empty();
    m_logWriter.open(kLogFileName, TextOpenMode::Append);
    GetDlgItem(IDC_NEXT_TRANS)->EnableWindow(FALSE);
    GetDlgItem(IDC_QUIT_VIEW)->EnableWindow(FALSE);
    m_strEvent = "Simulation launched";
    EnterNull();
    return TRUE;
}

void CFlowSimDlg::OnSelchangeStateList() {
    // UpdateData(TRUE) replaces m_strState with the selected name, yet the record needs the state
    // being left. Forcing Deleted from Nominal reads "Deleted" into m_strState, moves it to
    // m_strNewState and puts "Nominal" back, so the log shows Nominal to Deleted.
    const CString saved = m_strState;
    UpdateData(TRUE);
    m_strNewState = m_strState;
    m_strState = saved;
    m_strLog.Empty();
    m_strEvent = "State forced";
    // A selection that matches no name enters no state and writes no record.
    for (const StateEntry& entry : kStates) {
        if (m_strNewState == entry.state) {
            (this->*entry.enter)();
            break;
        }
    }
    m_strEvent.Empty();
}

void CFlowSimDlg::OnRestartClearLog() {
    // Restart stays enabled during viewing, so either stream can be the open one. Both are closed
    // before the file is truncated.
    if (m_logReader.is_open())
        m_logReader.close();
    if (m_logWriter.is_open())
        m_logWriter.close();
    m_logWriter.open(kLogFileName, TextOpenMode::Truncate);
    GetDlgItem(IDC_NEXT_TRANS)->EnableWindow(FALSE);
    GetDlgItem(IDC_QUIT_VIEW)->EnableWindow(FALSE);
    GetDlgItem(IDC_SHOW_LOG)->EnableWindow(TRUE);
    GetDlgItem(IDC_STATE_LIST)->EnableWindow(TRUE);
    m_strLog.Empty();
    m_strEvent = "Restart";
    // EnterNull writes at once, so the cleared log starts with a Restart record that still names
    // the state left behind.
    EnterNull();
}

void CFlowSimDlg::OnCancel() {
    if (m_logReader.is_open())
        m_logReader.close();
    if (m_logWriter.is_open())
        m_logWriter.close();
    CDialog::OnCancel();
}

// ---- Window ---------------------------------------------------------------------------------

void CFlowSimDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The system uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0x0013 counts as 0x0010. IDM_ABOUTBOX must have those bits zero to match.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CFlowAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CFlowSimDlg::OnPaint() {
    if (IsIconic()) {
        // The paint DC is made only in this branch, because CDialog::OnPaint does its own painting
        // in the other.
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Adding 1 before halving rounds an odd margin up: a client 37 wide with a 32 wide icon
        // gives (37 - 32 + 1) / 2 = 3.
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CFlowSimDlg::OnQueryDragIcon() {
    return m_hIcon;
}

// ---- Flow state machine ---------------------------------------------------------------------

void CFlowSimDlg::OnAddDsaLocal() {
    m_strLog.Empty();
    m_strEvent = "Add DSA Local";
    EnterAddingLocal();
}

void CFlowSimDlg::OnAddDsaRemote() {
    m_strLog.Empty();
    m_strEvent = "Add DSA Remote";
    EnterAddingRemote();
}

void CFlowSimDlg::OnChangeDscLocal() {
    m_strLog.Empty();
    m_strEvent = "Change DSC Local";
    EnterChangingLocal();
}

void CFlowSimDlg::OnChangeDscRemote() {
    m_strLog.Empty();
    m_strEvent = "Change DSC Remote";
    // A remote change during a remote add does not leave the state: it enters Adding Remote again,
    // and the log gets a record with the same former and new state.
    if (m_strState == "Adding Remote")
        EnterAddingRemote();
    else
        EnterChangingRemote();
}

void CFlowSimDlg::OnSucceeded() {
    m_strLog.Empty();
    m_strEvent = "Succeeded";
    // m_strState is still the state before the event. A success while deleting leads to Deleted,
    // and Deleted stays there; from the adding and changing states it leads to Nominal.
    if (m_strState == "Deleting" || m_strState == "Deleted")
        EnterDeleted();
    else
        EnterNominal();
}

void CFlowSimDlg::OnFailed() {
    m_strLog.Empty();
    m_strEvent = "Failed";
    // Only a failed add leads to Add Failed; a failed change falls back to Nominal.
    if (m_strState == "Adding Local" || m_strState == "Adding Remote")
        EnterAddFailed();
    else
        EnterNominal();
}

void CFlowSimDlg::OnErredDeleted() {
    m_strLog.Empty();
    // The log text differs from the button's caption, Erred-Deleted.
    m_strEvent = "Error/Delete";
    // An error during deletion finishes it; from the other states that offer this event, deletion
    // starts.
    if (m_strState == "Deleting")
        EnterDeleted();
    else
        EnterDeleting();
}

void CFlowSimDlg::OnEnded() {
    m_strLog.Empty();
    m_strEvent = "Ended";
    EnterNull();
}

// Entering a state: make it current, show it, and offer exactly the events it allows. The
// move has been recorded by the caller before this runs.
void CFlowSimDlg::EnterState(const char* state) {
    // The state is set before UpdateData so that the list selects the new name. The same push
    // shows m_strLog, which is why the handlers empty it first.
    m_strState = state;
    UpdateData(FALSE);
    const EnableRow& row = EnableRowOf(m_strState);
    for (size_t i = 0; i < std::size(kEventButtons); ++i)
        GetDlgItem(kEventButtons[i])->EnableWindow(row.enable[i]);
}

void CFlowSimDlg::EnterNull() {
    // The two texts compared below must stay identical to those EndLogView and OnQuitLogView pass,
    // or the end of viewing would be logged as a move.
    m_strNewState = "Null";
    // The two ends of log viewing return to Null without a record.
    if (!(m_strEvent == "Log file viewed" || m_strEvent == "Log file viewing exited"))
        WriteTransition();
    EnterState("Null");
}

void CFlowSimDlg::EnterAddingLocal() {
    // The order here holds for the other entry operations too: WriteTransition reads m_strState as
    // the former state, so EnterState must come after it.
    m_strNewState = "Adding Local";
    WriteTransition();
    EnterState("Adding Local");
}

void CFlowSimDlg::EnterAddingRemote() {
    m_strNewState = "Adding Remote";
    WriteTransition();
    EnterState("Adding Remote");
}

void CFlowSimDlg::EnterAddFailed() {
    m_strNewState = "Add Failed";
    WriteTransition();
    EnterState("Add Failed");
}

void CFlowSimDlg::EnterNominal() {
    m_strNewState = "Nominal";
    WriteTransition();
    EnterState("Nominal");
}

void CFlowSimDlg::EnterChangingLocal() {
    m_strNewState = "Changing Local";
    WriteTransition();
    EnterState("Changing Local");
}

void CFlowSimDlg::EnterChangingRemote() {
    m_strNewState = "Changing Remote";
    WriteTransition();
    EnterState("Changing Remote");
}

void CFlowSimDlg::EnterDeleting() {
    m_strNewState = "Deleting";
    WriteTransition();
    EnterState("Deleting");
}

void CFlowSimDlg::EnterDeleted() {
    m_strNewState = "Deleted";
    WriteTransition();
    EnterState("Deleted");
}

// ---- Transition log -------------------------------------------------------------------------

void CFlowSimDlg::WriteTransition() {
    // One write per record, at once: a record the window has shown is never lost to a crash,
    // and two simulators appending to one file interleave whole records.
    CString record;
    // Add DSA Local from Null gives the lines "Former State: Null", "Event: Add DSA Local" and
    // "New State: Adding Local", then an empty line. ReadNextRecord takes that empty line as the
    // end of the record.
    record += "Former State: ";
    record += m_strState;
    record += "\n";
    record += "Event: ";
    record += m_strEvent;
    record += "\n";
    record += "New State: ";
    record += m_strNewState;
    record += "\n";
    record += "\n";
    m_logWriter << record;
    m_logWriter.flush();
}

void CFlowSimDlg::ReadNextRecord() {
    char buffer[350];
    m_strLog.Empty();
    m_logReader.getline(buffer, sizeof buffer);
    m_strLine = buffer;
    for (;;) {
        if (m_strLine.IsEmpty())
            break;
        // Tested before the line is appended, so text whose read also reached the end of the file
        // is not added to the view.
        if (m_logReader.eof())
            break;
        // The length is checked before appending, so the kept text can pass the limit by one line.
        if (m_strLog.GetLength() < kMaxRecordKept) {
            m_strLog += m_strLine;
            m_strLog += "\n";
        } else {
            // Nothing more of this record can show: the lines that would only be read and
            // dropped, each with a push that changes nothing, the reader passes over at once.
            m_logReader.skip_lines(sizeof buffer);
        }
        m_logReader.getline(buffer, sizeof buffer);
        m_strLine = buffer;
        // Runs after the next line is read but before it is tested, so the last line of a record
        // has already been pushed when the loop ends.
        UpdateData(FALSE);
    }
}

// ---- Log replay -----------------------------------------------------------------------------

void CFlowSimDlg::OnShowLog() {
    for (int id : kEventButtons)
        GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(IDC_STATE_LIST)->EnableWindow(FALSE);
    GetDlgItem(IDC_SHOW_LOG)->EnableWindow(FALSE);
    GetDlgItem(IDC_NEXT_TRANS)->EnableWindow(TRUE);
    GetDlgItem(IDC_QUIT_VIEW)->EnableWindow(TRUE);
    m_strLog.Empty();
    // ReadNextRecord pushes only after it has read past a first line, so the old view is cleared
    // here.
    UpdateData(FALSE);
    // Records are flushed as they are written, so the reader finds them all once the writer lets
    // go of the file.
    m_logWriter.close();
    m_logReader.open(kLogFileName);
    ReadNextRecord();
}

void CFlowSimDlg::OnNextStateTrans() {
    // True on entry only if the read in OnShowLog already reached the end; a click whose own read
    // gets there ends viewing below.
    if (m_logReader.eof()) {
        EndLogView();
        return;
    }
    ReadNextRecord();
    if (m_logReader.eof())
        EndLogView();
}

void CFlowSimDlg::EndLogView() {
    LeaveLogView("Log file viewed");
}

void CFlowSimDlg::OnQuitLogView() {
    LeaveLogView("Log file viewing exited");
}

// Both ends of viewing: back to simulating, in Null, without a record (the event text tells
// EnterNull so).
void CFlowSimDlg::LeaveLogView(const char* event) {
    // The reader lets go of the file before the writer reopens it, in append mode so that the
    // replayed records stay.
    m_logReader.close();
    m_strLog.Empty();
    m_logWriter.open(kLogFileName, TextOpenMode::Append);
    // Must be set before EnterNull, which decides by this text. Viewing begun in Nominal also ends
    // in Null, so the next record names Null as its former state although no record shows that
    // move.
    m_strEvent = event;
    EnterNull();
    // EnterState handles only the eight event buttons; these four controls are switched back here,
    // reversing OnShowLog.
    GetDlgItem(IDC_SHOW_LOG)->EnableWindow(TRUE);
    GetDlgItem(IDC_STATE_LIST)->EnableWindow(TRUE);
    GetDlgItem(IDC_NEXT_TRANS)->EnableWindow(FALSE);
    GetDlgItem(IDC_QUIT_VIEW)->EnableWindow(FALSE);
}
