// Faults of the log file and of the process, and files that are not logs, through the real
// widgets: the window keeps working, the log holds exactly the records it should (none torn,
// doubled or lost beyond what the fault takes), each failure is said once on standard error
// and the window shows nothing of it; any file replays in bounded memory and comes to an end.
#include "ChildProcess.h"
#include "ReplayModel.h"
#include "SimFixture.h"
#include "TextFile.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using yox_model::ReplayModel;
using yox_model::ViewMatches;

namespace {

const char* const kLog = "YOXLog.txt";
const std::string kLaunch = Record("", "Simulation launched", "Null");

const std::map<int, std::string> kEventText = {
    {IDC_ADD_LOCAL, "Add DSA Local"},       {IDC_ADD_REMOTE, "Add DSA Remote"},
    {IDC_CHANGE_LOCAL, "Change DSC Local"}, {IDC_CHANGE_REMOTE, "Change DSC Remote"},
    {IDC_SUCCEEDED, "Succeeded"},           {IDC_FAILED, "Failed"},
    {IDC_ERRED_DELETED, "Error/Delete"},    {IDC_ENDED, "Ended"}};
const std::set<std::string> kStates = {"Null",    "Adding Local",   "Adding Remote",   "Add Failed",
                                       "Nominal", "Changing Local", "Changing Remote", "Deleting",
                                       "Deleted"};

// What the program says about a failed operation on the log.
std::string Said(const char* program, const std::string& operation, const std::string& reason) {
    return std::string(program) + ": " + kLog + ": cannot " + operation + ": " + reason;
}
std::string Said(const std::string& operation, const std::string& reason) {
    return Said(program_invocation_short_name, operation, reason);
}

// Collects what the log streams say for as long as it lives.
class Diagnostics {
public:
    Diagnostics() {
        SetTextFileDiagnosticSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~Diagnostics() { SetTextFileDiagnosticSink(nullptr); }
    std::vector<std::string> lines;
};

struct Rec {
    std::string former, event, next;
    bool operator==(const Rec&) const = default;
};

// Splits log bytes into whole records; false when anything else is left.
bool ParseRecords(std::string_view bytes, std::vector<Rec>* out) {
    static constexpr std::string_view kKeys[] = {"Former State: ", "Event: ", "New State: "};
    while (!bytes.empty()) {
        Rec r;
        std::string* fields[] = {&r.former, &r.event, &r.next};
        for (int k = 0; k < 3; ++k) {
            if (!bytes.starts_with(kKeys[k]))
                return false;
            bytes.remove_prefix(kKeys[k].size());
            const std::size_t end = bytes.find("\r\n");
            if (end == std::string_view::npos)
                return false;
            *fields[k] = bytes.substr(0, end);
            bytes.remove_prefix(end + 2);
        }
        if (!bytes.starts_with("\r\n"))
            return false;
        bytes.remove_prefix(2);
        out->push_back(std::move(r));
    }
    return true;
}

std::string FileKind(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (fs::is_symlink(st))
        return "symlink to " + fs::read_symlink(p, ec).string();
    if (fs::is_directory(st))
        return "directory";
    if (fs::is_regular_file(st))
        return "file: " + ReadFile(p);
    return "nothing";
}

// Whether this process holds a descriptor on one of the targets.
bool HoldsOpen(const std::vector<std::string>& targets) {
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        for (const std::string& t : targets)
            if (!ec && (target == t || target == t + " (deleted)"))
                return true;
    }
    return false;
}

bool NoWindowShows(const CFlowSimDlg& dlg) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != dlg.GetSafeHwnd())
            return false;
    return true;
}

// ---- the log cannot be written ------------------------------------------------------------

using Faults = SimFixture;

struct WriterFault {
    const char* name;
    void (*make)();
    void (*clear)();         // nullptr when it cannot be undone in place
    const char* openReason;  // why every open of the log for writing fails; nullptr: it opens
    const char* writeReason; // why a write fails, when the open succeeds
    const char* readReason;  // why Show Log cannot open the log
};

void PrintTo(const WriterFault& f, std::ostream* os) {
    *os << f.name;
}

class WriterFaults : public SimFixture, public ::testing::WithParamInterface<WriterFault> {};

