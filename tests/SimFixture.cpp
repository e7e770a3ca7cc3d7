#include "SimFixture.h"

#include "App.h"
#include "StaticAccess.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <sstream>

TempWorkDir::TempWorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yox-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Record(const std::string& former, const std::string& event, const std::string& next) {
    return "Former State: " + former + "\r\nEvent: " + event + "\r\nNew State: " + next +
           "\r\n\r\n";
}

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
    return item ? qobject_cast<QPushButton*>(item->GetSafeHwnd()) : nullptr;
}

QListWidget* SimFixture::List() const {
    return qobject_cast<QListWidget*>(m_dlg->GetDlgItem(IDC_STATE_LIST)->GetSafeHwnd());
}

bool SimFixture::Enabled(int id) const {
    return m_dlg->GetDlgItem(id)->GetSafeHwnd()->isEnabled();
}

std::string SimFixture::EnabledEventButtons() const {
    std::string bits;
    for (int id : kEventButtonIds)
        bits += Enabled(id) ? '1' : '0';
    return bits;
}

std::string SimFixture::SelectedRow() const {
    const QList<QListWidgetItem*> selected = List()->selectedItems();
    return selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
}

std::string SimFixture::LogView() const {
    return LogViewText(*m_dlg);
}

std::string SimFixture::LogFile() const {
    return ReadFile(m_dir.path() / "YOXLog.txt");
}

void SimFixture::Click(int id) {
    QPushButton* button = Button(id);
    ASSERT_NE(button, nullptr) << "no push button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void SimFixture::ClickRow(const std::string& text) {
    QListWidget* list = List();
    const QList<QListWidgetItem*> items =
        list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text;
    list->scrollToItem(items.first());
    const QRect rect = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

bool SimFixture::InViewingMode() const {
    return Enabled(IDC_NEXT_TRANS) && Enabled(IDC_QUIT_VIEW) && !Enabled(IDC_SHOW_LOG);
}
