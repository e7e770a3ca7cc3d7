// The writer under faults that other processes and the system set up around the program:
// a file-size limit in the middle of a record, a sync that fails, a FIFO named like the log and
// a lease held on it. The driver starts as the program does; the test only sets up the fault.
#include "FaultSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A file size limit (`ulimit -f`) reached in the middle of a record: the kernel takes part of
// it, then refuses the rest, with a signal that kills by default. Nothing of the record stays,
// the failure is said once, every later record is tried, and writing goes on once there is room.
TEST(FaultsProcess, FileSizeLimitInARecordTearsNothingAndWritingGoesOn) {
    TempWorkDir dir;
    const fs::path err = dir.path() / "stderr.txt";
    ChildProcess child(DriverIn(dir.path(), err));
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    ASSERT_TRUE(Do(child, "click 1000"));
    const std::string before = kLaunch + Record("Null", "Add DSA Local", "Adding Local");
    ASSERT_EQ(ReadFile(dir.path() / kLog), before);

    rlimit saved;
    ASSERT_EQ(prlimit(child.Pid(), RLIMIT_FSIZE, nullptr, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = before.size() + 20;
    ASSERT_EQ(prlimit(child.Pid(), RLIMIT_FSIZE, &full, nullptr), 0);
    std::optional<Answer> a = Do(child, "click 1004");
    ASSERT_TRUE(a) << "the program died";
    EXPECT_EQ(a->row, "Nominal");
    a = Do(child, "click 1002");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->row, "Changing Local");
    EXPECT_EQ(ReadFile(dir.path() / kLog), before) << "part of a record was left in the log";

    ASSERT_EQ(prlimit(child.Pid(), RLIMIT_FSIZE, &saved, nullptr), 0);
    ASSERT_TRUE(Do(child, "click 1003"));
    EXPECT_TRUE(ExitsCleanly(child));
    EXPECT_EQ(ReadFile(dir.path() / kLog),
              before + Record("Changing Local", "Change DSC Remote", "Changing Remote"));
    EXPECT_EQ(ReadFile(err), DriverSaid("write", std::strerror(EFBIG)) + kWrittenAgain);
}

// Each record is on the device when the window shows it: synced after its write, and the
// directory too once the file has been created; a sync that fails is a write that failed.
TEST(FaultsProcess, EachRecordIsSyncedBeforeTheWindowShowsIt) {
    TempWorkDir dir;
    const fs::path calls = dir.path() / "calls.txt", failing = dir.path() / "device-fails";
    const fs::path err = dir.path() / "stderr.txt";
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        asan += ":"s + options;
    ChildProcess::Options options = DriverIn(dir.path(), err);
    options.extraEnv.insert(options.extraEnv.end(), {"LD_PRELOAD="s + YOX_SYNC_WATCH_PATH,
                                                     "YOX_SYNC_WATCH=" + calls.string(),
                                                     "YOX_SYNC_FAIL=" + failing.string(), asan});
    ChildProcess child(options);
    ASSERT_TRUE(child.Started());
    const std::string record = "write log\nfdatasync log\n";
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    EXPECT_EQ(ReadFile(calls), record + "fsync dir\n") << "the launch creates the log";
    ASSERT_TRUE(Do(child, "click 1000"));
    ASSERT_TRUE(Do(child, "click 1012"));
    ASSERT_TRUE(Do(child, "click 1014"));
    ASSERT_TRUE(Do(child, "click 1011"));
    EXPECT_EQ(ReadFile(calls), record + "fsync dir\n" + record + record)
        << "a record each for the event and the restart, no more";

    WriteFile(failing, "");
    ASSERT_TRUE(Do(child, "click 1001"));
    ASSERT_TRUE(Do(child, "click 1004"));
    fs::remove(failing);
    ASSERT_TRUE(Do(child, "click 1002"));
    EXPECT_TRUE(ExitsCleanly(child));
    EXPECT_EQ(ReadFile(dir.path() / kLog),
              Record("Null", "Restart", "Null") +
                  Record("Nominal", "Change DSC Local", "Changing Local"))
        << "a record that could not be synced stays in the log";
    EXPECT_EQ(ReadFile(err), DriverSaid("write", std::strerror(EIO)) + kWrittenAgain);
}

// The descriptors a process holds, by number.
std::set<int> OpenDescriptors(pid_t pid) {
    std::set<int> fds;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        fds.insert(std::stoi(fd.path().filename().string()));
    return fds;
}

// No descriptor left for the directory once the log has been created (as with `ulimit -n` at
// its edge): the records are written and synced, so they stay; that the new name could not be
// synced is said once, and not tried again at every record.
TEST(FaultsProcess, DirectoryThatCannotBeSyncedLosesNoRecord) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own at the limit";
    TempWorkDir dir;
    const fs::path err = dir.path() / "stderr.txt";
    ChildProcess child(DriverIn(dir.path(), err));
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    ASSERT_TRUE(Do(child, "click 1000"));
    fs::remove(dir.path() / kLog);

    // Restart closes the writer and creates the log anew: the log then takes the lowest free
    // number and the directory would take the next, which the limit refuses.
    std::set<int> held = OpenDescriptors(child.Pid());
    for (auto it = held.begin(); it != held.end(); ++it)
        if (fs::read_symlink(fs::path("/proc/" + std::to_string(child.Pid()) + "/fd") /
                             std::to_string(*it))
                .string()
                .ends_with(std::string(kLog) + " (deleted)")) {
            held.erase(it);
            break;
        }
    std::vector<int> free;
    for (int fd = 0; free.size() < 2; ++fd)
        if (!held.count(fd))
            free.push_back(fd);
    rlimit saved;
    ASSERT_EQ(prlimit(child.Pid(), RLIMIT_NOFILE, nullptr, &saved), 0);
    rlimit edge = saved;
    edge.rlim_cur = static_cast<rlim_t>(free[1]);
    ASSERT_EQ(prlimit(child.Pid(), RLIMIT_NOFILE, &edge, nullptr), 0);
    for (const char* command : {"click 1011", "click 1001", "click 1004", "click 1002"})
        ASSERT_TRUE(Do(child, command)) << command << ": " << ReadFile(err);
    ASSERT_EQ(prlimit(child.Pid(), RLIMIT_NOFILE, &saved, nullptr), 0);
    EXPECT_TRUE(ExitsCleanly(child));
    EXPECT_EQ(ReadFile(dir.path() / kLog),
              Record("Adding Local", "Restart", "Null") +
                  Record("Null", "Add DSA Remote", "Adding Remote") +
                  Record("Adding Remote", "Succeeded", "Nominal") +
                  Record("Nominal", "Change DSC Local", "Changing Local"));
    EXPECT_EQ(ReadFile(err), DriverSaid("sync its directory", std::strerror(EMFILE)));
}

