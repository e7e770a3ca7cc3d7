#include "FlowDiagram.h"
#include "Coverage.h"

#include "Drive.h"
#include "Files.h"
#include "Mnemonic.h"
#include "YOXDlg.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace flowdiagram {
namespace {

namespace fs = std::filesystem;

// The event buttons in the order the window lays them out.
constexpr int kEventButtons[] = {IDC_ADD_LOCAL,     IDC_ADD_REMOTE, IDC_CHANGE_LOCAL,
                                 IDC_CHANGE_REMOTE, IDC_SUCCEEDED,  IDC_FAILED,
                                 IDC_ERRED_DELETED, IDC_ENDED};
constexpr const char* kLogName = "YOXLog.txt";

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

std::string ReadAll(const char* name) {
    return yox::drive::ReadFile(name);
}

// Splits one log record, exactly as the simulator writes it, into its three values.
Transition ParseRecord(std::string_view bytes) {
    std::string values[3];
    std::string_view rest = bytes;
    for (int i = 0; i < 3; ++i) {
        const size_t end = rest.find("\r\n");
        if (!rest.starts_with(kRecordLabels[i]) || end == std::string_view::npos)
            Fail("the log holds no record where one was expected: \"" + std::string(bytes) + "\"");
        values[i] = rest.substr(kRecordLabels[i].size(), end - kRecordLabels[i].size());
        rest.remove_prefix(end + 2);
    }
    if (rest != "\r\n")
        Fail("one action wrote more than one record: \"" + std::string(bytes) + "\"");
    return {values[0], values[1], values[2]};
}

// Acts on the hidden window as a user's mouse would and reads back the record each action
// appends to the log.
class Walker {
public:
    explicit Walker(CFlowSimDlg& dlg) : m_dlg(dlg), m_logSize(ReadAll(kLogName).size()) {
        if (!dlg.GetDlgItem(IDC_STATE_LIST))
            Fail("the simulator has no state list");
    }

    std::vector<std::string> ListedStates() const {
        return yox::drive::ListRows(m_dlg, IDC_STATE_LIST);
    }

    Transition Force(const std::string& state) {
        if (!yox::drive::ClickRow(m_dlg, IDC_STATE_LIST, state))
            Fail("the state list does not hold \"" + state + "\" exactly once");
        const Transition record = AppendedRecord();
        if (record.to != state || m_dlg.State().str() != state)
            Fail("clicking \"" + state + "\" in the list made \"" + m_dlg.State().str() +
                 "\" current");
        return record;
    }

    // A restart empties the log, so its record is the whole of it.
    Transition Restart() {
        m_logSize = 0;
        return Fire(IDC_RESTART);
    }

    // The launch record is the first the simulator writes, into a log of its own.
    Transition Launched() const { return ParseRecord(ReadAll(kLogName)); }

    bool Enabled(int button) const { return m_dlg.GetDlgItem(button)->IsWindowEnabled(); }

    Transition Fire(int button) {
        const std::string before = m_dlg.State().str();
        if (!yox::drive::ClickControl(m_dlg, button))
            Fail("the simulator has no control " + std::to_string(button));
        Transition record = AppendedRecord();
        if (record.from != before || record.to != m_dlg.State().str())
            Fail("the log says \"" + record.from + "\" to \"" + record.to +
                 "\" but the window went from \"" + before + "\" to \"" + m_dlg.State().str() +
                 "\"");
        return record;
    }

private:
    Transition AppendedRecord() {
        const std::string log = ReadAll(kLogName);
        if (log.size() <= m_logSize)
            Fail("the simulator wrote no record to " + std::string(kLogName));
        const std::string_view appended = std::string_view(log).substr(m_logSize);
        m_logSize = log.size();
        return ParseRecord(appended);
    }

    CFlowSimDlg& m_dlg;
    size_t m_logSize;
};

// Orders the states as the flow reaches them from the start, event buttons in window order;
// states no event reaches follow in list order.
std::vector<std::string> FlowOrder(const std::string& start, const std::vector<std::string>& listed,
                                   const std::map<std::string, std::vector<Transition>>& out) {
    std::vector<std::string> order;
    std::set<std::string> seen{start};
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        const std::string state = queue.front();
        queue.pop_front();
        order.push_back(state);
        if (auto it = out.find(state); it != out.end())
            for (const Transition& t : it->second)
                if (seen.insert(t.to).second)
                    queue.push_back(t.to);
    }
    for (const std::string& state : listed)
        if (seen.insert(state).second)
            order.push_back(state);
    return order;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// One colour per event, by button position, so that the same event reads alike everywhere:
// adds blue, changes violet, success green, failure orange, error red, end grey.
constexpr const char* kEventColours[] = {"#1f5fa8", "#3a8fd0", "#6a3d9a", "#9c6bc9",
                                         "#2e8b3e", "#d2691e", "#c0282d", "#6b6b6b"};
constexpr const char* kFont = "Helvetica,Arial,sans-serif";
// What the log has not walked yet, drawn faint so that the walked part stands out.
constexpr const char* kUnwalked = "#a0a0a0";

} // namespace

