// The diagram tool against the moves a user can make, copied here by hand: a change to an
// event handler or to the buttons a state offers fails here, and so does a committed picture
// that no longer shows what the program does.
#include "FlowDiagram.h"
#include "FlowMoves.h"
#include "SimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
using flowdiagram::Transition;

std::string Show(const Transition& t) {
    return "  " + t.from + " --" + t.event + "--> " + t.to + "\n";
}

// Empty when the two agree; otherwise each move one side has and the other lacks, and each
// move drawn more than once.
std::string Differences(std::vector<Transition> got) {
    std::vector<Transition> want = kUserReachable;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    std::string report;
    for (auto it = std::adjacent_find(got.begin(), got.end()); it != got.end();
         it = std::adjacent_find(it + 1, got.end()))
        report += "twice:" + Show(*it);
    got.erase(std::unique(got.begin(), got.end()), got.end());
    std::vector<Transition> missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                        std::back_inserter(extra));
    for (const Transition& t : missing)
        report += "missing:" + Show(t);
    for (const Transition& t : extra)
        report += "unexpected:" + Show(t);
    return report;
}

// What a reader of the DOT text sees: the states drawn, the arrow from the start marker, and
// the labelled arrows between states.
struct DrawnGraph {
    std::vector<std::string> states;
    std::vector<std::string> startsAt;
    std::vector<Transition> edges;   // by the event the label begins with
    std::vector<std::string> labels; // the edges' whole labels, in the same order
};

DrawnGraph ParseDot(const std::string& dot) {
    static const std::regex node(R"re(^\s*"([^"]*)"\s*(\[.*\])?\s*;\s*$)re");
    static const std::regex start(R"re(^\s*start\s*->\s*"([^"]*)"\s*(\[.*\])?\s*;\s*$)re");
    static const std::regex edge(
        R"re(^\s*"([^"]*)"\s*->\s*"([^"]*)"\s*\[label="([^"]*)".*;\s*$)re");
    DrawnGraph drawn;
    std::istringstream lines(dot);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, node))
            drawn.states.push_back(m[1]);
        else if (std::regex_match(line, m, start))
            drawn.startsAt.push_back(m[1]);
        else if (std::regex_match(line, m, edge)) {
            const std::string label = m[3];
            drawn.edges.push_back({m[1], label.substr(0, label.find(" [")), m[2]});
            drawn.labels.push_back(label);
        }
    }
    std::sort(drawn.states.begin(), drawn.states.end());
    return drawn;
}

TEST(FlowDiagram, CollectsExactlyTheMovesAUserCanMakeAndLeavesNoLogBehind) {
    TempWorkDir dir;
    const flowdiagram::FlowGraph graph = flowdiagram::CollectFlow();

    EXPECT_EQ(graph.start, "Null");
    std::vector<std::string> states = graph.states;
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, kStates);
    EXPECT_EQ(Differences(graph.transitions), "");

    // The simulator wrote its log elsewhere, and the caller is back where it was.
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(FlowDiagram, DotDrawsEveryMoveOnceStableAndAsCommitted) {
    TempWorkDir dir;
    const std::string dot = flowdiagram::WriteDot(flowdiagram::CollectFlow());

    const DrawnGraph drawn = ParseDot(dot);
    EXPECT_EQ(drawn.states, kStates);
    EXPECT_EQ(drawn.startsAt, std::vector<std::string>{"Null"});
    EXPECT_EQ(Differences(drawn.edges), "");
    // Each edge also names its button where the log's name for the event is not the caption.
    for (size_t i = 0; i < drawn.edges.size(); ++i)
        EXPECT_EQ(drawn.labels[i], EdgeLabel(drawn.edges[i].event));

    EXPECT_EQ(flowdiagram::WriteDot(flowdiagram::CollectFlow()), dot) << "not deterministic";
    EXPECT_TRUE(ReadFile(YOX_COMMITTED_DOT) == dot)
        << "docs/flow.dot does not show what the program does now: run scripts/diagram.sh";
}

} // namespace
