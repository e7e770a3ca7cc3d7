// What the fault suites share: the log's name and records, what the program says about a
// failed operation on the log, and the answers of the driver that runs the program in a
// process of its own.
#pragma once

#include "ChildProcess.h"
#include "SimFixture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kLog = "YOXLog.txt";

// Built with AddressSanitizer (and UndefinedBehaviorSanitizer with it), whose runtime keeps
// freed memory back, needs /proc and takes descriptors of its own: YOX_SANITIZED, 1 or 0, is
// the build's own setting.
inline constexpr bool kSanitized = YOX_SANITIZED;
inline const std::string kLaunch = Record("", "Simulation launched", "Null");

// The event a button fires, as its record names it; null for an id that is no event's button.
inline const char* EventTextOf(int id) {
    for (int e = 0; e < yox::flow::kEventCount; ++e)
        if (yox::flow::kEventButtons[static_cast<size_t>(e)] == id)
            return yox::flow::kEventTexts[static_cast<size_t>(e)];
    return nullptr;
}

// What the program says about a failed operation on the log.
std::string Said(const char* program, const std::string& operation, const std::string& reason);
std::string Said(const std::string& operation, const std::string& reason); // this program's
// Any other line this program says about the log: "written again", that it was replaced...
std::string SaidOfLog(const std::string& what);
inline const char* const kRemovedSaid = "removed; writing goes on in a new file";
inline const char* const kReplacedSaid = "replaced; writing goes on in the new file";

// Collects what the log streams say for as long as it lives.
class Diagnostics {
public:
    Diagnostics();
    ~Diagnostics();
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;
    std::vector<std::string> lines;
};

struct Rec {
    std::string former, event, next;
    bool operator==(const Rec&) const = default;
};

// Splits log bytes into whole records; false when anything else is left.
bool ParseRecords(std::string_view bytes, std::vector<Rec>* out);

// What is at the path: "nothing", "directory", "symlink to <target>" or "file: <bytes>".
std::string FileKind(const std::filesystem::path& p);

// Whether this process holds a descriptor on one of the targets.
bool HoldsOpen(const std::vector<std::string>& targets);

// Whether the simulator's window is the only one shown.
bool NoWindowShows(const CFlowSimDlg& dlg);

// ---- the driver, the program in a process of its own ----

inline constexpr int kAnswerTimeoutMs = 60'000; // a sanitized build starts slowly on a busy machine

struct Answer {
    std::string action, flags, row;
    bool Enabled(int id) const;
};

std::optional<Answer> ParseAnswer(const std::optional<std::string>& line);

ChildProcess::Options DriverIn(const std::filesystem::path& cwd,
                               const std::filesystem::path& stderrPath = {});

// Sends one command and reads its answer.
std::optional<Answer> Do(ChildProcess& child, const std::string& command);

// Sends Exit and waits: true when the driver ended by itself with status 0.
bool ExitsCleanly(ChildProcess& child);

// A line the driver says on standard error about the log, with its LF.
std::string DriverSaid(const std::string& operation, const std::string& reason);
inline const std::string kWrittenAgain = std::string("yox_driver: ") + kLog + ": written again\n";
inline const std::string kDriverRemoved = std::string("yox_driver: ") + kLog + ": " + kRemovedSaid;
inline const std::string kDriverReplaced =
    std::string("yox_driver: ") + kLog + ": " + kReplacedSaid;
