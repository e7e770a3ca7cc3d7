// The flow's state diagram, taken from the simulator itself: a hidden simulator is walked the
// way a user walks it, and what it does is written out as a Graphviz graph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace flowdiagram {

// One move a user can make: from a state, by an event (as the log writes it), to a state.
struct Transition {
    std::string from;
    std::string event;
    std::string to;
    friend bool operator==(const Transition&, const Transition&) = default;
    friend auto operator<=>(const Transition&, const Transition&) = default;
};

// The labels of a record's three lines, in their order.
inline constexpr std::string_view kRecordLabels[] = {"Former State: ", "Event: ", "New State: "};

struct FlowGraph {
    std::string start;                   // the state the simulator opens in
    std::vector<std::string> states;     // from the start, in the order the events reach them
    std::vector<Transition> transitions; // by state in that order, then by event button
    // What each event button writes, in window order; empty for a button never enabled.
    std::vector<std::string> events;
    // Each event button's caption as the window shows it, in the same order.
    std::vector<std::string> buttons;
    // What the log names as the event of a launch, a forced state and a restart, in that order.
    std::vector<std::string> otherEvents;
};

struct Coverage;

// Forces every state of the list in turn and fires each event button enabled there, on a
// simulator that is never shown, in a temporary working directory that is removed afterwards.
// Needs the toolkit's application and the layer's application object. Throws
// std::runtime_error when the simulator does not behave as a user would see it behave.
FlowGraph CollectFlow();

// The graph in Graphviz's DOT language; the same graph always gives the same text. Each edge
// is labelled with its event as the log names it, followed by the caption of the button that
// fires it in brackets where the event's name does not hold the caption. With a coverage, each edge
// shows how often it was walked and each state whether it was visited.
std::string WriteDot(const FlowGraph& graph, const Coverage* walked = nullptr);

} // namespace flowdiagram
