// The coverage report against logs whose counts are copied here by hand: the replay's reading
// rules, the sorting of records, the exit status a script gates on, and the drawn picture.
#include "Coverage.h"
#include "FlowDiagram.h"
#include "FlowMoves.h"
#include "SimFixture.h"

#include "TextFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {
using flowdiagram::Transition;

// Checks log counting at two levels. The first test feeds hand-made logs straight to CountLog and
// compares the counts with tables of Counted, a move and how often it was walked. The others start
// the built tool as a process and judge its exit status, its output, the picture it draws and what
// it leaves on disk. The logs come from the same few builders, so a walk and its expected counts
// must be changed together. Each test works in a temporary directory of its own, which is why file
// names are relative.
struct Counted {
    Transition move;
    std::uint64_t times;
};

// One log and all that counting it must give. The name shows in the trace when a case fails.
struct LogCase {
    const char* name;
    std::string bytes;
    std::vector<Counted> transitions;  // every one not named here is held 0 times
    std::vector<std::uint64_t> others; // launched, forced, restarted
    // Records that are neither a transition of the graph nor one of the other events, each counted
    // once however many lines it has.
    std::uint64_t foreign;
    std::vector<std::string> visited; // sorted
};

// Gives the same log with bare line feeds, which must count the same as with CR LF.
std::string LfOnly(std::string bytes) {
    std::erase(bytes, '\r');
    return bytes;
}

// Launch, then Remote: add, change twice, fail, end.
const std::string kOneWalk =
    Record("", "Simulation launched", "Null") + Record("Null", "Add DSA Remote", "Adding Remote") +
    Record("Adding Remote", "Change DSC Remote", "Adding Remote") +
    Record("Adding Remote", "Change DSC Remote", "Adding Remote") +
    Record("Adding Remote", "Failed", "Add Failed") + Record("Add Failed", "Ended", "Null");
// The launch is absent here because it counts among the other events. The picture test takes its
// expected edge labels from these numbers too.
const std::vector<Counted> kOneWalkCounts = {
    {{"Null", "Add DSA Remote", "Adding Remote"}, 1},
    {{"Adding Remote", "Change DSC Remote", "Adding Remote"}, 2},
    {{"Adding Remote", "Failed", "Add Failed"}, 1},
    {{"Add Failed", "Ended", "Null"}, 1},
};

// Writes each move once in list order, without making a connected walk, since a record counts by
// itself whatever came before it. The tail adds one forced state and one restart, and walks
// Nominal to Deleting a second time.
std::string EveryMove() {
    std::string bytes = Record("", "Simulation launched", "Null");
    for (const Transition& t : kUserReachable)
        bytes += Record(t.from, t.event, t.to);
    return bytes + Record("Deleted", "State forced", "Nominal") +
           Record("Nominal", "Error/Delete", "Deleting") + Record("Deleting", "Restart", "Null");
}

// The counts that belong to EveryMove: 1 for each move, but 2 for Error/Delete from Nominal, which
// is in the list and again in the tail.
std::vector<Counted> EveryMoveCounts() {
    std::vector<Counted> counts;
    for (const Transition& t : kUserReachable)
        counts.push_back({t, t == Transition{"Nominal", "Error/Delete", "Deleting"} ? 2u : 1u});
    return counts;
}

// A good record to put around bad ones: if it still counts after them, the reader has found its
// place again.
const std::string kAddLocal = Record("Null", "Add DSA Local", "Adding Local");

