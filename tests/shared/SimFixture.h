// What the behaviour suites share, on both platforms: a fresh working directory per test, the
// simulator's window, and ways to act on it as a user does and to read what the user sees,
// all by control identifier through the test-support library.
#pragma once

#include "Flow.h"
#include "TestSupport.h"
#include "YOXDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

// Each test that touches the log runs in a directory of its own, since the log's name is
// relative.
using yox::drive::ReadFile;
using yox::drive::TempWorkDir;
using yox::drive::WriteFile;
using yox::flow::Record;

// The event buttons 1000 to 1007, in that order.
inline constexpr const auto& kEventButtonIds = yox::flow::kEventButtons;

class SimFixture : public ::testing::Test {
protected:
    // Opens the simulator's window in the test's directory; shown windows behave like the
    // real program (and are the active window, ready for keys), hidden ones are faster for
    // logic.
    void Launch(bool shown = false);
    void TearDown() override;

    bool Enabled(int id) const;
    std::string EnabledEventButtons() const; // "11000000": 1000 .. 1007
    std::string SelectedRow() const;         // the text of the selected row, "" for none
    std::string LogView() const;             // what the log view pane shows
    std::string LogFile() const;             // the log file's bytes

    void Click(int id);                     // a mouse click, as a user would
    void ClickRow(const std::string& text); // a mouse click on a list row
    // A key at the keyboard: yox::test::Tab, 'S', ...; modifiers yox::test::Alt and so on.
    void Key(int key, unsigned modifiers = yox::test::NoModifier);
    int Focus() const; // the focused control's identifier (see yox::test::FocusedControl)
    bool InViewingMode() const;
    // Runs `run` on each row of a table (whose rows have a `name`), each after the first on a
    // fresh window (as SetUp opens it) and an empty log.
    template <class Row, size_t N, class Run>
    void OnFreshWindows(const Row (&rows)[N], Run run) {
        for (size_t i = 0; i < N; ++i) {
            SCOPED_TRACE(rows[i].name);
            if (i > 0) {
                m_dlg.reset(); // the log is closed before it goes
                std::filesystem::remove("YOXLog.txt");
                SetUp();
            }
            run(rows[i]);
        }
    }

    TempWorkDir m_dir;
    std::unique_ptr<CFlowSimDlg> m_dlg;
};