// A FIFO named like the log, with a reader that never reads: the writer refuses it, where a
// write would block for good once the pipe is full.
TEST(FaultsProcess, FifoLogWithAReaderThatDoesNotReadIsRefused) {
    TempWorkDir dir;
    const fs::path fifo = dir.path() / kLog, err = dir.path() / "stderr.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ChildProcess child(DriverIn(dir.path(), err));
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    constexpr int kSteps = 2000; // far more than a pipe holds
    ASSERT_TRUE(child.Send("walk " + std::to_string(kSteps) + " 5"));
    for (int i = 0; i < kSteps; ++i)
        ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs))) << "stalled at step " << i;
    EXPECT_TRUE(ExitsCleanly(child));
    ::close(reader);
    const std::string said = ReadFile(err);
    EXPECT_TRUE(said.starts_with(DriverSaid("open for appending", "Not a regular file"))) << said;
    EXPECT_EQ(said.find("cannot write"), std::string::npos) << said;
}

// Another process holds a lease on the log, as a network file system's delegation shows on
// Linux: an open that conflicts with it waits until the holder, told by a signal, lets go.
// This holder lets go a moment after being told.
class LeaseHolder {
public:
    LeaseHolder(const fs::path& file, int type) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        const std::string path = file.string();
        m_pid = ::fork();
        if (m_pid == 0) {
            sigset_t io;
            sigemptyset(&io);
            sigaddset(&io, SIGIO);
            sigprocmask(SIG_BLOCK, &io, nullptr);
            const int fd = ::open(path.c_str(), O_RDONLY);
            const char held = fd >= 0 && ::fcntl(fd, F_SETLEASE, type) == 0 ? 'h' : '-';
            if (::write(pipe[1], &held, 1) != 1 || held != 'h')
                ::_exit(1);
            const timespec patience{60, 0};
            if (sigtimedwait(&io, nullptr, &patience) != SIGIO)
                ::_exit(2);
            const timespec moment{0, 300'000'000};
            nanosleep(&moment, nullptr);
            const char broken = 'b';
            if (::write(pipe[1], &broken, 1) != 1)
                ::_exit(3);
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            ::_exit(0);
        }
        ::close(pipe[1]);
        m_pipe = pipe[0];
        m_held = m_pid > 0 && Next(10'000) == 'h';
    }
    ~LeaseHolder() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_pipe >= 0)
            ::close(m_pipe);
    }
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    bool Held() const { return m_held; }
    bool Broken() { return Next(0) == 'b'; } // the holder was told to let go