// In the foreign case the first eight bad records count 1 each, the glued one 1, the overlong one
// 1 and the torn end 1, which makes 11. The good record at either end gives the 2. States named
// only in foreign records must not become visited, so Somewhere and Nominal are missing from the
// list.
std::vector<LogCase> Cases() {
    return {
        {"empty", "", {}, {0, 0, 0}, 0, {}},
        {"one walk",
         kOneWalk,
         kOneWalkCounts,
         {1, 0, 0},
         0,
         {"Add Failed", "Adding Remote", "Null"}},
        {"one walk, LF only",
         LfOnly(kOneWalk),
         kOneWalkCounts,
         {1, 0, 0},
         0,
         {"Add Failed", "Adding Remote", "Null"}},
        {"every transition", EveryMove(), EveryMoveCounts(), {1, 1, 1}, 0, kStates},
        {"foreign and torn records",
         kAddLocal + Record("Null", "Add DSA Local", "Somewhere") + // unknown state
             Record("Null", "Jump", "Nominal") +                    // unknown event
             Record("Null", "Succeeded", "Nominal") +               // no button makes it
             Record("null", "Add DSA Local", "Adding Local") +      // letter case
             Record("Null ", "Add DSA Local", "Adding Local") +     // trailing blank
             Record("Null", "Add DSA Local", "Adding Local\r") +    // a lone CR is a character
             Record("Null", "Log file viewed", "Null") +            // never written by the program
             "\r\n" +                                               // an empty record
             "Former State: Null\r\nEvent: Add DSA Local\r\n" +
             Record("Adding Local", "Succeeded", "Nominal") + // glued: one record of five lines
             Record("Null", "Add DSA Local" + std::string(400, ' '), "Adding Local") + // pieces
             kAddLocal + "Former State: Adding Local\r\nEvent: Succ", // torn by the end
         {{{"Null", "Add DSA Local", "Adding Local"}, 2}},
         {0, 0, 0},
         11,
         {"Adding Local", "Null"}},
        {"a last line without its line end alone",
         kAddLocal + "Former State: Adding L",
         {{{"Null", "Add DSA Local", "Adding Local"}, 1}},
         {0, 0, 0},
         1,
         {"Adding Local", "Null"}},
        {"a record without its empty line at the end",
         kAddLocal + "Former State: Adding Local\r\nEvent: Failed\r\nNew State: Add Failed\r\n",
         {{{"Null", "Add DSA Local", "Adding Local"}, 1},
          {{"Adding Local", "Failed", "Add Failed"}, 1}},
         {0, 0, 0},
         0,
         {"Add Failed", "Adding Local", "Null"}},
        {"nothing read after 0x1A",
         kAddLocal + "\x1a" + kOneWalk,
         {{{"Null", "Add DSA Local", "Adding Local"}, 1}},
         {0, 0, 0},
         0,
         {"Adding Local", "Null"}},
        {"a megabyte line without line end", std::string(1 << 20, 'x'), {}, {0, 0, 0}, 1, {}},
    };
}

// Lists the counts one move to a line, for the message of a failed comparison.
std::string Show(const std::map<Transition, std::uint64_t>& counts) {
    std::string text;
    for (const auto& [t, n] : counts)
        text += "  " + t.from + " --" + t.event + "--> " + t.to + ": " + std::to_string(n) + "\n";
    return text;
}

// The graph is collected once and shared by the whole suite, and tests only read it. The working
// directory is made anew for each test.
class CoverageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Collecting the graph runs in a directory that ends with this function, before the first
        // test makes its own.
        TempWorkDir dir;
        s_graph = new flowdiagram::FlowGraph(flowdiagram::CollectFlow());
    }
    static void TearDownTestSuite() {
        delete s_graph;
        s_graph = nullptr;
    }

    static flowdiagram::FlowGraph* s_graph;
    TempWorkDir m_dir;
};
flowdiagram::FlowGraph* CoverageTest::s_graph = nullptr;

