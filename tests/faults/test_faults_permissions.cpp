// Permission faults: a working directory or a log the program may not write, with the
// program in a process of its own run as a user without rights (as nobody when run as root).
#include "FaultSupport.h"

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Permission faults: root writes through permission bits, so as root the program runs as
// nobody. Each step's command (or "chmod MODE", which the test does to the working directory),
// what the program says on standard error then (if anything), and the row the window shows
// after it.
struct PermissionStep {
    const char* command;
    // With nullptr the step must add no line; this is checked only at the end, when all lines are
    // compared.
    const char* said; // what follows "YOXLog.txt: "
    // For the command "view" this is the expected text of the log view instead, and viewing is
    // then not looked at. A chmod step uses neither.
    const char* row;
    // Compared with whether Next State Trans. is enabled in the answer.
    bool viewing;
};
struct PermissionCase {
    const char* name;
    const char* dir;
    mode_t dirMode;
    const char* log; // its content, nullptr for none
    std::vector<PermissionStep> steps;
    const char* launchSaid = nullptr; // nullptr: the launch's open for appending is denied,
                                      // else what follows "YOXLog.txt: "
    std::string logAfter = {};        // empty: the log as it was
};

// The answer to "view" is read as one line, so a line end in the view is expected as the two
// characters backslash and n.
const std::string kLaunchView = "Former State: \\nEvent: Simulation launched\\nNew State: Null\\n";

// googletest finds this by argument lookup and prints the case's name in its messages rather than
// the bytes of the struct.
void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class PermissionFaults : public ::testing::TestWithParam<PermissionCase> {};

// Sets up the directory and the log, takes the rights away, then drives the program step by step,
// one answer per command. The lines expected on standard error are gathered on the way and
// compared once the program has exited, when the file is complete.
TEST_P(PermissionFaults, SimulationGoesOnAndEachFailureIsSaidOnceOnStandardError) {
    const PermissionCase& c = GetParam();
    TempWorkDir dir;
    const fs::path cwd = dir.path() / c.dir;
    fs::create_directory(cwd);
    std::vector<std::string> argv = {YOX_DRIVER_PATH};
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || !fs::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "as root, permission faults need user nobody and setpriv";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                "--regid=" + std::to_string(gid), "--clear-groups", YOX_DRIVER_PATH};
        // The other user must be able to pass through the parent directory to reach the working
        // directory and the cache.
        fs::permissions(dir.path(), fs::perms(0755));
    }
    const fs::path cache = dir.path() / "cache"; // the toolkit's runtime and cache directory
    fs::create_directory(cache);
    // A runtime directory has to belong to its user and be open to that user alone, or Qt
    // complains about it.
    fs::permissions(cache, fs::perms(0700));
    if (c.log)
        WriteFile(cwd / kLog, c.log);
    // The program's user becomes the owner, so that the owner bits of the modes decide. With 0300,
    // a user who is not the owner would have no rights at all, not even to enter.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(cwd.c_str(), uid, gid), 0);
        ASSERT_EQ(chown(cache.c_str(), uid, gid), 0);
        if (c.log) {
            ASSERT_EQ(chown((cwd / kLog).c_str(), uid, gid), 0);
        }
    }
    if (c.log)
        fs::permissions(cwd / kLog, fs::perms(0444));
    // Comes last: without root, the test itself could not create the log in a directory of mode
    // 0555.
    fs::permissions(cwd, fs::perms(c.dirMode));

    const fs::path errPath = dir.path() / "stderr.txt";
    ChildProcess::Options options{argv,
                                  cwd,
                                  errPath,
                                  {"QT_QPA_PLATFORM=offscreen", "XDG_CACHE_HOME=" + cache.string(),
                                   "XDG_RUNTIME_DIR=" + cache.string(), "HOME=" + cache.string()}};
    ChildProcess child(options);
    ASSERT_TRUE(child.Started());
    const std::optional<Answer> launch = ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
    if (!launch) {
        const std::optional<int> status = child.Wait(kAnswerTimeoutMs);
        // By convention 126 and 127 mean that a command could not be executed or was not found.
        // That says nothing about the program, so the test is skipped; an earlier exit with
        // another status, or a death by signal, is a failure.
        if (status && WIFEXITED(*status) && WEXITSTATUS(*status) >= 126)
            GTEST_SKIP() << "the driver cannot run as user " << uid << ": " << ReadFile(errPath);
        FAIL() << "no answer from the driver: " << ReadFile(errPath);
    }
    // Every case expects exactly one line from the launch, ahead of those of its steps.
    std::vector<std::string> expected = {
        c.launchSaid ? "yox_driver: " + std::string(kLog) + ": " + c.launchSaid
                     : Said("yox_driver", "open for appending", std::strerror(EACCES))};
    for (const PermissionStep& s : c.steps) {
        SCOPED_TRACE(s.command);
        if (const std::string_view mode(s.command); mode.starts_with("chmod ")) {
            // The mode is read as octal: "chmod 755" leaves "755" after six characters, which
            // gives 0755. Nothing is sent to the program, so there is no answer to wait for.
            fs::permissions(cwd, fs::perms(std::stoi(std::string(mode.substr(6)), nullptr, 8)));
            continue;
        }
        ASSERT_TRUE(child.Send(s.command));
        // Waiting for the answer keeps test and program in step, so a chmod that follows cannot
        // overtake the click before it.
        const std::optional<std::string> line = child.ReadLine(kAnswerTimeoutMs);
        ASSERT_TRUE(line);
        if (s.said)
            expected.push_back("yox_driver: " + std::string(kLog) + ": " + s.said);
        if (std::string_view(s.command) == "view") {
            EXPECT_EQ(*line, "view " + std::string(s.row));
            continue;
        }
        const std::optional<Answer> a = ParseAnswer(line);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->row, s.row);
        EXPECT_EQ(a->Enabled(IDC_NEXT_TRANS), s.viewing);
    }
    // 2 is the value of IDCANCEL, the id of the Exit button. The click is still answered before
    // the process ends.
    ASSERT_TRUE(child.Send("click 2"));
    ASSERT_TRUE(child.ReadLine(kAnswerTimeoutMs));
    const std::optional<int> status = child.Wait(kAnswerTimeoutMs);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    // Only the program's own lines count; a toolkit may warn about its caches.
    std::vector<std::string> said;
    std::istringstream err(ReadFile(errPath));
    for (std::string line; std::getline(err, line);)
        if (line.starts_with("yox_driver: "))
            said.push_back(line);
    // The whole sequence is compared, so a missing, repeated or misplaced line fails.
    // WorkingDirectoryNotWritable expects four: append denied at launch, then read missing, append
    // denied and truncate denied.
    EXPECT_EQ(said, expected);
    // Gives the rights back so that the log can be looked at and the directory removed afterwards.
    fs::permissions(cwd, fs::perms(0755));
    EXPECT_EQ(FileKind(cwd / kLog), !c.logAfter.empty() ? "file: " + c.logAfter
                                    : c.log             ? "file: " + std::string(c.log)
                                                        : "nothing");
}

