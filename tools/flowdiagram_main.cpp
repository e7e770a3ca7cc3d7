// yox_flowdiagram [FILE.dot]: writes the flow's state diagram, as the simulator lets a user walk
// it, to FILE.dot or to standard output.
// yox_flowdiagram --log FILE [--svg OUT]: tells which of those moves the log FILE holds.
#include "Coverage.h"
#include "FlowDiagram.h"

#include "App.h"
#include "Drive.h"
#include "Files.h"
#include "TextFile.h"
#include "YOXResources.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int kAllCovered = 0;
constexpr int kSomeUncovered = 1;
constexpr int kTrouble = 2;

void Usage(std::FILE* to, const char* self) {
    std::fprintf(to,
                 "usage: %s [FILE.dot]\n"
                 "       %s --log FILE [--svg OUT]\n"
                 "\n"
                 "Without --log, writes the flow's state diagram in Graphviz's DOT language to\n"
                 "FILE.dot or to standard output; the diagram is taken from the simulator itself.\n"
                 "\n"
                 "  --log FILE  read a transition log, as the replay reads it, and print how\n"
                 "              often it holds each transition a user can fire, the records\n"
                 "              that are not event transitions, and the totals\n"
                 "  --svg OUT   also draw the diagram to OUT as SVG: walked transitions solid and\n"
                 "              labelled with their count, the others dashed and grey (needs\n"
                 "              Graphviz's dot on PATH)\n"
                 "  --help      show this text\n"
                 "\n"
                 "Exit status with --log: 0 when the log covers every transition, 1 when it\n"
                 "misses some, 2 when FILE cannot be read, OUT cannot be drawn or written or\n"
                 "OUT is FILE itself.\n",
                 self, self);
}

int WriteDiagram(const char* self, const char* out) {
    const std::string dot = flowdiagram::WriteDot(flowdiagram::CollectFlow());
    if (out && std::string_view(out) != "-") {
        if (!yox::drive::WriteFile(out, dot)) {
            std::fprintf(stderr, "%s: cannot write %s\n", self, out);
            return 1;
        }
        return 0;
    }
    std::cout << dot << std::flush;
    return std::cout ? 0 : 1;
}

int ReportCoverage(const char* self, CTextInStream& log, const char* logName, const char* svgOut) {
    const flowdiagram::FlowGraph graph = flowdiagram::CollectFlow();
    flowdiagram::Coverage coverage;
    if (!flowdiagram::CountLog(graph, log, coverage)) {
        // The reader has said why.
        std::fprintf(stderr, "%s: %s could not be read to its end\n", self, logName);
        return kTrouble;
    }
    std::cout << flowdiagram::WriteReport(graph, coverage) << std::flush;
    if (svgOut) {
        std::string svg, error;
        if (!flowdiagram::RenderSvg(flowdiagram::WriteDot(graph, &coverage), svg, error)) {
            std::fprintf(stderr, "%s: %s\n", self, error.c_str());
            return kTrouble;
        }
        if (!yox::drive::WriteFile(svgOut, svg)) {
            std::fprintf(stderr, "%s: cannot write %s\n", self, svgOut);
            return kTrouble;
        }
    }
    if (!std::cout)
        return kTrouble;
    return coverage.CoveredTransitions() == graph.transitions.size() ? kAllCovered : kSomeUncovered;
}

} // namespace

int main(int argc, char** argv) {
    const char* self = argv[0];
    const char* logName = nullptr;
    const char* svgOut = nullptr;
    const char* dotOut = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout, self);
            return 0;
        }
        if ((arg == "--log" || arg == "--svg") && i + 1 < argc) {
            (arg == "--log" ? logName : svgOut) = argv[++i];
        } else if ((arg == "-" || !arg.starts_with("-")) && !dotOut) {
            dotOut = argv[i];
        } else {
            Usage(stderr, self);
            return kTrouble;
        }
    }
    if ((svgOut && !logName) || (logName && dotOut)) {
        Usage(stderr, self);
        return kTrouble;
    }
    // The picture would replace the evidence it is drawn from, whatever name leads to it.
    std::error_code unknown;
    if (svgOut && std::filesystem::equivalent(logName, svgOut, unknown)) {
        std::fprintf(stderr, "%s: %s is the log %s itself; draw the picture to another file\n",
                     self, svgOut, logName);
        return kTrouble;
    }

    // Opened before the walk, which runs in a directory of its own, so that a relative name
    // means what it meant to the caller; a file that cannot be read is told before any work.
    CTextInStream log;
    if (logName) {
        log.open(logName);
        if (!log.is_open())
            return kTrouble; // the reader has said why
    }

    // The simulator's window is never shown: no display is needed.
    static CWinApp app(YOXResources(), "yox_flowdiagram");
    if (!yox::drive::StartHeadless())
        return logName ? kTrouble : 1;
    int result = 0;
    try {
        result = logName ? ReportCoverage(self, log, logName, svgOut) : WriteDiagram(self, dotOut);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", self, error.what());
        result = logName ? kTrouble : 1;
    }
    AfxWinTerm();
    return result;
}