TEST_F(CoverageTest, CountsEachLogAsTheReplayReadsIt) {
    // The expected counts of other events go by position, so this order must hold before any of
    // them can be compared.
    ASSERT_EQ(s_graph->otherEvents,
              (std::vector<std::string>{"Simulation launched", "State forced", "Restart"}));
    for (const LogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        WriteFile("YOXLog.txt", c.bytes);
        CTextInStream log;
        log.open("YOXLog.txt");
        flowdiagram::Coverage coverage;
        ASSERT_TRUE(flowdiagram::CountLog(*s_graph, log, coverage));

        // Both maps hold only moves that were walked, so comparing them finds a missing move, an
        // extra one and a wrong number alike.
        std::map<Transition, std::uint64_t> got, want;
        for (size_t i = 0; i < s_graph->transitions.size(); ++i)
            if (coverage.transitions[i] > 0)
                got[s_graph->transitions[i]] = coverage.transitions[i];
        for (const Counted& counted : c.transitions)
            want[counted.move] = counted.times;
        EXPECT_TRUE(got == want) << Show(got) << "instead of\n" << Show(want);
        // Distinct moves are counted here, not steps: the one walk takes five steps but covers 4,
        // as the change is made twice.
        EXPECT_EQ(coverage.CoveredTransitions(), want.size());
        EXPECT_EQ(coverage.others, c.others);
        EXPECT_EQ(coverage.foreign, c.foreign);
        std::vector<std::string> visited;
        for (size_t i = 0; i < s_graph->states.size(); ++i)
            if (coverage.visited[i])
                visited.push_back(s_graph->states[i]);
        // The states come in the graph's order, while the expected list is sorted.
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(visited, c.visited);
    }
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool in the test's working directory, so it finds the files written there, and waits up
// to a minute. A crash gives -1, a status no test expects.
ToolRun RunTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(YOX_FLOWDIAGRAM), arguments);
    tool.waitForFinished(60000);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length is checked first because the subtraction would wrap round on a shorter text and
    // compare would throw.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Status 0 means full coverage, 1 a log that was read but misses something, and 2 a run that could
