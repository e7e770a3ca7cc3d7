// Runs the simulator's window hidden in the working directory and acts on it as a user would,
// one command a line from standard input. After each action's handler has returned it answers
// one line on standard output, in a single write, so that a test which reads the answer knows
// the action's record was written before it, even if the process is killed right after.
//
// Commands:
//   click <id>        a mouse click on the button with that id (2 is Exit)
//   row <text>        a mouse click on that row of the state list
//   walk <n> <seed>   n random actions among those the window offers, one answer each
//   view              answers "view <text>", the log pane's text with \\, \n, \r and
//                     unprintable bytes escaped
//   count             answers "count <allocations> <control lookups>", both so far; -1
//                     allocations where they cannot be counted
// Answer: "<action> <flags> <selected row>", action being "launch", the button id or "row";
// flags: '1' or '0' for buttons 1000 to 1007, the list, 1011, 1012, 1013 and 1014.
// The driver ends at the end of its input or once the window has been closed.
#include "App.h"
#include "TestHooks.h"
#include "TestSupport.h"
#include "YOXDlg.h"
#include "YOXResources.h"
#include "resource.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Every allocation of the process, the toolkit's included, is counted, so that a test can tell
// what an action allocates; not under a sanitizer (YOX_SANITIZED, the build's setting), which
// keeps the allocator to itself.
#define YOX_COUNT_ALLOCATIONS (!YOX_SANITIZED)

namespace {
std::atomic<long> g_allocations{YOX_COUNT_ALLOCATIONS ? 0 : -1};
}

#if YOX_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
#endif

namespace {

constexpr int kFlagIds[] = {IDC_ADD_LOCAL,  IDC_ADD_REMOTE, IDC_CHANGE_LOCAL,  IDC_CHANGE_REMOTE,
                            IDC_SUCCEEDED,  IDC_FAILED,     IDC_ERRED_DELETED, IDC_ENDED,
                            IDC_STATE_LIST, IDC_RESTART,    IDC_SHOW_LOG,      IDC_NEXT_TRANS,
                            IDC_QUIT_VIEW};
constexpr const char* kRows[] = {"Null",    "Adding Local",   "Adding Remote",   "Add Failed",
                                 "Nominal", "Changing Local", "Changing Remote", "Deleting",
                                 "Deleted"};

void Say(std::string line) {
    line += '\n';
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0)
            std::_Exit(3); // nobody listens any more
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

class Driver {
public:
    Driver() : m_dlg(std::make_unique<CFlowSimDlg>()) {}

    bool Launch() {
        if (!m_dlg->CreateModeless(false))
            return false;
        Answer("launch");
        return true;
    }

    bool Ended() const { return m_dlg->IsEnded(); }

    bool Enabled(int id) const { return yox::drive::IsEnabled(*m_dlg, id); }

    void ClickButton(int id) {
        yox::drive::ClickControl(*m_dlg, id);
        QCoreApplication::processEvents();
        Answer(std::to_string(id));
    }

    void ClickRow(const std::string& text) {
        yox::drive::ClickRow(*m_dlg, IDC_STATE_LIST, text);
        QCoreApplication::processEvents();
        Answer("row");
    }

    // Events weigh most, as in a person's session; viewing is entered now and then and
    // mostly stepped through.
    void Walk(long steps, unsigned seed) {
        std::mt19937 rng(seed);
        for (long i = 0; i < steps && !Ended(); ++i) {
            std::vector<int> choices;
            for (int k = 0; k < 8; ++k)
                if (Enabled(kFlagIds[k]))
                    choices.insert(choices.end(), 4, kFlagIds[k]);
            if (Enabled(IDC_STATE_LIST))
                choices.push_back(IDC_STATE_LIST);
            if (Enabled(IDC_SHOW_LOG))
                choices.push_back(IDC_SHOW_LOG);
            if (Enabled(IDC_NEXT_TRANS))
                choices.insert(choices.end(), 3, IDC_NEXT_TRANS);
            if (Enabled(IDC_QUIT_VIEW))
                choices.push_back(IDC_QUIT_VIEW);
            if (choices.empty())
                return;
            const int pick = choices[rng() % choices.size()];
            if (pick != IDC_STATE_LIST) {
                ClickButton(pick);
                continue;
            }
            std::string row;
            do
                row = kRows[rng() % std::size(kRows)];
            while (row == SelectedRow());
            ClickRow(row);
        }
    }

    void AnswerView() const {
        std::string out = "view ";
        for (unsigned char c : yox::drive::ControlText(*m_dlg, IDC_LOG_VIEW)) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c < 0x20 || c >= 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else
                out += static_cast<char>(c);
        }
        Say(out);
    }

    void Close() { m_dlg.reset(); }

private:
    std::string SelectedRow() const { return yox::drive::SelectedRow(*m_dlg, IDC_STATE_LIST); }

    void Answer(const std::string& action) const {
        std::string flags;
        for (int id : kFlagIds)
            flags += Enabled(id) ? '1' : '0';
        Say(action + ' ' + flags + ' ' + SelectedRow());
    }

    std::unique_ptr<CFlowSimDlg> m_dlg;
};

} // namespace

int main() {
    AfxInitProcess(); // as the program starts
    static CWinApp app(YOXResources(), "yox_driver");
    if (!yox::drive::StartHeadless())
        return 2;
    int result = 0;
    {
        Driver driver;
        if (!driver.Launch())
            return 2;
        std::string line;
        while (!driver.Ended() && std::getline(std::cin, line)) {
            std::istringstream in(line);
            std::string command;
            in >> command;
            if (command == "click") {
                int id = 0;
                in >> id;
                driver.ClickButton(id);
            } else if (command == "row") {
                std::string text;
                std::getline(in >> std::ws, text);
                driver.ClickRow(text);
            } else if (command == "walk") {
                long steps = 0;
                unsigned seed = 0;
                in >> steps >> seed;
                driver.Walk(steps, seed);
            } else if (command == "view") {
                driver.AnswerView();
            } else if (command == "count") {
                Say("count " + std::to_string(g_allocations.load()) + " " +
                    std::to_string(yox::ControlLookupCount()));
            } else {
                Say("error unknown command: " + line);
                result = 1;
            }
        }
        driver.Close();
    }
    AfxWinTerm();
    return result;
}
