// Log faults of the Windows build: a read-only log, a log that is a directory, two instances
// appending at once, and a process ended mid-session.
#include "TestHooks.h"
#include "TextFile.h"
#include "WinSupport.h"

#include <string>
#include <vector>

#ifndef YOX_WIN_DRIVER
#error "the driver's path is given by the build"
#endif

namespace {
using Faults = WinSim;

// The first record of a session has an empty former state. Session() starts from it, so each
// driver's expected log does too.
const std::string kLaunch = Record("", "Simulation launched", "Null");

// The simulator in a process of its own: `clicks` pairs of Add DSA Local and Ended, then an
// exit, or a wait to be ended.
HANDLE StartDriver(int clicks, bool wait) {
    // The path is quoted because CreateProcessA gets no application name and takes the program
    // from this line, where a space in the path would otherwise split it.
    std::string command = std::string("\"") + YOX_WIN_DRIVER + "\" " + std::to_string(clicks) +
                          (wait ? " wait" : " exit");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi))
        return nullptr;
    ::CloseHandle(pi.hThread);
    // The caller owns this handle and must close it. A failed start gives null, which the tests
    // assert on before waiting.
    return pi.hProcess;
}

// Builds the exact bytes one driver should log: the launch record, then four records a click, so 5
// clicks give 21 records.
std::string Session(int clicks) {
    std::string bytes = kLaunch;
    for (int i = 0; i < clicks; ++i)
        bytes += Record("Null", "Add DSA Local", "Adding Local") +
                 Record("Adding Local", "Error/Delete", "Deleting") +
                 Record("Deleting", "Error/Delete", "Deleted") + Record("Deleted", "Ended", "Null");
    return bytes;
}

TEST_F(Faults, UnwritableLogsLoseRecordsButNothingElse) {
    struct Case {
        const char* name;
        void (*prepare)();
        const char* left; // the file's bytes afterwards, or null for a directory
    };
    const Case cases[] = {
        {"read-only",
         [] {
             WriteBytes("YOXLog.txt", "keep\r\n");
             ::SetFileAttributesA("YOXLog.txt", FILE_ATTRIBUTE_READONLY);
         },
         "keep\r\n"},
        {"directory", [] { ::CreateDirectoryA("YOXLog.txt", nullptr); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        std::vector<std::string> diag;
        SetTextFileDiagnosticSink([&](std::string_view line) { diag.emplace_back(line); });
        // The obstacle must be in place before Launch(), so that the program meets it from its
        // first record on.
        c.prepare();
        Launch();
        Click(IDC_ADD_LOCAL);
        EXPECT_EQ(SelectedRow(), "Adding Local");
        Click(IDC_RESTART);
        Click(IDC_SHOW_LOG);
        EXPECT_TRUE(::IsWindowEnabled(Item(IDC_QUIT_VIEW)));
        Click(IDC_QUIT_VIEW);
        EXPECT_EQ(EnabledEventButtons(), "11000000");
        // The dialog goes while the sink is still set. The sink is then cleared because it holds a
        // reference to diag, which dies with this round of the loop.
        m_dlg.reset();
        SetTextFileDiagnosticSink(nullptr);
        if (c.left) {
            EXPECT_EQ(ReadBytes("YOXLog.txt"), c.left);
        } else {
            EXPECT_TRUE(::GetFileAttributesA("YOXLog.txt") & FILE_ATTRIBUTE_DIRECTORY);
        }
        EXPECT_FALSE(diag.empty());
    }
}

TEST_F(Faults, TwoInstancesAppendingKeepEveryRecordWhole) {
    constexpr int kClicks = 40;
    const HANDLE a = StartDriver(kClicks, false);
    const HANDLE b = StartDriver(kClicks, false);
    ASSERT_TRUE(a && b);
    const HANDLE both[] = {a, b};
    ASSERT_EQ(::WaitForMultipleObjects(2, both, TRUE, 60000), WAIT_OBJECT_0);
    ::CloseHandle(a);
    ::CloseHandle(b);
    // Records of the two interleave, each one whole: take them out one by one.
    std::string file = LogFile();
    const std::string one = Session(kClicks);
    size_t records = 0;
    for (size_t at = 0; at < file.size();) {
        // A record ends with an empty line, so the cut takes in those 4 bytes: a terminator found
        // at 70 for a record starting at 0 gives 74 bytes, and the next starts at 74.
        const size_t end = file.find("\r\n\r\n", at);
        ASSERT_NE(end, std::string::npos) << "torn record at " << at;
        const std::string record = file.substr(at, end + 4 - at);
        EXPECT_NE(one.find(record), std::string::npos) << record;
        at = end + 4;
        ++records;
    }
    // For 40 clicks this is 2 * (1 + 160) = 322 records. With the size check below, it catches
    // whole records lost or doubled, which the search above would let pass.
    EXPECT_EQ(records, 2u * (1 + 4 * kClicks));
    EXPECT_EQ(file.size(), 2 * one.size());
}

TEST_F(Faults, AProcessEndedMidSessionKeepsEveryRecordItShowed) {
    const HANDLE driver = StartDriver(5, true);
    ASSERT_TRUE(driver);
    const std::string expected = Session(5);
    // Polls for up to 600 * 50 ms = 30 s, and stops as soon as the log is complete.
    for (int i = 0; i < 600 && LogFile() != expected; ++i)
        ::Sleep(50);
    EXPECT_EQ(LogFile(), expected);
    ::TerminateProcess(driver, 9);
    ::WaitForSingleObject(driver, 10000);
    ::CloseHandle(driver);
    // The same bytes as before the process was ended: ending it neither removed nor added any.
    EXPECT_EQ(LogFile(), expected);
}

} // namespace
