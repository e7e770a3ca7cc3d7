// The log writer's guarantees on the platform's file calls, seen from outside: each record is
// flushed before the window shows it, a record whose flush fails or that goes in only in part is
// taken back, a log replaced or removed under the program or not openable at first is written
// again by its name, and while an instance stopped holding the writers' lock keeps it, the
// others' records fail after a bounded wait but nothing stops.
#include "FileCallWatch.h"
#include "TestHooks.h"
#include "WinSupport.h"

#include <string>
#include <vector>

namespace {

const std::string kLaunch = Record("", "Simulation launched", "Null");

class Writer : public WinSim {
protected:
    void SetUp() override {
        SetTextFileDiagnosticSink([this](std::string_view line) { m_diag.emplace_back(line); });
    }
    void TearDown() override {
        WinSim::TearDown();
        SetTextFileDiagnosticSink(nullptr);
        SetLogLockWait(0);
    }
    // The diagnostic's beginning for the log, as the program says it.
    static std::string Said(const std::string& what) {
        return "test_win_faults: YOXLog.txt: " + what;
    }

    std::vector<std::string> m_diag;
};

TEST_F(Writer, EachRecordIsFlushedBeforeTheWindowShowsItAndAFailedFlushTakesItBack) {
    FileCallWatch watch;
    Launch();
    const std::string record = "write log\nflush log\n";
    EXPECT_EQ(watch.Take(), record) << "the launch";
    Click(IDC_ADD_LOCAL);
    Click(IDC_SHOW_LOG);
    Click(IDC_QUIT_VIEW);
    Click(IDC_RESTART);
    EXPECT_EQ(watch.Take(), record + record) << "a record each for the event and the restart";

    watch.FailFlushes(true);
    Click(IDC_ADD_REMOTE);
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(m_dlg->State().str(), "Nominal") << "the simulation goes on";
    watch.FailFlushes(false);
    Click(IDC_CHANGE_LOCAL);
    EXPECT_EQ(LogFile(), Record("Null", "Restart", "Null") +
                             Record("Nominal", "Change DSC Local", "Changing Local"))
        << "a record that could not be flushed stays out of the log";
    ASSERT_EQ(m_diag.size(), 2u);
    EXPECT_EQ(m_diag[0].rfind(Said("cannot flush: "), 0), 0u) << m_diag[0];
    EXPECT_EQ(m_diag[1], Said("written again"));
}

// A device that fills up in the middle of a record takes part of it and reports success for
// that part: the part is taken back, the failure is said once, and writing goes on once there
// is room again.
TEST_F(Writer, AShortWriteLeavesNoTornRecord) {
    FileCallWatch watch;
    Launch();
    Click(IDC_ADD_LOCAL);
    const std::string before = kLaunch + Record("Null", "Add DSA Local", "Adding Local");
    watch.ShortWrites(true);
    Click(IDC_SUCCEEDED);
    Click(IDC_CHANGE_LOCAL);
    EXPECT_EQ(m_dlg->State().str(), "Changing Local") << "the simulation goes on";
    EXPECT_EQ(LogFile(), before) << "part of a record was left in the log";
    watch.ShortWrites(false);
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(LogFile(), before + Record("Changing Local", "Succeeded", "Nominal"));
    ASSERT_EQ(m_diag.size(), 2u);
    EXPECT_EQ(m_diag[0].rfind(Said("cannot write: "), 0), 0u) << m_diag[0];
    EXPECT_EQ(m_diag[1], Said("written again"));
}

// The host system's name of a file in the working directory, where the compatibility layer
// tells it; empty elsewhere.
std::string HostName(const wchar_t* name) {
    using Fn = char*(__cdecl*)(const wchar_t*);
    const auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* host = fn ? fn(name) : nullptr;
    if (!host)
        return {};
    std::string path = host;
    ::HeapFree(::GetProcessHeap(), 0, host);
    return path;
}

// Runs a command of the host system and waits until `gone` is no more: the compatibility layer
// passes on neither its end nor its exit status.
bool RunOnHostUntilGone(std::string line, const char* gone) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    for (const ULONGLONG deadline = ::GetTickCount64() + 20000; ::GetTickCount64() < deadline;
         ::Sleep(10))
        if (::GetFileAttributesA(gone) == INVALID_FILE_ATTRIBUTES)
            return true;
    return false;
}

