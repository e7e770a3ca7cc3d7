// The program's own start-up, in the world a user's shell or another program hands it: the
// driver starts as the program does; the test only sets up the fault around it.
#include "FaultSupport.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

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

} // namespace