private:
    char Next(int timeoutMs) {
        pollfd p{m_pipe, POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, timeoutMs) != 1 || ::read(m_pipe, &c, 1) != 1)
            return 0;
        return c;
    }
    pid_t m_pid = -1;
    int m_pipe = -1;
    bool m_held = false;
};

// With /proc the writer opens the very file it looked at through its descriptor; without it
// (a container, a chroot) by name, which must wait for the lease just the same.
class LeaseFaults : public ::testing::TestWithParam<bool> {};

TEST_P(LeaseFaults, OpensWaitForALeaseToBeLetGo) {
    const bool withProc = GetParam();
    TempWorkDir dir;
    const fs::path log = dir.path() / kLog, err = dir.path() / "stderr.txt";
    WriteFile(log, "");
    ChildProcess::Options options = DriverIn(dir.path(), err);
    if (!withProc) {
        // A mount namespace of the driver's own, /proc hidden under an empty file system; unshare
        // and sh exec, so that the driver keeps the process id.
        if (std::system("unshare -m true 2>/dev/null") != 0)
            GTEST_SKIP() << "no mount namespace here (unshare -m needs root or a user namespace)";
        if (kSanitized)
            GTEST_SKIP() << "the sanitizer's runtime needs /proc";
        options.argv = {
            "/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount -t tmpfs none /proc && exec \"$0\"",
            YOX_DRIVER_PATH};
    }
    std::optional<ChildProcess> child;
    {
        // A read lease is broken by an open for writing: the launch's.
        LeaseHolder lease(log, F_RDLCK);
        if (!lease.Held())
            GTEST_SKIP() << "no leases on this file system";
        child.emplace(options);
        ASSERT_TRUE(ParseAnswer(child->ReadLine(kAnswerTimeoutMs)));
        EXPECT_TRUE(lease.Broken());
        EXPECT_EQ(ReadFile(log), kLaunch);
    }
    // A write lease is broken by any open: Show Log's, of a log put in place since.
    const std::string other = Record("Nominal", "Ended", "Null");
    WriteFile(dir.path() / "other", other);
    fs::rename(dir.path() / "other", log);
    LeaseHolder lease(log, F_WRLCK);
    ASSERT_TRUE(lease.Held());
    ASSERT_TRUE(Do(*child, "click 1012"));
    EXPECT_TRUE(lease.Broken());
    ASSERT_TRUE(child->Send("view"));
    EXPECT_EQ(child->ReadLine(kAnswerTimeoutMs),
              "view Former State: Nominal\\nEvent: Ended\\nNew State: Null\\n");
    // Restart empties the file it opened, and only that.
    ASSERT_TRUE(Do(*child, "click 1014"));
    ASSERT_TRUE(Do(*child, "click 1011"));
    EXPECT_TRUE(ExitsCleanly(*child));
    EXPECT_EQ(ReadFile(log), Record("Null", "Restart", "Null"));
    EXPECT_EQ(ReadFile(err), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, LeaseFaults, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithProc" : "WithoutProc");
});

} // namespace