// not do what was asked. An empty log is still a readable one, so it gives 1.
TEST_F(CoverageTest, ExitStatusTellsWhetherEverythingIsCovered) {
    WriteFile("all.txt", EveryMove());
    WriteFile("walk.txt", kOneWalk);
    WriteFile("empty.txt", "");
    struct Row {
        QStringList arguments;
        int status;
        std::string tail; // of the report; "" when none is expected
    };
    // The one walk visits Null, Adding Remote and Add Failed, hence 3 of 9 states. The totals of
    // 26 and 9 change when the simulator gains or loses a move or a state.
    const Row rows[] = {
        {{"--log", "all.txt"}, 0, "26 of 26 transitions\n9 of 9 states\n"},
        {{"--log", "walk.txt"}, 1, "4 of 26 transitions\n3 of 9 states\n"},
        {{"--log", "empty.txt"}, 1, "0 of 26 transitions\n0 of 9 states\n"},
        {{"--log", "missing.txt"}, 2, ""},
        {{"--log", "."}, 2, ""},
        {{"--log", "/dev/zero"}, 2, ""}, // endless, and not a regular file
        {{"--log", "walk.txt", "--svg", "no/such/dir/walk.svg"}, 2, ""},
        {{"--svg", "walk.svg"}, 2, ""},
        {{"--log"}, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const ToolRun run = RunTool(row.arguments);
        EXPECT_EQ(run.status, row.status);
        // Rows with status 2 have no tail, and their output is not looked at.
        if (!row.tail.empty()) {
            EXPECT_TRUE(EndsWith(run.out, row.tail)) << run.out;
        }
    }
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    // The text is matched with its line break, so wrapping the help differently fails here as
    // well.
    EXPECT_NE(help.out.find("0 when the log covers every transition, 1 when it\nmisses some, 2"),
              std::string::npos)
        << help.out;
}

TEST_F(CoverageTest, RefusesToDrawThePictureOverTheLog) {
    WriteFile("walk.txt", kOneWalk);
    // Four names lead to one file. The symbolic link and the path through sub can be resolved to
    // the log's own path, but the hard link is an equal name, which only the identity of the file
    // gives away. The directory sub must exist for its path to resolve at all.
    std::filesystem::create_symlink("walk.txt", "link.svg");
    std::filesystem::create_hard_link("walk.txt", "hard.svg");
    std::filesystem::create_directory("sub");
    for (const char* svg : {"walk.txt", "./sub/../walk.txt", "link.svg", "hard.svg"}) {
        SCOPED_TRACE(svg);
        const ToolRun run = RunTool({"--log", "walk.txt", "--svg", svg});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is the log walk.txt itself"), std::string::npos) << run.err;
        // Refusing is not enough: the log must still hold its bytes, so it may not be opened for
        // writing before the check.
        EXPECT_EQ(ReadFile("walk.txt"), kOneWalk);
    }
}

// Without XDG_RUNTIME_DIR the tool makes a runtime directory of its own under the temporary
// directory, which other users may write to: a link planted at the name it once used must
// change nothing, and nothing of the tool's may stay behind.
TEST_F(CoverageTest, MakesARuntimeDirectoryNobodyCanPlant) {
    namespace fs = std::filesystem;
    WriteFile("walk.txt", kOneWalk);
    // The path must be absolute, because a relative link target would be looked up from /tmp,
    // where the link is placed.
    const fs::path victim = fs::absolute("victim");
    fs::create_directory(victim);
    // The mode is set outright so that it does not depend on the umask, and a later change to it
    // shows.
    fs::permissions(victim, fs::perms(0755));
    fs::create_directory("tmp");
    // The name under which the tool runs gives its directory's name; one of this test's own.
    const std::string name = "yox-planted-" + std::to_string(getpid());
    fs::create_symlink(YOX_FLOWDIAGRAM, name);
    // The link lies in the real /tmp although TMPDIR points elsewhere for the tool, and its name
    // ends in the user's number.
    const fs::path planted = "/tmp/" + name + "-runtime-" + std::to_string(getuid());
    fs::create_directory_symlink(victim, planted);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    // An empty directory of the test's own serves as the temporary one, so anything left behind
    // can be seen.
    env.insert("TMPDIR", QString::fromStdString(fs::absolute("tmp").string()));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QString::fromStdString(fs::absolute(name).string()), {"--log", "walk.txt"});
    const bool finished = tool.waitForFinished(60000);
    // The mode is read and the link removed before the first assertion, since a failed ASSERT
    // leaves the test at once and would leave the link in the shared /tmp. Removing it does not
    // touch the directory it points to.
    const fs::perms mode = fs::status(victim).permissions();
    fs::remove(planted);

    ASSERT_TRUE(finished);
    // The walk covers only some moves, so 1 shows that the tool ran through and reported.
    EXPECT_EQ(tool.exitCode(), 1) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(static_cast<int>(mode), 0755);
    EXPECT_TRUE(fs::is_empty("tmp"));
    // Reading the error output also empties it. The message above reads it only when its check
    // fails, so on a good run all of it is still here.
    EXPECT_EQ(tool.readAllStandardError().toStdString(), "");
}

// A start that fails takes its runtime directory away too, on each way a start can end: a
// setting refused before the toolkit starts, a size refused after, a platform the toolkit
// cannot load.
TEST_F(CoverageTest, LeavesNoRuntimeDirectoryWhenItCannotStart) {
    namespace fs = std::filesystem;
    WriteFile("walk.txt", kOneWalk);
    // Each pair is one setting that must stop the start. The values differ from one another, and
    // so do the directories named after them.
    for (const auto& [name, value] :
         {std::pair{"QT_SCALE_FACTOR", "big"}, std::pair{"QT_SCALE_FACTOR", "1e300"},
          std::pair{"QT_QPA_PLATFORM", "bogus"}}) {
        SCOPED_TRACE(std::string(name) + "=" + value);
        const fs::path tmp = fs::absolute(std::string("tmp-") + value); // one for each start
        fs::create_directory(tmp);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", QString::fromStdString(tmp.string()));
        env.insert(name, value);
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(YOX_FLOWDIAGRAM), {"--log", "walk.txt"});
        ASSERT_TRUE(tool.waitForFinished(60000));
        // Kept in a string because it is needed twice, for the search and for the message, and can
        // be read from the process only once.
        const std::string err = tool.readAllStandardError().toStdString();
        EXPECT_NE(err.find("cannot show the window"), std::string::npos) << err;
        // Any status but 0 will do; the message tells the reason.
        EXPECT_NE(tool.exitCode(), 0);
        EXPECT_TRUE(fs::is_empty(tmp));
    }
}

