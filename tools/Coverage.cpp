#include "Coverage.h"

#include "TextFile.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <sstream>

namespace flowdiagram {
namespace {

// The replay's line buffer: a longer line arrives in pieces, each one a line of its own.
constexpr int kLineBuffer = 350;
constexpr std::size_t kRecordLines = std::size(kRecordLabels);

// Sorts each record the replay would show into a transition, another record the program
// writes, or a foreign one.
class Tally {
public:
    Tally(const FlowGraph& graph, Coverage& coverage) : m_graph(graph), m_coverage(coverage) {
        for (std::size_t i = 0; i < graph.transitions.size(); ++i)
            m_transitions.emplace(graph.transitions[i], i);
        for (std::size_t i = 0; i < graph.states.size(); ++i)
            m_states.emplace(graph.states[i], i);
        coverage.transitions.assign(graph.transitions.size(), 0);
        coverage.others.assign(graph.otherEvents.size(), 0);
        coverage.visited.assign(graph.states.size(), false);
        coverage.foreign = 0;
    }

    // `count` is the number of lines the record has; only the first three are kept.
    void Record(const std::string (&lines)[kRecordLines], std::uint64_t count) {
        std::string values[kRecordLines];
        for (std::size_t i = 0; i < kRecordLines; ++i) {
            if (count != kRecordLines || !lines[i].starts_with(kRecordLabels[i])) {
                ++m_coverage.foreign;
                return;
            }
            values[i] = lines[i].substr(kRecordLabels[i].size());
        }
        const Transition record{values[0], values[1], values[2]};
        if (const auto it = m_transitions.find(record); it != m_transitions.end()) {
            ++m_coverage.transitions[it->second];
            Visit(record.from);
            Visit(record.to);
            return;
        }
        // A launch comes from no state, a forced state or a restart from any.
        const auto& others = m_graph.otherEvents;
        const auto other = std::find(others.begin(), others.end(), record.event);
        if (other != others.end() && (record.from.empty() || m_states.contains(record.from)) &&
            m_states.contains(record.to)) {
            ++m_coverage.others[static_cast<std::size_t>(other - others.begin())];
            Visit(record.from);
            Visit(record.to);
            return;
        }
        ++m_coverage.foreign;
    }

    void Foreign() { ++m_coverage.foreign; }

private:
    void Visit(const std::string& state) {
        if (const auto it = m_states.find(state); it != m_states.end())
            m_coverage.visited[it->second] = true;
    }

    const FlowGraph& m_graph;
    Coverage& m_coverage;
    std::map<Transition, std::size_t> m_transitions;
    std::map<std::string, std::size_t> m_states;
};

std::string Padded(const std::string& text, std::size_t width) {
    return text + std::string(width - std::min(width, text.size()), ' ');
}

} // namespace

std::size_t Coverage::CoveredTransitions() const {
    return static_cast<std::size_t>(
        std::count_if(transitions.begin(), transitions.end(), [](auto n) { return n > 0; }));
}

std::size_t Coverage::VisitedStates() const {
    return static_cast<std::size_t>(std::count(visited.begin(), visited.end(), true));
}

// Mirrors the replay step by step: a record is the run of lines up to an empty line, and a
// last line without its line end is not part of it.
bool CountLog(const FlowGraph& graph, CTextInStream& log, Coverage& coverage) {
    Tally tally(graph, coverage);
    char buffer[kLineBuffer];
    // The replay keeps a line as a C string, so a NUL byte ends it there.
    auto readLine = [&]() -> std::string_view {
        log.getline(buffer, sizeof buffer);
        return buffer;
    };
    // A failed read that did not meet the end is an error; the replay would stall there.
    auto readFailed = [&] { return log.fail() && !log.eof(); };
    for (;;) {
        std::string_view line = readLine();
        if (readFailed())
            return false;
        if (line.empty()) {
            if (log.eof())
                return true;
            tally.Foreign(); // an empty line where a record should start: an empty record
            continue;
        }
        std::string lines[kRecordLines];
        std::uint64_t count = 0;
        while (!line.empty() && !log.eof()) {
            if (count < kRecordLines)
                lines[count] = line;
            ++count;
            line = readLine();
        }
        if (readFailed())
            return false;
        if (count == 0)
            tally.Foreign(); // only a last line without its line end: a torn record
        else
            tally.Record(lines, count);
        if (log.eof())
            return true;
    }
}

std::string WriteReport(const FlowGraph& graph, const Coverage& coverage) {
    std::size_t widths[3] = {0, 0, 0};
    for (const Transition& t : graph.transitions) {
        widths[0] = std::max(widths[0], t.from.size());
        widths[1] = std::max(widths[1], t.event.size());
        widths[2] = std::max(widths[2], t.to.size());
    }
    std::ostringstream out;
    out << "Transitions a user can fire (state, event, next state) and how often the log holds "
           "each:\n";
    for (std::size_t i = 0; i < graph.transitions.size(); ++i) {
        const Transition& t = graph.transitions[i];
        out << "  " << Padded(t.from, widths[0]) << "  " << Padded(t.event, widths[1]) << "  "
            << Padded(t.to, widths[2]) << "  " << coverage.transitions[i] << "\n";
    }
    std::size_t width = std::string_view("foreign").size();
    for (const std::string& event : graph.otherEvents)
        width = std::max(width, event.size());
    out << "Records that are not event transitions:\n";
    for (std::size_t i = 0; i < graph.otherEvents.size(); ++i)
        out << "  " << Padded(graph.otherEvents[i], width) << "  " << coverage.others[i] << "\n";
    out << "  " << Padded("foreign", width) << "  " << coverage.foreign << "\n";
    std::string unvisited;
    for (std::size_t i = 0; i < graph.states.size(); ++i)
        if (!coverage.visited[i])
            unvisited += (unvisited.empty() ? "" : ", ") + graph.states[i];
    if (!unvisited.empty())
        out << "States the log never shows: " << unvisited << "\n";
    out << coverage.CoveredTransitions() << " of " << graph.transitions.size() << " transitions\n"
        << coverage.VisitedStates() << " of " << graph.states.size() << " states\n";
    return out.str();
}

bool RenderSvg(const std::string& dot, std::string& svg, std::string& error) {
    QProcess process;
    // A program name and an argument list: no shell sees any of it.
    process.start(QStringLiteral("dot"), QStringList{QStringLiteral("-Tsvg")});
    if (!process.waitForStarted()) {
        error = "cannot run Graphviz's dot: " + process.errorString().toStdString();
        return false;
    }
    process.write(dot.data(), static_cast<qint64>(dot.size()));
    process.closeWriteChannel();
    constexpr int kTimeoutMs = 60000;
    if (!process.waitForFinished(kTimeoutMs) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        error = "Graphviz's dot did not finish";
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = "Graphviz's dot failed: " +
                QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString();
        return false;
    }
    svg = process.readAllStandardOutput().toStdString();
    return true;
}

} // namespace flowdiagram
