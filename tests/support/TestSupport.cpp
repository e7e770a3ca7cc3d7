// The Qt side of the test-support library: mouse clicks go through Qt Test, as a user's would
// through the toolkit; everything else through the layer's own operations.
#include "TestSupport.h"

#include "App.h"
#include "Wnd.h"

#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace yox::test {

InDirectory::InDirectory(const std::filesystem::path& path)
    : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
}

InDirectory::~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

TempWorkDir::TempWorkDir(std::string_view prefix, bool enter) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    m_path = pattern;
    if (enter) {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    if (!m_previous.empty())
        std::filesystem::current_path(m_previous, ignored);
    // A test may have taken its own permissions away to make the program fail.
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

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

bool StartHeadlessApp() {
    return AfxWinInitHeadless() != FALSE;
}

namespace {
QWidget* WidgetOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}

CListBox* ListOf(const CWnd& dialog, int id) {
    return dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
}
} // namespace

bool ClickControl(const CWnd& dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return false;
    QTest::mouseClick(widget, Qt::LeftButton);
    return true;
}

bool ClickRow(const CWnd& dialog, int id, std::string_view text) {
    auto* list = qobject_cast<QListWidget*>(WidgetOf(dialog, id));
    if (!list)
        return false;
    const QList<QListWidgetItem*> items = list->findItems(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    list->scrollToItem(items.first());
    const QRect rect = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return true;
}

bool IsEnabled(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

std::vector<std::string> ListRows(const CWnd& dialog, int id) {
    std::vector<std::string> rows;
    if (const CListBox* list = ListOf(dialog, id)) {
        CString text;
        for (int i = 0; i < list->GetCount(); ++i) {
            list->GetText(i, text);
            rows.push_back(text.str());
        }
    }
    return rows;
}

std::string SelectedRow(const CWnd& dialog, int id) {
    const CListBox* list = ListOf(dialog, id);
    const int row = list ? list->GetCurSel() : LB_ERR;
    if (row == LB_ERR)
        return "";
    CString text;
    list->GetText(row, text);
    return text.str();
}

std::string ControlText(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    if (!control)
        return "";
    CString text;
    control->GetWindowText(text);
    return text.str();
}

} // namespace yox::test
