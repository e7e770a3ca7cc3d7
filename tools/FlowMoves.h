// The moves a user can make and the states of the flow, from the hand-copied description the
// suites share (tests/support/Flow.h), for the tests of the tools that read them from the
// program.
#pragma once

#include "Flow.h"
#include "FlowDiagram.h"

#include <string>
#include <vector>

// Every cell of the table whose event the state offers, state by state in the design's order.
inline const std::vector<flowdiagram::Transition> kUserReachable = [] {
    std::vector<flowdiagram::Transition> moves;
    for (int s = 0; s < yox::flow::kStateCount; ++s)
        for (int e = 0; e < yox::flow::kEventCount; ++e)
            if (const yox::flow::Move move = yox::flow::kMoves[s][e]; move.offered)
                moves.push_back({yox::flow::kStateNames[static_cast<size_t>(s)],
                                 yox::flow::kEventTexts[static_cast<size_t>(e)],
                                 yox::flow::kStateNames[static_cast<size_t>(move.to)]});
    return moves;
}();

// The states in the order of the state list, which sorts them.
inline const std::vector<std::string> kStates(yox::flow::kListRows.begin(),
                                              yox::flow::kListRows.end());

// How an edge reads: the event as the log names it, and the caption of its button in brackets
// where the window calls it something else.
inline std::string EdgeLabel(const std::string& event) {
    return event == "Error/Delete" ? event + " [Erred-Deleted]" : event;
}