// From launch through events, a forced state, Show Log, Quit, Restart and on: the window does
// what it always does, nothing of the failure shows in it, and each failed open is said once,
// as is the first failed write (later records are tried again, and said only once writing has
// worked in between).
TEST_P(WriterFaults, SimulationGoesOnAndEachFailureIsSaidOnce) {
    const WriterFault& f = GetParam();
    Diagnostics said;
    std::vector<std::string> expected;
    auto writerOpened = [&](const char* operation) {
        if (f.openReason)
            expected.push_back(Said(operation, f.openReason));
    };
    auto recordWritten = [&] {
        if (!f.openReason)
            expected.push_back(Said("write", f.writeReason));
    };
    f.make();
    const std::string kind = FileKind(kLog);

    Launch();
    writerOpened("open for appending");
    recordWritten();
    EXPECT_EQ(said.lines, expected);
    EXPECT_EQ(SelectedRow(), "Null");
    EXPECT_EQ(EnabledEventButtons(), "11000000");

    struct Step {
        int button; // 0: force the row
        const char* row;
        const char* enabled;
    };
    for (const Step& s :
         {Step{IDC_ADD_LOCAL, "Adding Local", "00001110"},
          Step{IDC_SUCCEEDED, "Nominal", "00110010"}, Step{0, "Deleting", "00001010"},
          Step{IDC_SUCCEEDED, "Deleted", "00001001"}, Step{IDC_ENDED, "Null", "11000000"}}) {
        s.button ? Click(s.button) : ClickRow(s.row);
        EXPECT_EQ(SelectedRow(), s.row);
        EXPECT_EQ(EnabledEventButtons(), s.enabled);
        EXPECT_EQ(LogView(), "");
    }
    EXPECT_EQ(said.lines, expected) << "a failed writer says nothing more";

    Click(IDC_SHOW_LOG);
    expected.push_back(Said("open for reading", f.readReason));
    EXPECT_TRUE(InViewingMode());
    for (int i = 0; i < 2; ++i) {
        Click(IDC_NEXT_TRANS);
        EXPECT_TRUE(InViewingMode()) << "an unreadable log never reaches its end";
        EXPECT_EQ(LogView(), "");
    }
    EXPECT_EQ(said.lines, expected);

    Click(IDC_QUIT_VIEW);
    writerOpened("open for appending");
    EXPECT_FALSE(InViewingMode());
    Click(IDC_ADD_REMOTE);
    recordWritten();
    EXPECT_EQ(SelectedRow(), "Adding Remote");
    EXPECT_EQ(said.lines, expected);

    Click(IDC_RESTART);
    writerOpened("open truncating");
    recordWritten();
    EXPECT_EQ(SelectedRow(), "Null");
    EXPECT_EQ(EnabledEventButtons(), "11000000");
    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(said.lines, expected);
    EXPECT_EQ(LogView(), "");
    EXPECT_TRUE(NoWindowShows(*m_dlg));
    EXPECT_EQ(FileKind(kLog), kind) << "the fault is left as it was";

    if (f.clear) {
        // Restart is the way back to a working log.
        f.clear();
        Click(IDC_RESTART);
        Click(IDC_ADD_REMOTE);
        EXPECT_EQ(LogFile(), Record("Adding Local", "Restart", "Null") +
                                 Record("Null", "Add DSA Remote", "Adding Remote"));
        EXPECT_EQ(said.lines, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriterFaults,
    ::testing::Values(
        WriterFault{"LogIsADirectory", [] { fs::create_directory(kLog); }, [] { fs::remove(kLog); },
                    "Is a directory", nullptr, "Is a directory"},
        // Only a regular file is a log: a device or a FIFO could hang a write.
        WriterFault{"LogIsASymlinkToDevFull", [] { fs::create_symlink("/dev/full", kLog); },
                    [] { fs::remove(kLog); }, "Not a regular file", nullptr, "Not a regular file"},
        // Root may write anywhere, but not in a directory that no longer exists.
        WriterFault{"WorkingDirectoryRemoved", [] { fs::remove(fs::current_path()); }, nullptr,
                    std::strerror(ENOENT), nullptr, std::strerror(ENOENT)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the log changes under the program ----------------------------------------------------

TEST_F(Faults, LogDeletedWhileRunningAndBeforeShowLog) {
    Diagnostics said;
    Launch();
    Click(IDC_ADD_LOCAL);
    fs::remove(kLog);
    // The record goes to the file the program holds open, which no longer has a name.
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_FALSE(fs::exists(kLog));
    EXPECT_TRUE(said.lines.empty());

    Click(IDC_SHOW_LOG);
    const std::vector<std::string> missing{Said("open for reading", std::strerror(ENOENT))};
    EXPECT_EQ(said.lines, missing);
    EXPECT_TRUE(InViewingMode());
    Click(IDC_NEXT_TRANS);
    EXPECT_TRUE(InViewingMode());
    EXPECT_EQ(LogView(), "");
    Click(IDC_QUIT_VIEW);
    EXPECT_EQ(LogFile(), "") << "leaving the view starts a new log";
    Click(IDC_ADD_LOCAL);
    Click(IDC_SUCCEEDED);
    EXPECT_EQ(LogFile(), Record("Null", "Add DSA Local", "Adding Local") +
                             Record("Adding Local", "Succeeded", "Nominal"));

    fs::remove(kLog);
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(said.lines.back(), missing[0]);
    Click(IDC_QUIT_VIEW);
    Click(IDC_ADD_LOCAL);
    EXPECT_EQ(LogFile(), Record("Null", "Add DSA Local", "Adding Local"));
    EXPECT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(LogView(), "");
}

TEST_F(Faults, LogDeletedOrReplacedWhileViewingReplaysWhatWasOpened) {
    const std::string r1 = Record("Null", "Add DSA Local", "Adding Local");
    const std::string r2 = Record("Adding Local", "Succeeded", "Nominal");
    const std::string v1 = "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n";
    const std::string v2 = "Former State: Adding Local\nEvent: Succeeded\nNew State: Nominal\n";
    const std::string other = Record("Nominal", "Ended", "Null") + Record("", "X", "Y");
    Diagnostics said;
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        WriteFile(kLog, "");
        Launch();
        Click(IDC_ADD_LOCAL);
        Click(IDC_SUCCEEDED);
        Click(IDC_SHOW_LOG);
        if (replaced) {
            WriteFile("other", other);
            fs::rename("other", kLog);
        } else {
            fs::remove(kLog);
        }
        EXPECT_EQ(LogView(), "Former State: \nEvent: Simulation launched\nNew State: Null\n");
        Click(IDC_NEXT_TRANS);
        EXPECT_EQ(LogView(), v1);
        Click(IDC_NEXT_TRANS);
        EXPECT_EQ(LogView(), v2);
        Click(IDC_NEXT_TRANS);
        EXPECT_FALSE(InViewingMode());
        Click(IDC_ADD_REMOTE);
        EXPECT_EQ(LogFile(),
                  (replaced ? other : "") + Record("Null", "Add DSA Remote", "Adding Remote"));
        m_dlg.reset();
    }
    EXPECT_TRUE(said.lines.empty());
}

// ---- Exit ---------------------------------------------------------------------------------

class ExitFixture : public SimFixture {
public:
    using SimFixture::Click;
    QWidget* Window() const { return m_dlg->GetSafeHwnd(); }
};

struct ExitMode {
    const char* name;
    void (*beforeLaunch)();
    void (*afterLaunch)(ExitFixture&); // brings the window into the mode
};

TEST_F(ExitFixture, ExitInEveryModeClosesTheLogAndWritesNothing) {
    static const ExitMode kModes[] = {
        {"simulating", [] {}, [](ExitFixture&) {}},
        {"viewing", [] {}, [](ExitFixture& f) { f.Click(IDC_SHOW_LOG); }},
        {"viewing ended", [] {},
         [](ExitFixture& f) {
             f.Click(IDC_SHOW_LOG);
             f.Click(IDC_NEXT_TRANS);
         }},
        {"viewing a deleted log", [] {},
         [](ExitFixture& f) {
             fs::remove(kLog);
             f.Click(IDC_SHOW_LOG);
         }},
        {"writer never opened", [] { fs::create_directory(kLog); },
         [](ExitFixture& f) { f.Click(IDC_ADD_LOCAL); }},
        {"writer refused", [] { fs::create_symlink("/dev/full", kLog); },
         [](ExitFixture& f) { f.Click(IDC_ADD_LOCAL); }},
    };
    struct Way {
        const char* name;
        void (*exit)(ExitFixture&);
    };
    static const Way kWays[] = {
        {"the Exit button", [](ExitFixture& f) { f.Click(IDCANCEL); }},
        {"Escape", [](ExitFixture& f) { QTest::keyClick(f.Window(), Qt::Key_Escape); }},
        {"the close box", [](ExitFixture& f) { f.Window()->close(); }},
    };
    Diagnostics said;
    for (const ExitMode& mode : kModes) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(mode.name) + ", by " + way.name);
            for (const auto& entry : fs::directory_iterator(m_dir.path()))
                fs::remove_all(entry.path());
            mode.beforeLaunch();
            Launch(true);
            mode.afterLaunch(*this);
            const std::string before = FileKind(kLog);
            const std::size_t saidBefore = said.lines.size();
            way.exit(*this);
            EXPECT_TRUE(m_dlg->IsEnded());
            EXPECT_EQ(m_dlg->GetResult(), IDCANCEL);
            EXPECT_FALSE(m_dlg->GetSafeHwnd()->isVisible());
            const std::string log = (m_dir.path() / kLog).string();
            EXPECT_FALSE(HoldsOpen({log, "/dev/full"})) << "the log is closed at Exit";
            m_dlg.reset();
            EXPECT_EQ(FileKind(kLog), before);
            EXPECT_EQ(said.lines.size(), saidBefore) << "Exit itself fails at nothing";
        }
    }
}

// ---- files that are not logs ----------------------------------------------------------------

long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":"))
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