// One drawn edge as a reader of the picture sees it.
struct DrawnEdge {
    std::string title; // "from->to"
    std::string label;
    std::string stroke;
    bool dashed = false;
};

// Collects the edges from the SVG text in document order. Each group of class edge opens a new
// entry, and the title, text and path elements after it fill that entry.
std::vector<DrawnEdge> Edges(const std::string& svg) {
    std::vector<DrawnEdge> edges;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    bool inEdge = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g") {
            // Each new group decides this afresh, so the titles and texts of states are not taken
            // for those of an edge.
            inEdge = xml.attributes().value("class") == u"edge";
            if (inEdge)
                edges.emplace_back();
        } else if (inEdge && xml.isStartElement()) {
            DrawnEdge& edge = edges.back();
            if (xml.name() == u"title") {
                // Reading the element's text turns entities back into characters, so an escaped
                // arrow compares as "->".
                edge.title = xml.readElementText().toStdString();
            } else if (xml.name() == u"text") {
                edge.label = xml.readElementText().toStdString();
            } else if (xml.name() == u"path") {
                edge.stroke = xml.attributes().value("stroke").toString().toStdString();
                edge.dashed = xml.attributes().hasAttribute("stroke-dasharray");
            }
        }
    }
    // A parse error ends the loop just as the end of the document does, and only this check tells
    // them apart. ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return edges;
}

TEST_F(CoverageTest, SvgDrawsWalkedEdgesSolidWithCountsAndTheRestDashedGrey) {
    if (QStandardPaths::findExecutable("dot").isEmpty())
        GTEST_SKIP() << "Graphviz's dot is not installed";
    WriteFile("walk.txt", kOneWalk);
    // The walk misses some moves, so the status is 1, and the picture must be drawn all the same.
    ASSERT_EQ(RunTool({"--log", "walk.txt", "--svg", "walk.svg"}).status, 1);

    // Two states can be joined by several events, so the ends alone do not name an edge. The
    // change gives the key "Adding Remote->Adding Remote Change DSC Remote" with 2.
    std::map<std::string, std::uint64_t> times; // by "from->to event"
    for (const Counted& counted : kOneWalkCounts)
        times[counted.move.from + "->" + counted.move.to + " " + counted.move.event] =
            counted.times;
    size_t drawn = 0;
    for (const DrawnEdge& edge : Edges(ReadFile("walk.svg"))) {
        // The arrow from the start marker is no transition and has no count.
        if (edge.title.starts_with("start->"))
            continue;
        SCOPED_TRACE(edge.title + " " + edge.label);
        ++drawn;
        // A label begins with the event but may go on with a button name and a count, hence the
        // comparison of beginnings. The first match is taken, so between the same two states no
        // event may begin with another's whole name.
        const auto it = std::find_if(kUserReachable.begin(), kUserReachable.end(), [&](auto& t) {
            return edge.title == t.from + "->" + t.to && edge.label.starts_with(t.event);
        });
        // Stops at an edge that is no known move, since the lines below read through the iterator.
        ASSERT_NE(it, kUserReachable.end());
        const auto walked = times.find(edge.title + " " + it->event);
        if (walked != times.end()) {
            // A walked edge carries its count in brackets at the end, " (2)" for the change. An
            // edge never walked has the plain label, not a zero.
            EXPECT_EQ(edge.label,
                      EdgeLabel(it->event) + " (" + std::to_string(walked->second) + ")");
            EXPECT_FALSE(edge.dashed);
            EXPECT_NE(edge.stroke, "#a0a0a0");
        } else {
            EXPECT_EQ(edge.label, EdgeLabel(it->event));
            EXPECT_TRUE(edge.dashed);
            EXPECT_EQ(edge.stroke, "#a0a0a0");
        }
    }
    // The loop sees only edges that were drawn, so a missing one shows up here alone.
    EXPECT_EQ(drawn, kUserReachable.size());
}

} // namespace
