// What the tests share: a fresh working directory per test, the simulator's window, and
// ways to act on it as a user does and to read what the user sees.
#pragma once

#include "TestSupport.h"
#include "YOXDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

class QPushButton;
class QListWidget;

// Each test that touches the log runs in a directory of its own, since the log's name is
// relative.
using yox::test::ReadFile;
using yox::test::TempWorkDir;
using yox::test::WriteFile;

// The record the log holds for one transition, as the bytes on disk.
std::string Record(const std::string& former, const std::string& event, const std::string& next);

// The event buttons 1000 to 1007, in that order.
inline constexpr std::array<int, 8> kEventButtonIds = {
    IDC_ADD_LOCAL, IDC_ADD_REMOTE, IDC_CHANGE_LOCAL,  IDC_CHANGE_REMOTE,
    IDC_SUCCEEDED, IDC_FAILED,     IDC_ERRED_DELETED, IDC_ENDED};

class SimFixture : public ::testing::Test {
protected:
    // Opens the simulator's window in the test's directory; shown windows behave like the
    // real program, hidden ones are faster for logic.
    void Launch(bool shown = false);
    void TearDown() override;

    QPushButton* Button(int id) const;
    QListWidget* List() const;
    bool Enabled(int id) const;
    std::string EnabledEventButtons() const; // "11000000": 1000 .. 1007
    std::string SelectedRow() const;         // the text of the selected row, "" for none
    std::string LogView() const;             // what the log view pane shows
    std::string LogFile() const;             // the log file's bytes

    void Click(int id);                     // a mouse click, as a user would
    void ClickRow(const std::string& text); // a mouse click on a list row
    bool InViewingMode() const;

    TempWorkDir m_dir;
    std::unique_ptr<CFlowSimDlg> m_dlg;
};