FlowGraph CollectFlow() {
    FlowGraph graph;
    // The simulator writes its log into the working directory, so it runs in a directory of its
    // own that goes away with everything in it, whatever happens.
    const yox::drive::TempWorkDir scratch("yox-flowdiagram");
    std::vector<std::string> listed;
    std::map<std::string, std::vector<Transition>> out;
    {
        CFlowSimDlg dlg;
        if (!dlg.CreateModeless(false))
            Fail("the simulator's window could not be created");
        graph.start = dlg.State().str();
        Walker walker(dlg);
        const Transition launched = walker.Launched();
        if (launched.to != graph.start)
            Fail("the launch record names \"" + launched.to + "\", not the state shown");
        std::string forced;
        listed = walker.ListedStates();
        graph.events.assign(std::size(kEventButtons), std::string());
        for (const int button : kEventButtons)
            graph.buttons.push_back(yox::WithoutPrefixes(yox::drive::ControlText(dlg, button)));
        for (const std::string& state : listed) {
            std::vector<Transition>& moves = out[state];
            for (size_t i = 0; i < std::size(kEventButtons); ++i) {
                // Every event starts from the state itself, whatever the one before did.
                forced = walker.Force(state).event;
                if (!walker.Enabled(kEventButtons[i]))
                    continue;
                moves.push_back(walker.Fire(kEventButtons[i]));
                if (graph.events[i].empty())
                    graph.events[i] = moves.back().event;
            }
        }
        // The ends of viewing write no record, so these are all the records no event makes.
        graph.otherEvents = {launched.event, forced, walker.Restart().event};
    }
    if (std::find(listed.begin(), listed.end(), graph.start) == listed.end())
        Fail("the simulator opens in \"" + graph.start + "\", which its list does not hold");

    graph.states = FlowOrder(graph.start, listed, out);
    for (const std::string& state : graph.states)
        for (const Transition& t : out[state])
            graph.transitions.push_back(t);
    return graph;
}

std::string WriteDot(const FlowGraph& graph, const Coverage* walked) {
    auto colourOf = [&](const std::string& event) {
        const auto it = std::find(graph.events.begin(), graph.events.end(), event);
        const size_t i = static_cast<size_t>(it - graph.events.begin());
        return std::string(kEventColours[i % std::size(kEventColours)]);
    };
    std::string title = "Dynamic service flow: the events each state allows";
    if (walked)
        title = "Walked by the log: " + std::to_string(walked->CoveredTransitions()) + " of " +
                std::to_string(graph.transitions.size()) + " transitions, " +
                std::to_string(walked->VisitedStates()) + " of " +
                std::to_string(graph.states.size()) + " states";

    std::ostringstream dot;
    dot << "// The dynamic service flow as the simulator lets a user walk it.\n";
    if (walked)
        dot << "// Generated by yox_flowdiagram --log: solid edges were walked, dashed ones not.\n";
    else
        dot << "// Generated by yox_flowdiagram; regenerate with scripts/diagram.sh.\n";
    dot << "digraph flow {\n"
        // Left to right reads as the flow's life; "ordering=out" keeps each state's events in
        // button order from top to bottom, which untangles the two add and change paths.
        << "  graph [rankdir=LR, ordering=out, nodesep=0.5, ranksep=0.6, pad=0.3, bgcolor=white,\n"
        << "         fontname=" << Quoted(kFont)
        << ", fontsize=16, labelloc=t,\n"
        // The title holds no quote or backslash; a backslash-n is a line break to DOT.
        << "         label=\"" << title << "\\n\\n\"];\n"
        << "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#f4f6fa\", "
           "color=\"#34495e\",\n"
        << "        fontname=" << Quoted(kFont) << ", fontsize=13, margin=\"0.2,0.08\"];\n"
        << "  edge [fontname=" << Quoted(kFont) << ", fontsize=10, arrowsize=0.7];\n\n"
        << "  start [shape=point, width=0.15, style=filled, fillcolor=black, label=\"\"];\n";
    for (size_t i = 0; i < graph.states.size(); ++i) {
        const std::string& state = graph.states[i];
        std::vector<std::string> attributes;
        if (state == graph.start)
            attributes = {"peripheries=2", "penwidth=1.5"};
        if (walked && !walked->visited[i])
            attributes.insert(attributes.end(),
                              {"style=\"rounded,dashed,filled\"", "fillcolor=white",
                               "color=" + Quoted(kUnwalked), "fontcolor=" + Quoted(kUnwalked)});
        dot << "  " << Quoted(state);
        for (size_t a = 0; a < attributes.size(); ++a)
            dot << (a == 0 ? " [" : ", ") << attributes[a];
        dot << (attributes.empty() ? "" : "]") << ";\n";
    }
    dot << "\n  start -> " << Quoted(graph.start) << ";\n";
    for (size_t i = 0; i < graph.transitions.size(); ++i) {
        const Transition& t = graph.transitions[i];
        std::string colour = colourOf(t.event);
        std::string label = t.event;
        // A reader looks for the button by its caption, which the log's name for the event need
        // not hold (the add and change buttons read "Local" or "Remote" in a group box that
        // names the rest).
        const auto event = std::find(graph.events.begin(), graph.events.end(), t.event);
        if (const size_t i = static_cast<size_t>(event - graph.events.begin());
            i < graph.buttons.size() && t.event.find(graph.buttons[i]) == std::string::npos)
            label += " [" + graph.buttons[i] + "]";
        std::string style;
        if (walked && walked->transitions[i] == 0) {
            colour = kUnwalked;
            style = ", style=dashed";
        } else if (walked) {
            label += " (" + std::to_string(walked->transitions[i]) + ")";
            style = ", penwidth=1.6";
        }
        dot << "  " << Quoted(t.from) << " -> " << Quoted(t.to) << " [label=" << Quoted(label)
            << ", color=" << Quoted(colour) << ", fontcolor=" << Quoted(colour) << style << "];\n";
    }
    dot << "}\n";
    return dot.str();
}

} // namespace flowdiagram
