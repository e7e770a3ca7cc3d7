// Files that are not logs: any file replays as the model says and comes to an end, in bounded
// memory and reading only what it shows, and a line that changes nothing costs nothing.
#include "FaultSupport.h"
#include "ReplayModel.h"

#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using yox_model::ReplayModel;
using yox_model::ViewMatches;

namespace {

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

constexpr bool kMemoryIsMeasurable = !kSanitized; // the sanitizer keeps freed memory back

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