long long CharsRead() {
    std::ifstream in("/proc/self/io");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("rchar:"))
            return std::stoll(line.substr(6));
    return -1;
}

// Peak memory of the replay: the peak is reset first, so that making the file does not count.
class MemoryWatch {
public:
    MemoryWatch() {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = StatusKb("VmRSS");
    }
    long GrowthKb() const { return StatusKb("VmHWM") - m_start; }

private:
    long m_start;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false; // the sanitizer keeps freed memory back
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

constexpr long kMemoryBoundKb = 16 * 1024;

std::string Mismatch(const std::string& shown, const ReplayModel::View& want) {
    std::size_t i = 0;
    while (i < shown.size() && i < want.text.size() && shown[i] == want.text[i])
        ++i;
    std::ostringstream out;
    out << "view of " << shown.size() << " characters, model " << want.length << " (kept "
        << want.text.size() << "), first difference at " << i << ": shown \"" << shown.substr(i, 40)
        << "\", model \"" << want.text.substr(i, 40) << "\"";
    return out.str();
}

class BadInput : public SimFixture {
protected:
    // Replays the log from Show Log until viewing ends, every view checked against the model,
    // at most maxClicks clicks on Next State Trans.
    void ReplayAsModelSays(std::size_t maxClicks, bool render = false) {
        std::ifstream in(kLog, std::ios::binary);
        ReplayModel model(&in);
        const auto size = fs::file_size(kLog);
        Click(IDC_SHOW_LOG);
        ReplayModel::View want = model.ShowLog();
        ASSERT_TRUE(InViewingMode());
        ASSERT_TRUE(ViewMatches(LogView(), want))
            << "after Show Log: " << Mismatch(LogView(), want);
        for (std::size_t clicks = 1;; ++clicks) {
            if (render && clicks < 8)
                m_dlg->GetSafeHwnd()->grab(); // lays the pane's text out as a screen would
            ASSERT_LE(clicks, maxClicks) << "viewing has not ended";
            Click(IDC_NEXT_TRANS);
            want = model.Next();
            if (want.ended) {
                EXPECT_FALSE(InViewingMode());
                EXPECT_EQ(LogView(), "");
                break;
            }
            ASSERT_TRUE(InViewingMode()) << "click " << clicks;
            ASSERT_TRUE(ViewMatches(LogView(), want))
                << "click " << clicks << ": " << Mismatch(LogView(), want);
        }
        EXPECT_EQ(fs::file_size(kLog), size) << "replaying wrote to the log";
        EXPECT_EQ(EnabledEventButtons(), "11000000");
    }
};

// Writes the file in 1 MiB blocks, each made by fill(block index).
void WriteBlocks(const char* name, std::size_t blocks,
                 const std::function<void(std::size_t, std::string&)>& fill) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::string block;
    for (std::size_t i = 0; i < blocks; ++i) {
        block.clear();
        fill(i, block);
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    ::close(fd);
}

std::string RandomBytes(std::size_t n, unsigned seed, bool withEndOfText) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) {
        c = static_cast<char>(rng() & 0xff);
        if (!withEndOfText && c == '\x1a')
            c = 'Z';
    }
    return s;
}

