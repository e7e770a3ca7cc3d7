// One side of the differential run: drives the simulator through a seeded random sequence of a
// user's mouse and keyboard actions and prints, after each, one line of what both builds must
// agree on: the log's bytes, the enabled controls, the selected row, the focused control and
// the pane's text. The same source is built for both platforms; differential.sh runs the two
// with the same seeds and compares their lines.
//   yox_differential SEED ACTIONS
#include "Flow.h"
#include "TestSupport.h"
#include "YOX.h"
#include "YOXDlg.h"
#include "resource.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern CFlowSimApp theApp;

namespace {
namespace t = yox::test; // (its names would clash with the platform's: ReadFile, Escape)

// Every control that can be clicked or read as enabled, in the order of the report's bits.
constexpr int kControls[] = {IDC_ADD_LOCAL,  IDC_ADD_REMOTE, IDC_CHANGE_LOCAL,  IDC_CHANGE_REMOTE,
                             IDC_SUCCEEDED,  IDC_FAILED,     IDC_ERRED_DELETED, IDC_ENDED,
                             IDC_STATE_LIST, IDC_RESTART,    IDC_SHOW_LOG,      IDC_NEXT_TRANS,
                             IDC_QUIT_VIEW,  IDCANCEL};

struct Stroke {
    int key;
    unsigned modifiers;
    const char* name;
};
// The keys a user presses in this window; those that open a window of their own (F1, the
// system menu) are left out, since neither side could go on without closing it.
const Stroke kStrokes[] = {
    {t::Tab, t::NoModifier, "Tab"},
    {t::Tab, t::Shift, "Shift+Tab"},
    {t::Left, t::NoModifier, "Left"},
    {t::Right, t::NoModifier, "Right"},
    {t::Up, t::NoModifier, "Up"},
    {t::Down, t::NoModifier, "Down"},
    {t::Home, t::NoModifier, "Home"},
    {t::End, t::NoModifier, "End"},
    {t::PageUp, t::NoModifier, "PgUp"},
    {t::PageDown, t::NoModifier, "PgDn"},
    {t::Up, t::Control, "Ctrl+Up"},
    {t::Right, t::Control, "Ctrl+Right"},
    {t::Down, t::Alt, "Alt+Down"},
    {t::Space, t::NoModifier, "Space"},
    {t::Return, t::NoModifier, "Enter"},
    {t::Return, t::Control, "Ctrl+Enter"},
    {t::Tab, t::Control, "Ctrl+Tab"},
    {t::Escape, t::NoModifier, "Escape"},
    {'S', t::NoModifier, "S"},
    {'N', t::NoModifier, "N"},
    {'Q', t::NoModifier, "Q"},
    {'R', t::NoModifier, "R"},
    {'D', t::NoModifier, "D"},
    {'S', t::Alt, "Alt+S"},
    {'N', t::Alt, "Alt+N"},
    {'Q', t::Alt, "Alt+Q"},
    {'R', t::Alt, "Alt+R"},
    {'E', t::Alt, "Alt+E"},
};

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The pane's text on one line: line ends and other control bytes as escapes.
std::string OneLine(const std::string& text) {
    std::string line;
    for (unsigned char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c < 0x20 || c >= 0x7F || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            line += escape;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

std::string Report(const CFlowSimDlg& dlg) {
    const std::string log = t::ReadFile("YOXLog.txt");
    std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a: equal hashes, equal bytes
    for (unsigned char c : log)
        hash = (hash ^ c) * 0x100000001b3ull;
    std::string enabled;
    for (int id : kControls)
        enabled += t::IsEnabled(dlg, id) ? '1' : '0';
    return "log " + std::to_string(log.size()) + " " + Hex(hash) + " | enabled " + enabled +
           " | row " + t::SelectedRow(dlg, IDC_STATE_LIST) + " | focus " +
           std::to_string(t::FocusedControl(dlg)) + " | pane " +
           OneLine(t::ControlText(dlg, IDC_LOG_VIEW));
}

std::unique_ptr<CFlowSimDlg> Open() {
    auto dlg = std::make_unique<CFlowSimDlg>();
    AfxGetApp()->m_pMainWnd = dlg.get(); // as the application does
    if (!dlg->CreateModeless(true) || !t::WaitUntilActive(*dlg))
        return nullptr;
    return dlg;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED ACTIONS\n", argv[0]);
        return 2;
    }
    if (AfxGetApp() != &theApp || !t::StartHeadlessApp())
        return 1;
    const t::TempWorkDir dir("yox-differential");
    // The generator's numbers are the same on every platform; a distribution's are not.
    std::mt19937 random(static_cast<std::mt19937::result_type>(std::strtoul(argv[1], nullptr, 10)));
    const long actions = std::strtol(argv[2], nullptr, 10);
    std::unique_ptr<CFlowSimDlg> dlg = Open();
    if (!dlg)
        return 1;
    std::printf("0 launch | %s\n", Report(*dlg).c_str());
    constexpr unsigned kClicks = std::size(kControls);
    constexpr unsigned kRows = yox::flow::kStateCount;
    constexpr unsigned kKinds = kClicks + kRows + std::size(kStrokes);
    for (long step = 1; step <= actions; ++step) {
        const unsigned pick = random() % kKinds;
        std::string action;
        if (pick < kClicks && kControls[pick] == IDC_STATE_LIST) {
            action = "row click"; // the list is clicked on its rows, below
            const char* row = yox::flow::kListRows[random() % kRows];
            action += std::string(" ") + row;
            t::ClickRow(*dlg, IDC_STATE_LIST, row);
        } else if (pick < kClicks) {
            action = "click " + std::to_string(kControls[pick]);
            t::ClickControl(*dlg, kControls[pick]);
        } else if (pick < kClicks + kRows) {
            const char* row = yox::flow::kListRows[pick - kClicks];
            action = std::string("row ") + row;
            t::ClickRow(*dlg, IDC_STATE_LIST, row);
        } else {
            const Stroke& stroke = kStrokes[pick - kClicks - kRows];
            action = std::string("key ") + stroke.name;
            t::PressKey(*dlg, stroke.key, stroke.modifiers);
        }
        if (dlg->IsEnded()) {
            // The program has ended: the user starts it again, in the same directory.
            action += " ended " + std::to_string(dlg->GetResult());
            dlg.reset();
            if (!(dlg = Open()))
                return 1;
        }
        std::printf("%ld %s | %s\n", step, action.c_str(), Report(*dlg).c_str());
    }
    std::fflush(stdout);
    dlg.reset();
    AfxWinTerm();
    return 0;
}
