/*
 * Gives the tests the lines to expect about the log and ways to inspect what a fault left behind:
 * records, files, descriptors and windows. For the driver process, DriverIn supplies the start
 * options, Do sends a command and passes the reply to ParseAnswer, and ExitsCleanly closes it
 * down. Reads and waits are given kAnswerTimeoutMs, so a silent driver yields nullopt.
 */
#include "FaultSupport.h"

#include "TestHooks.h"
#include "TextFile.h"

#include <QApplication>
#include <QWidget>

#include <sstream>

#include <sys/wait.h>

namespace fs = std::filesystem;

std::string Said(const char* program, const std::string& operation, const std::string& reason) {
    return std::string(program) + ": " + kLog + ": cannot " + operation + ": " + reason;
}
std::string Said(const std::string& operation, const std::string& reason) {
    return Said(program_invocation_short_name, operation, reason);
}
std::string SaidOfLog(const std::string& what) {
    return std::string(program_invocation_short_name) + ": " + kLog + ": " + what;
}

// The sink keeps a pointer to this object, so the object cannot be copied and its destructor takes
// the sink away.
Diagnostics::Diagnostics() {
    SetTextFileDiagnosticSink([this](std::string_view line) { lines.emplace_back(line); });
}
Diagnostics::~Diagnostics() {
    SetTextFileDiagnosticSink(nullptr);
}

// Appends to out without clearing it. On false, the whole records before the bad spot are already
// there; empty input is true and adds none.
bool ParseRecords(std::string_view bytes, std::vector<Rec>* out) {
    static constexpr std::string_view kKeys[] = {"Former State: ", "Event: ", "New State: "};
    while (!bytes.empty()) {
        Rec r;
        std::string* fields[] = {&r.former, &r.event, &r.next};
        for (int k = 0; k < 3; ++k) {
            if (!bytes.starts_with(kKeys[k]))
                return false;
            bytes.remove_prefix(kKeys[k].size());
            const std::size_t end = bytes.find("\r\n");
            if (end == std::string_view::npos)
                return false;
            *fields[k] = bytes.substr(0, end);
            bytes.remove_prefix(end + 2);
        }
        if (!bytes.starts_with("\r\n"))
            return false;
        bytes.remove_prefix(2);
        out->push_back(std::move(r));
    }
    return true;
}

std::string FileKind(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling one is still reported as a symlink.
    const fs::file_status st = fs::symlink_status(p, ec);
    if (fs::is_symlink(st))
        return "symlink to " + fs::read_symlink(p, ec).string();
    if (fs::is_directory(st))
        return "directory";
    if (fs::is_regular_file(st))
        return "file: " + ReadFile(p);
    return "nothing";
}

bool HoldsOpen(const std::vector<std::string>& targets) {
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        // Linux adds " (deleted)" to the link of a descriptor whose file has been unlinked, and
        // such a file still counts as held.
        for (const std::string& t : targets)
            if (!ec && (target == t || target == t + " (deleted)"))
                return true;
    }
    return false;
}

bool NoWindowShows(const CFlowSimDlg& dlg) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != dlg.GetSafeHwnd())
            return false;
    return true;
}

bool Answer::Enabled(int id) const {
    // Position in this list is position in flags. The ids have a gap, so 1008 reads flags[8] and
    // 1011 reads flags[9].
    static const int kOrder[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006,
                                 1007, 1008, 1011, 1012, 1013, 1014};
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (kOrder[i] == id)
            return flags[i] == '1';
    return false;
}

std::optional<Answer> ParseAnswer(const std::optional<std::string>& line) {
    if (!line)
        return std::nullopt;
    Answer a;
    std::istringstream in(*line);
    in >> a.action >> a.flags;
    // The rest of the line is the row, which may contain spaces; it stays empty when nothing
    // follows the flags.
    std::getline(in >> std::ws, a.row);
    if (a.flags.size() != 13)
        return std::nullopt;
    return a;
}

ChildProcess::Options DriverIn(const fs::path& cwd, const fs::path& stderrPath) {
    return {{YOX_DRIVER_PATH}, cwd, stderrPath, {"QT_QPA_PLATFORM=offscreen"}};
}

std::optional<Answer> Do(ChildProcess& child, const std::string& command) {
    if (!child.Send(command))
        return std::nullopt;
    return ParseAnswer(child.ReadLine(kAnswerTimeoutMs));
}

bool ExitsCleanly(ChildProcess& child) {
    // 2 is IDCANCEL, the Exit button. The reply is read but not required, as the exit status
    // decides.
    child.Send("click 2");
    child.ReadLine(kAnswerTimeoutMs);
    const std::optional<int> status = child.Wait(kAnswerTimeoutMs);
    EXPECT_TRUE(status) << "still running";
    if (status && WIFSIGNALED(*status))
        ADD_FAILURE() << "killed by signal " << WTERMSIG(*status);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::string DriverSaid(const std::string& operation, const std::string& reason) {
    return Said("yox_driver", operation, reason) + "\n";
}