struct SmallFixture {
    const char* name;
    std::string bytes;
};

std::vector<SmallFixture> SmallFixtures() {
    std::string nuls(64 * 1024, '\0');
    const std::string nulLines = "Former State: a\0b\r\nEvent: \0\r\nNew State: x\r\n\r\n"
                                 "\0\r\nEvent: after\r\n\r\n"s;
    const std::string badUtf8 =
        "Former State: \xc3\x28\xa0\xa1\r\nEvent: \xe2\x28\xa1 \xf0\x28\x8c\xbc\r\n"
        "New State: \xc0\xaf \xed\xa0\x80 \xf8\x88\x80\x80\x80 \xff\xfe\r\n\r\n"
        "\x80\x81\x82\r\n\xc2\r\n\x01\x02\x1b[31m\x7f\r\x0b\x0c\r\n\r\n"
        "Former State: \xe2\x82\r\n";
    std::string crs(5000, '\r');
    std::string emptyLines;
    for (int i = 0; i < 2000; ++i)
        emptyLines += i % 3 ? "\r\n" : "\n";
    return {
        {"random bytes", RandomBytes(256 * 1024, 7, true)},
        {"random bytes without end-of-text", RandomBytes(1024 * 1024, 8, false)},
        {"NUL bytes", nuls + kLaunch + nuls.substr(0, 700) + kLaunch},
        {"NUL inside and at the start of lines", nulLines},
        {"invalid UTF-8 and control characters", badUtf8},
        {"runs of CR", crs + "\n" + crs + "\r\r\n\r\n" + crs},
        {"nothing but empty lines", emptyLines + kLaunch},
        {"end-of-text first", "\x1a" + kLaunch},
    };
}

