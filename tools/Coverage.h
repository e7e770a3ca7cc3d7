// How much of the flow a log has walked: its records read the way the replay reads them and
// counted against the moves the simulator lets a user make.
#pragma once

#include "FlowDiagram.h"

#include <cstdint>
#include <string>
#include <vector>

class CTextInStream;

namespace flowdiagram {

struct Coverage {
    std::vector<std::uint64_t> transitions; // how often the log holds each, by graph.transitions
    std::vector<std::uint64_t> others;      // records by graph.otherEvents
    std::vector<bool> visited;              // by graph.states: the log shows the flow in it
    // Records the program does not write: unknown states or events, moves no button makes,
    // torn or glued records, empty ones.
    std::uint64_t foreign = 0;

    std::size_t CoveredTransitions() const;
    std::size_t VisitedStates() const;
};

// Reads `log`, open at its start, to its end and counts what it holds. Memory stays bounded
// whatever the file holds. False when a read fails; what was counted so far stays.
bool CountLog(const FlowGraph& graph, CTextInStream& log, Coverage& coverage);

// The counts as text for a reader: a line per transition, the other records, the totals.
std::string WriteReport(const FlowGraph& graph, const Coverage& coverage);

// Lays out a DOT graph as SVG with Graphviz's dot, run directly (no shell), the graph given on
// its standard input. False, with the reason in `error`, when dot is missing or fails.
bool RenderSvg(const std::string& dot, std::string& svg, std::string& error);

} // namespace flowdiagram
