/*
 * Drives one simulator window for the behaviour tests and reads back what it shows. Launch has to
 * come first, since the other methods, apart from TearDown and LogFile, dereference the window it
 * creates.
 */
#include "SimFixture.h"

#include "App.h"

void SimFixture::Launch(bool shown) {
    m_dlg = std::make_unique<CFlowSimDlg>();
    AfxGetApp()->m_pMainWnd = m_dlg.get(); // as the application does
    ASSERT_TRUE(m_dlg->CreateModeless(shown));
    if (shown) {
        // Keys need the active window, so a shown launch waits for activation before a test goes
        // on.
        ASSERT_TRUE(yox::test::WaitUntilActive(*m_dlg));
    }
}

void SimFixture::TearDown() {
    m_dlg.reset();
}

bool SimFixture::Enabled(int id) const {
    return yox::drive::IsEnabled(*m_dlg, id);
}

std::string SimFixture::EnabledEventButtons() const {
    std::string bits;
    for (int id : kEventButtonIds)
        bits += Enabled(id) ? '1' : '0';
    return bits;
}

std::string SimFixture::SelectedRow() const {
    return yox::drive::SelectedRow(*m_dlg, IDC_STATE_LIST);
}

std::string SimFixture::LogView() const {
    return yox::drive::ControlText(*m_dlg, IDC_LOG_VIEW);
}

std::string SimFixture::LogFile() const {
    return ReadFile(m_dir.path() / "YOXLog.txt");
}

// A failed ASSERT returns from this helper only; the calling test runs on.
void SimFixture::Click(int id) {
    ASSERT_TRUE(yox::drive::ClickControl(*m_dlg, id)) << "no control " << id;
}

void SimFixture::ClickRow(const std::string& text) {
    ASSERT_TRUE(yox::drive::ClickRow(*m_dlg, IDC_STATE_LIST, text)) << text;
}

void SimFixture::Key(int key, unsigned modifiers) {
    ASSERT_TRUE(yox::test::PressKey(*m_dlg, key, modifiers)) << "key " << key;
}

int SimFixture::Focus() const {
    return yox::test::FocusedControl(*m_dlg);
}

// Inferred from three buttons' enabled states, not from a mode flag in the dialog.
bool SimFixture::InViewingMode() const {
    return Enabled(IDC_NEXT_TRANS) && Enabled(IDC_QUIT_VIEW) && !Enabled(IDC_SHOW_LOG);
}