TEST_F(BadInput, AnyFileReplaysAsTheModelSaysAndEnds) {
    for (const SmallFixture& f : SmallFixtures()) {
        SCOPED_TRACE(f.name);
        Launch(true);
        WriteFile(kLog, f.bytes);
        ReplayAsModelSays(f.bytes.size() + 3, true);
        m_dlg.reset();
    }
}

struct BigFixture {
    const char* name;
    std::size_t mib;
    void (*fill)(std::size_t, std::string&);
};

void PrintTo(const BigFixture& f, std::ostream* os) {
    *os << f.name;
}

class BigInput : public BadInput, public ::testing::WithParamInterface<BigFixture> {};

// A record of a hundred million characters is replayed in bounded memory, the view showing at
// least its beginning, and viewing then ends as usual.
TEST_P(BigInput, ReplaysInBoundedMemory) {
    const BigFixture& f = GetParam();
    Launch();
    WriteBlocks(kLog, f.mib, f.fill);
    const MemoryWatch memory;
    ReplayAsModelSays(4);
    if (kMemoryIsMeasurable) {
        EXPECT_LT(memory.GrowthKb(), kMemoryBoundKb) << "for a file of " << f.mib << " MiB";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BigInput,
    ::testing::Values(BigFixture{"OneLineOf100MiB", 100,
                                 [](std::size_t i, std::string& block) {
                                     block.assign(1 << 20, static_cast<char>('a' + i % 26));
                                     if (i == 99)
                                         block.replace(block.size() - 2, 2, "\r\n");
                                 }},
                      BigFixture{"LinesWithoutAnEmptyOne100MiB", 100,
                                 [](std::size_t i, std::string& block) {
                                     // Lines of 64 characters, the block's number in each.
                                     const std::string line =
                                         "Former State: block " + std::to_string(i) +
                                         std::string(64, '-').substr(0, 40) + "\r\n";
                                     while (block.size() + line.size() <= (1 << 20))
                                         block += line;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Show Log on a log of a gigabyte reads the records it shows, not the file.
TEST_F(BadInput, GigabyteLogShowsItsFirstRecordsWithoutReadingTheWholeFile) {
    if (std::getenv("YOX_SKIP_GIGABYTE_LOG"))
        GTEST_SKIP() << "YOX_SKIP_GIGABYTE_LOG is set";
    struct statvfs fsinfo;
    ASSERT_EQ(statvfs(".", &fsinfo), 0);
    if (static_cast<unsigned long long>(fsinfo.f_bavail) * fsinfo.f_frsize < (3ull << 30))
        GTEST_SKIP() << "less than 3 GiB free for a 1 GiB log";

    Launch();
    const std::string r1 = Record("Null", "Add DSA Local", "Adding Local");
    const std::string r2 = Record("Adding Local", "Succeeded", "Nominal");
    WriteBlocks(kLog, 1024, [&](std::size_t, std::string& block) {
        while (block.size() < (1 << 20))
            block += r1 + r2;
    });
    ASSERT_GE(fs::file_size(kLog), 1ull << 30);

    const MemoryWatch memory;
    const long long readBefore = CharsRead();
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(LogView(), "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n");
    Click(IDC_NEXT_TRANS);
    EXPECT_EQ(LogView(), "Former State: Adding Local\nEvent: Succeeded\nNew State: Nominal\n");
    EXPECT_TRUE(InViewingMode());
    EXPECT_LT(CharsRead() - readBefore, 16ll << 20) << "Show Log read far more than it shows";
    if (kMemoryIsMeasurable) {
        EXPECT_LT(memory.GrowthKb(), kMemoryBoundKb);
    }
    Click(IDC_QUIT_VIEW);
    EXPECT_EQ(EnabledEventButtons(), "11000000");
}

// ---- other processes ------------------------------------------------------------------------

constexpr int kAnswerTimeoutMs = 60'000; // a sanitized build starts slowly on a busy machine

struct Answer {
    std::string action, flags, row;
    bool Enabled(int id) const {
        static const int kOrder[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006,
                                     1007, 1008, 1011, 1012, 1013, 1014};
        for (std::size_t i = 0; i < std::size(kOrder); ++i)
            if (kOrder[i] == id)
                return flags[i] == '1';
        return false;
    }
};

std::optional<Answer> ParseAnswer(const std::optional<std::string>& line) {
    if (!line)
        return std::nullopt;
    Answer a;
    std::istringstream in(*line);
    in >> a.action >> a.flags;
    std::getline(in >> std::ws, a.row);
    if (a.flags.size() != 13)
        return std::nullopt;
    return a;
}

ChildProcess::Options DriverIn(const fs::path& cwd, const fs::path& stderrPath = {}) {
    return {{YOX_DRIVER_PATH}, cwd, stderrPath, {"QT_QPA_PLATFORM=offscreen"}};
}

// A random action that the window offers now, and the record it writes so far as it is known
// before it happens (the new state of an event is the program's to say).
struct Action {
    std::string command;
    Rec record;
};
Action PickAction(const Answer& now, std::mt19937& rng) {
    std::vector<int> events;
    for (const auto& [id, text] : kEventText)
        if (now.Enabled(id))
            events.push_back(id);
    if (events.empty() || rng() % 5 == 0) {
        std::string row;
        do {
            row = *std::next(kStates.begin(), static_cast<long>(rng() % kStates.size()));
        } while (row == now.row);
        return {"row " + row, {now.row, "State forced", row}};
    }
    const int id = events[rng() % events.size()];
    return {"click " + std::to_string(id), {now.row, kEventText.at(id), ""}};
}

// Killed at any moment, the program has lost no record that it showed: every record it
// acknowledged is in the log, whole, and at most the one then in flight follows.
TEST(FaultsProcess, KilledAtAnyMomentLosesNoShownRecord) {
    TempWorkDir dir;
    std::mt19937 rng(20240611);
    std::string before;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int mode = run % 4; // 0: while starting, 1: after an answer, 2 and 3: in flight
        ChildProcess child(DriverIn(dir.path()));
        ASSERT_TRUE(child.Started());
        std::string acked;
        std::optional<Rec> inFlight;
        if (mode == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 200'000));
            inFlight = Rec{"", "Simulation launched", "Null"};
        } else {
            std::optional<Answer> now = ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
            ASSERT_TRUE(now && now->action == "launch");
            acked += kLaunch;
            const int steps = static_cast<int>(rng() % 20);
            for (int s = 0; s <= steps; ++s) {
                const Action a = PickAction(*now, rng);
                ASSERT_TRUE(child.Send(a.command));
                if (s == steps && mode != 1) {
                    if (mode == 3)
                        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
                    inFlight = a.record;
                    break;
                }
                now = ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
                ASSERT_TRUE(now) << a.command;
                ASSERT_TRUE(a.record.next.empty() || a.record.next == now->row);
                acked += Record(a.record.former, a.record.event, now->row);
            }
        }
        child.Kill(SIGKILL);
        const std::optional<int> status = child.Wait(kAnswerTimeoutMs);
        ASSERT_TRUE(status && WIFSIGNALED(*status));

        const std::string now = ReadFile(dir.path() / kLog);
        ASSERT_TRUE(now.starts_with(before + acked)) << "an acknowledged record is missing";
        std::vector<Rec> extra;
        ASSERT_TRUE(
            ParseRecords(std::string_view(now).substr(before.size() + acked.size()), &extra))
            << "torn record";
        ASSERT_LE(extra.size(), inFlight ? 1u : 0u);
        if (!extra.empty()) {
            EXPECT_EQ(extra[0].former, inFlight->former);
            EXPECT_EQ(extra[0].event, inFlight->event);
            EXPECT_TRUE(inFlight->next.empty() ? kStates.count(extra[0].next) != 0
                                               : extra[0].next == inFlight->next);
        }
        before = now;
    }
}

// The records an instance wrote, in its order, from its answers.
std::vector<Rec> RecordsOf(const std::vector<Answer>& answers) {
    std::vector<Rec> out;
    std::string state;
    for (const Answer& a : answers) {
        if (a.action == "launch")
            out.push_back({"", "Simulation launched", a.row});
        else if (a.action == "row")
            out.push_back({state, "State forced", a.row});
        else if (kEventText.count(std::stoi(a.action)))
            out.push_back({state, kEventText.at(std::stoi(a.action)), a.row});
        state = a.row;
    }
    return out;
}

// Whether `all` is the two sequences merged, each in its own order.
bool IsInterleaving(const std::vector<Rec>& all, const std::vector<Rec>& a,
                    const std::vector<Rec>& b) {
    if (all.size() != a.size() + b.size())
        return false;
    const std::size_t w = b.size() + 1;
    std::vector<char> reach((a.size() + 1) * w, 0);
    reach[0] = 1;
    for (std::size_t i = 0; i <= a.size(); ++i)
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (!reach[i * w + j] || i + j == all.size())
                continue;
            const Rec& next = all[i + j];
            if (i < a.size() && a[i] == next)
                reach[(i + 1) * w + j] = 1;
            if (j < b.size() && b[j] == next)
                reach[i * w + j + 1] = 1;
        }
    return reach[a.size() * w + b.size()] != 0;
}

TEST(FaultsProcess, TwoInstancesInOneDirectoryKeepWholeRecordsInTheirOwnOrder) {
    TempWorkDir dir;
    constexpr long kSteps = 3000;
    ChildProcess first(DriverIn(dir.path())), second(DriverIn(dir.path()));
    ASSERT_TRUE(first.Started() && second.Started());
    std::vector<Answer> answers[2];
    ChildProcess* children[2] = {&first, &second};
    for (int k = 0; k < 2; ++k) {
        const std::optional<Answer> launch = ParseAnswer(children[k]->ReadLine(kAnswerTimeoutMs));
        ASSERT_TRUE(launch && launch->action == "launch");
        answers[k].push_back(*launch);
    }
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(
            children[k]->Send("walk " + std::to_string(kSteps) + " " + std::to_string(k + 1)));
    while (answers[0].size() <= kSteps || answers[1].size() <= kSteps) {
        ASSERT_TRUE(WaitForOutput({&first, &second}, kAnswerTimeoutMs)) << "a walk stalled";
        for (int k = 0; k < 2; ++k) {
            children[k]->ReadSome(0);
            while (auto line = children[k]->TakeLine()) {
                const std::optional<Answer> a = ParseAnswer(line);
                ASSERT_TRUE(a) << *line;
                answers[k].push_back(*a);
            }
        }
    }
    for (ChildProcess* c : children) {
        c->CloseInput();
        const std::optional<int> status = c->Wait(kAnswerTimeoutMs);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    std::vector<Rec> all;
    ASSERT_TRUE(ParseRecords(ReadFile(dir.path() / kLog), &all)) << "torn record";
    const std::vector<Rec> a = RecordsOf(answers[0]), b = RecordsOf(answers[1]);
    EXPECT_GT(a.size(), static_cast<std::size_t>(kSteps / 2));
    EXPECT_EQ(all.size(), a.size() + b.size()) << "records lost or doubled";
    EXPECT_TRUE(IsInterleaving(all, a, b)) << "records out of their instance's order";
}

// Permission faults: root writes through permission bits, so as root the program runs as
// nobody. Each step's command, what the program says on standard error then (if anything),
// and the row the window shows after it.
struct PermissionStep {
    const char* command;
    const char* said; // "<operation>: <reason>"
    const char* row;
    bool viewing;
};
struct PermissionCase {
    const char* name;
    const char* dir;
    mode_t dirMode;
    const char* log; // its content, nullptr for none
    std::vector<PermissionStep> steps;
};

const std::string kLaunchView = "Former State: \\nEvent: Simulation launched\\nNew State: Null\\n";

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class PermissionFaults : public ::testing::TestWithParam<PermissionCase> {};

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
        fs::permissions(dir.path(), fs::perms(0755));
    }
    const fs::path cache = dir.path() / "cache"; // the toolkit's runtime and cache directory
    fs::create_directory(cache);
    fs::permissions(cache, fs::perms(0700));
    if (c.log)
        WriteFile(cwd / kLog, c.log);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(cwd.c_str(), uid, gid), 0);
        ASSERT_EQ(chown(cache.c_str(), uid, gid), 0);
        if (c.log) {
            ASSERT_EQ(chown((cwd / kLog).c_str(), uid, gid), 0);
        }
    }
    if (c.log)
        fs::permissions(cwd / kLog, fs::perms(0444));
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
        if (status && WIFEXITED(*status) && WEXITSTATUS(*status) >= 126)
            GTEST_SKIP() << "the driver cannot run as user " << uid << ": " << ReadFile(errPath);
        FAIL() << "no answer from the driver: " << ReadFile(errPath);
    }
    std::vector<std::string> expected = {
        Said("yox_driver", "open for appending", std::strerror(EACCES))};
    for (const PermissionStep& s : c.steps) {
        SCOPED_TRACE(s.command);
        ASSERT_TRUE(child.Send(s.command));
        const std::optional<std::string> line = child.ReadLine(kAnswerTimeoutMs);
        ASSERT_TRUE(line);
        if (s.said)
            expected.push_back("yox_driver: " + std::string(kLog) + ": cannot " + s.said);
        if (std::string_view(s.command) == "view") {
            EXPECT_EQ(*line, "view " + std::string(s.row));
            continue;
        }
        const std::optional<Answer> a = ParseAnswer(line);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->row, s.row);
        EXPECT_EQ(a->Enabled(IDC_NEXT_TRANS), s.viewing);
    }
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
    EXPECT_EQ(said, expected);
    fs::permissions(cwd, fs::perms(0755));
    EXPECT_EQ(FileKind(cwd / kLog), c.log ? "file: " + std::string(c.log) : "nothing");
}