// The steps keep only the c_str() pointers of these strings, so the strings have to outlive the
// cases; as constants of the namespace they do.
const std::string kDenied = std::strerror(EACCES);
const std::string kMissing = std::strerror(ENOENT);
const std::string kAppendDenied = "cannot open for appending: " + kDenied;
const std::string kTruncateDenied = "cannot open truncating: " + kDenied;
const std::string kReadMissing = "cannot open for reading: " + kMissing;
// Two records, so in LogReadOnly the first click 1013 shows the second record and the next one
// ends viewing.
const std::string kLaunchAndAdd = kLaunch + Record("Null", "Add DSA Local", "Adding Local");
const std::string kDirectoryUnsynced = "cannot sync its directory: " + kDenied;
// The first record of a log that was created only after the chmod; the launch and the add before
// it could not be written and are not in it.
const std::string kSucceededView =
    "Former State: Adding Local\\nEvent: Succeeded\\nNew State: Nominal\\n";

// A denial is said again only after a new attempt to open the log. In the first case click 1000
// adds no line, as the launch has already reported the denial, while leaving the view with click
// 1014 brings it anew. In the last case click 1011 empties the log, so logAfter starts with the
// Restart record. The case names become parts of test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, PermissionFaults,
    ::testing::Values(PermissionCase{"WorkingDirectoryNotWritable",
                                     "readonly",
                                     0555,
                                     nullptr,
                                     {{"click 1000", nullptr, "Adding Local", false},
                                      {"click 1012", kReadMissing.c_str(), "Adding Local", true},
                                      {"click 1013", nullptr, "Adding Local", true},
                                      {"click 1014", kAppendDenied.c_str(), "Null", false},
                                      {"click 1001", nullptr, "Adding Remote", false},
                                      {"click 1011", kTruncateDenied.c_str(), "Null", false},
                                      {"click 1000", nullptr, "Adding Local", false}}},
                      // Made writable while the program runs: the next record creates the log.
                      PermissionCase{"WorkingDirectoryMadeWritable",
                                     "readonly",
                                     0555,
                                     nullptr,
                                     {{"click 1000", nullptr, "Adding Local", false},
                                      {"chmod 755", nullptr, nullptr, false},
                                      {"click 1004", "written again", "Nominal", false},
                                      {"click 1012", nullptr, "Nominal", true},
                                      {"view", nullptr, kSucceededView.c_str(), true}},
                                     nullptr,
                                     Record("Adding Local", "Succeeded", "Nominal")},
                      PermissionCase{"LogReadOnly",
                                     "writable",
                                     0755,
                                     kLaunchAndAdd.c_str(),
                                     {{"click 1000", nullptr, "Adding Local", false},
                                      {"click 1012", nullptr, "Adding Local", true},
                                      {"view", nullptr, kLaunchView.c_str(), true},
                                      {"click 1013", nullptr, "Adding Local", true},
                                      {"click 1013", kAppendDenied.c_str(), "Null", false},
                                      {"click 1011", kTruncateDenied.c_str(), "Null", false},
                                      {"click 1001", nullptr, "Adding Remote", false}}},
                      // A directory the user may write and enter but not read: the log is
                      // created, written and synced, but the directory cannot be opened to
                      // sync the new name. Every record stays, and that is said once.
                      PermissionCase{"WorkingDirectoryNotReadable",
                                     "writeonly",
                                     0300,
                                     nullptr,
                                     {{"click 1000", nullptr, "Adding Local", false},
                                      {"click 1004", nullptr, "Nominal", false},
                                      {"click 1012", nullptr, "Nominal", true},
                                      {"view", nullptr, kLaunchView.c_str(), true},
                                      {"click 1014", nullptr, "Null", false},
                                      {"click 1001", nullptr, "Adding Remote", false},
                                      {"click 1011", nullptr, "Null", false},
                                      {"click 1000", nullptr, "Adding Local", false}},
                                     kDirectoryUnsynced.c_str(),
                                     Record("Adding Remote", "Restart", "Null") +
                                         Record("Null", "Add DSA Local", "Adding Local")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