// A log replaced under the program (an editor saves by renaming a new file over it) or removed:
// every later record goes to the file of that name, created where there is none, and that is
// said once. The platform's own rename refuses to replace a file held open under the
// compatibility layer, and its delete leaves the name until the last handle goes: the host's
// `mv` and `rm` do what a user's editor or shell beside the program does.
TEST_F(Writer, ALogReplacedOrRemovedKeepsEveryLaterRecord) {
    if (HostName(L"YOXLog.txt").empty())
        GTEST_SKIP() << "the host's mv and rm run only under the compatibility layer";
    const std::string other = Record("Nominal", "Ended", "Null");
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        TempWorkDir dir;
        m_diag.clear();
        Launch();
        Click(IDC_ADD_LOCAL);
        WriteBytes("saved.tmp", other);
        const std::string log = HostName(L"YOXLog.txt"), saved = HostName(L"saved.tmp");
        ASSERT_TRUE(replaced ? RunOnHostUntilGone("Z:\\bin\\mv " + saved + " " + log, "saved.tmp")
                             : RunOnHostUntilGone("Z:\\bin\\rm " + log, "YOXLog.txt"));
        Click(IDC_SUCCEEDED);
        Click(IDC_CHANGE_LOCAL);
        EXPECT_EQ(LogFile(), (replaced ? other : "") +
                                 Record("Adding Local", "Succeeded", "Nominal") +
                                 Record("Nominal", "Change DSC Local", "Changing Local"));
        EXPECT_EQ(m_diag, std::vector<std::string>{
                              Said(replaced ? "replaced; writing goes on in the new file"
                                            : "removed; writing goes on in a new file")});
        m_dlg.reset();
    }
}

// A log that cannot be opened at the start (its name a directory) is opened by the first record
// after the directory has gone, and that writing works again is said.
TEST_F(Writer, ALogThatCouldNotBeOpenedIsOpenedOnceItCanBe) {
    ASSERT_TRUE(::CreateDirectoryA("YOXLog.txt", nullptr));
    Launch();
    Click(IDC_ADD_LOCAL);
    ASSERT_TRUE(::RemoveDirectoryA("YOXLog.txt"));
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(LogFile(), Record("Adding Local", "Succeeded", "Nominal"));
    EXPECT_EQ(m_diag, (std::vector<std::string>{Said("cannot open for appending: Is a directory"),
                                                Said("written again")}));
}

// The lock's range, which every instance takes before it appends.
OVERLAPPED WritersLock() {
    OVERLAPPED range{};
    range.Offset = 0xFFFFFFF0u;
    range.OffsetHigh = 0x7FFFFFFFu;
    return range;
}

TEST_F(Writer, AnInstanceStoppedHoldingTheLockFailsRecordsButStopsNothing) {
    SetLogLockWait(200); // the product waits 5 s
    Launch();
    // Another instance, stopped in the middle of its write: it holds the lock and never lets go.
    const HANDLE other = ::CreateFileA("YOXLog.txt", FILE_APPEND_DATA | FILE_READ_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED range = WritersLock();
    ASSERT_TRUE(
        ::LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range));
    // Should the writer wait for ever, the lock is let go at last, so that this test fails
    // rather than hangs.
    const HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Guard {
        HANDLE file, done;
    } guard{other, done};
    const HANDLE watchdog = ::CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            const auto* g = static_cast<Guard*>(p);
            if (::WaitForSingleObject(g->done, 30000) == WAIT_TIMEOUT) {
                OVERLAPPED r = WritersLock();
                ::UnlockFileEx(g->file, 0, 1, 0, &r);
            }
            return 0;
        },
        &guard, 0, nullptr);
    ASSERT_NE(watchdog, nullptr);

    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(m_dlg->State().str(), "Adding Local") << "the simulation goes on";
    EXPECT_EQ(LogFile(), kLaunch) << "the record is not written without the lock";
    ASSERT_EQ(m_diag.size(), 1u);
    EXPECT_EQ(m_diag[0].rfind(Said("cannot write: "), 0), 0u) << m_diag[0];

    ::SetEvent(done);
    ::WaitForSingleObject(watchdog, INFINITE);
    ::CloseHandle(watchdog);
    ::CloseHandle(done);
    range = WritersLock();
    ::UnlockFileEx(other, 0, 1, 0, &range);
    ::CloseHandle(other);
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(LogFile(), kLaunch + Record("Adding Local", "Succeeded", "Nominal"));
    ASSERT_EQ(m_diag.size(), 2u);
    EXPECT_EQ(m_diag[1], Said("written again"));
}

} // namespace