const std::string kDenied = std::strerror(EACCES);
const std::string kMissing = std::strerror(ENOENT);
const std::string kAppendDenied = "open for appending: " + kDenied;
const std::string kTruncateDenied = "open truncating: " + kDenied;
const std::string kReadMissing = "open for reading: " + kMissing;
const std::string kLaunchAndAdd = kLaunch + Record("Null", "Add DSA Local", "Adding Local");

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
                                      {"click 1001", nullptr, "Adding Remote", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the program's own start-up -------------------------------------------------------------
// The driver starts as the program does; the test only sets up the fault around it, as a user's
// shell or another program would.

std::optional<Answer> Do(ChildProcess& child, const std::string& command) {
    if (!child.Send(command))
        return std::nullopt;
    return ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
}

// Sends Exit and waits: true when the driver ended by itself with status 0.
bool ExitsCleanly(ChildProcess& child) {
    child.Send("click 2");
    child.ReadLine(kAnswerTimeoutMs);
    const std::optional<int> status = child.Wait(kAnswerTimeoutMs);
    EXPECT_TRUE(status) << "still running";
    if (status && WIFSIGNALED(*status))
        ADD_FAILURE() << "killed by signal " << WTERMSIG(*status);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::string DriverSaid(const std::string& operation, const std::string& reason) {
    return Said("yox_driver", operation, reason) + "\n";
}
const std::string kWrittenAgain = "yox_driver: "s + kLog + ": written again\n";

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

// Standard error on a pipe whose reader has gone (a pager that was quit): the diagnostics are
// lost, the program is not.
TEST(FaultsProcess, StandardErrorToAPipeNobodyReads) {
    TempWorkDir dir;
    fs::create_directory(dir.path() / kLog); // so that every open says something
    ChildProcess::Options options = DriverIn(dir.path());
    options.stderrMode = ChildProcess::Options::Stderr::DeadPipe;
    ChildProcess child(options);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs))) << "the program died";
    ASSERT_TRUE(Do(child, "click 1012"));
    ASSERT_TRUE(Do(child, "click 1014"));
    EXPECT_TRUE(ExitsCleanly(child));
}

