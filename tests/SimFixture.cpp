/*
 * Opens the simulator's window for a test, acts on it and reads back what it shows. Launch has to
 * come first: the clicks and the control readers go through m_dlg, which is null before it and
 * again after TearDown. Record builds the bytes a test can compare with LogFile.
 */
#include "SimFixture.h"

#include "App.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

std::string Record(const std::string& former, const std::string& event, const std::string& next) {
    return "Former State: " + former + "\r\nEvent: " + event + "\r\nNew State: " + next +
           "\r\n\r\n";
}

// A failed ASSERT leaves only this function, as in Click and ClickRow; the test body goes on
// unless it checks for the fatal failure itself.
void SimFixture::Launch(bool shown) {
    m_dlg = std::make_unique<CFlowSimDlg>();
    AfxGetApp()->m_pMainWnd = m_dlg.get(); // as the application does
    ASSERT_TRUE(m_dlg->CreateModeless(shown));
    if (shown) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg->GetSafeHwnd()));
    }
}

void SimFixture::TearDown() {
    m_dlg.reset();
}

QPushButton* SimFixture::Button(int id) const {
    CWnd* item = m_dlg->GetDlgItem(id);
    // Null both for a missing control and for one that is no push button; Click reports either as
    // a failure.
    return item ? qobject_cast<QPushButton*>(item->GetSafeHwnd()) : nullptr;
}

QListWidget* SimFixture::List() const {
    return qobject_cast<QListWidget*>(m_dlg->GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd());
}

bool SimFixture::Enabled(int id) const {
    return yox::test::IsEnabled(*m_dlg, id);
}

std::string SimFixture::EnabledEventButtons() const {
    std::string bits;
    for (int id : kEventButtonIds)
        bits += Enabled(id) ? '1' : '0';
    return bits;
}

std::string SimFixture::SelectedRow() const {
    return yox::test::SelectedRow(*m_dlg, IDC_STATE_LIST);
}

std::string SimFixture::LogView() const {
    return yox::test::ControlText(*m_dlg, IDC_LOG_VIEW);
}

std::string SimFixture::LogFile() const {
    return ReadFile(m_dir.path() / "YOXLog.txt");
}

void SimFixture::Click(int id) {
    ASSERT_NE(Button(id), nullptr) << "no push button " << id;
    ASSERT_TRUE(yox::test::ClickControl(*m_dlg, id));
}

void SimFixture::ClickRow(const std::string& text) {
    ASSERT_TRUE(yox::test::ClickRow(*m_dlg, IDC_STATE_LIST, text)) << text;
}

bool SimFixture::InViewingMode() const {
    return Enabled(IDC_NEXT_TRANS) && Enabled(IDC_QUIT_VIEW) && !Enabled(IDC_SHOW_LOG);
}
