// What the Windows suites share: a fresh working directory per test, the simulator's window on
// the platform's controls, and ways to act on it as a user does and to read what a user sees.
#pragma once

#include "Flow.h"
#include "YOXDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Each test that touches the log runs in a directory of its own: the log's name is relative.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
using yox::flow::Record;

// Runs the messages that are waiting, through the dialog manager as the modal loop does.
void Pump(HWND dialog = nullptr);

// A window's rectangle on the screen, and the work area of its monitor as the platform says.
RECT WindowRect(HWND h);
RECT MonitorWorkArea(HWND h);
std::string Describe(const RECT& r);
// Where the window, frame included, leaves `area`, or one of its controls the window's client
// area: a line that says so, or nothing.
std::string LeavesArea(HWND dialog, const RECT& area);

inline constexpr const auto& kEventButtonIds = yox::flow::kEventButtons;

class WinSim : public ::testing::Test {
protected:
    void Launch(bool shown = false);
    void TearDown() override;

    HWND Dialog() const { return m_dlg->GetSafeHwnd(); }
    HWND Item(int id) const { return ::GetDlgItem(Dialog(), id); }
    std::string EnabledEventButtons() const; // "11000000": 1000 .. 1007
    std::string SelectedRow() const;
    std::string LogView() const;
    std::string LogFile() const { return ReadBytes("YOXLog.txt"); }
    void Click(int id);                      // the button's own click
    void SelectRow(const std::string& text); // as a click on the row reports it
    void Key(WORD vk, bool shift = false);   // a key press through the dialog manager
    void KeyAlt(WORD vk);                    // the same with Alt held
    void KeyWith(WORD vk, WORD modifier);
    int FocusId() const; // the focused control, 0 for the dialog, -2 none

    TempWorkDir m_dir;
    std::unique_ptr<CFlowSimDlg> m_dlg;
};