// Started with standard error closed (`2>&-`): descriptor 2 must not become the next file the
// program opens, or its diagnostics would go into that file.
TEST(FaultsProcess, StartedWithStandardErrorClosed) {
    TempWorkDir dir;
    fs::create_directory(dir.path() / kLog);
    ChildProcess::Options options = DriverIn(dir.path());
    options.stderrMode = ChildProcess::Options::Stderr::Closed;
    ChildProcess child(options);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(child.Pid()) + "/fd/2", ec), "/dev/null");
    ASSERT_TRUE(Do(child, "click 1012"));
    ASSERT_TRUE(Do(child, "click 1014"));
    EXPECT_TRUE(ExitsCleanly(child));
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

TEST(FaultsProcess, OpensWaitForALeaseToBeLetGo) {
    TempWorkDir dir;
    const fs::path log = dir.path() / kLog, err = dir.path() / "stderr.txt";
    WriteFile(log, "");
    std::optional<ChildProcess> child;
    {
        // A read lease is broken by an open for writing: the launch's.
        LeaseHolder lease(log, F_RDLCK);
        if (!lease.Held())
            GTEST_SKIP() << "no leases on this file system";
        child.emplace(DriverIn(dir.path(), err));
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
    EXPECT_TRUE(ExitsCleanly(*child));
    EXPECT_EQ(ReadFile(err), "");
}

// Replaying a record of many short lines: pushing a line that changes nothing on screen costs
// no allocation and no lookup of a control, so the whole click costs what reading costs.
TEST(FaultsProcess, ReplayedLinesCostNoAllocationAndNoControlLookup) {
    TempWorkDir dir;
    constexpr long kLines = 200'000;
    std::string lines;
    for (long i = 0; i < kLines; ++i)
        lines += "a\r\n";
    WriteFile(dir.path() / kLog, lines);
    ChildProcess child(DriverIn(dir.path()));
    ASSERT_TRUE(ParseAnswer(child.ReadLine(kAnswerTimeoutMs)));
    auto count = [&child] {
        std::pair<long, long> c{0, 0};
        child.Send("count");
        std::istringstream in(child.ReadLine(kAnswerTimeoutMs).value_or(""));
        std::string word;
        in >> word >> c.first >> c.second;
        EXPECT_EQ(word, "count");
        return c;
    };
    const auto before = count();
    const std::optional<Answer> shown = Do(child, "click 1012");
    const auto after = count();
    ASSERT_TRUE(shown && shown->Enabled(IDC_NEXT_TRANS));
    // The record kept grows to its bound, and the handler enables its buttons; per line there
    // is nothing.
    if (before.first >= 0) {
        EXPECT_LT(after.first - before.first, kLines / 20) << "allocations";
    }
    EXPECT_LT(after.second - before.second, 100) << "control lookups";
    EXPECT_TRUE(ExitsCleanly(child));
}

} // namespace
