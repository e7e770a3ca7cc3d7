// One side of the differential run: drives the simulator through a seeded random sequence of a
// user's mouse and keyboard actions and prints, after each, one line of what both builds must
// agree on: the log's bytes, the enabled controls, the selected row, the focused control and
// the pane's text. The same source is built for both platforms; differential.sh runs the two
// with the same seeds and compares their lines.
//   yox_differential SEED ACTIONS [all]
// Without "all" only the keys and left clicks, the sequences a side that has no other actions
// yet replays (the browser's); with it also the other buttons, drags and the system menu.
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
// Qualified, as their names would clash with the platform's (ReadFile, Escape).
namespace d = yox::drive;
namespace t = yox::test;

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
// The keys a user presses in this window; F1, which opens a box of its own, is left out, and
// the system menu's keys come in sequences of their own (below).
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

using d::ListPlace;

// Where a drag in the list starts or ends, or a click lands: a row, the blank part below the
// rows, or outside the list above or below it.
ListPlace RandomPlace(std::mt19937& random, bool outside) {
    const unsigned pick = random() % (yox::flow::kStateCount + (outside ? 3 : 1));
    if (pick < yox::flow::kStateCount)
        return {ListPlace::Row, yox::flow::kListRows[pick]};
    constexpr ListPlace::Kind kOther[] = {ListPlace::Blank, ListPlace::Above, ListPlace::Below};
    return {kOther[pick - yox::flow::kStateCount]};
}

std::string PlaceName(const ListPlace& place) {
    switch (place.kind) {
    case ListPlace::Row:
        return std::string(place.row);
    case ListPlace::Blank:
        return "(blank)";
    case ListPlace::Above:
        return "(above)";
    case ListPlace::Below:
        return "(below)";
    }
    return "?";
}

// A walk through the system menu by its keys: opened by Alt+Space (with Shift now and then),
// a few moves in it (Escape then Down leaves it and opens it again), and an end that leaves menu
// mode without choosing what the keys happened to land on: Escape twice, the letter of a greyed
// item (Restore, Size), or Close's letter, which ends the program.
std::vector<t::Stroke> MenuWalk(std::mt19937& random, std::string* name) {
    const t::Stroke moves[] = {{t::Down}, {t::Up}, {t::Right}, {t::Home}, {t::End}};
    const char* moveNames[] = {"Down", "Up", "Right", "Home", "End"};
    std::vector<t::Stroke> keys;
    const bool shift = random() % 4 == 0;
    keys.push_back({t::Space, t::Alt | (shift ? t::Shift : t::NoModifier)});
    *name = shift ? "Shift+Alt+Space" : "Alt+Space";
    for (unsigned n = random() % 5; n > 0; --n) {
        if (random() % 6 == 0) {
            keys.push_back({t::Escape});
            keys.push_back({t::Down});
            *name += " Escape Down";
            continue;
        }
        const unsigned move = random() % std::size(moves);
        keys.push_back(moves[move]);
        *name += std::string(" ") + moveNames[move];
    }
    switch (random() % 4) {
    case 0:
        keys.push_back({'R'});
        *name += " R";
        break;
    case 1:
        keys.push_back({'S'});
        *name += " S";
        break;
    case 2:
        keys.push_back({'C'});
        *name += " C";
        break;
    default:
        keys.push_back({t::Escape});
        keys.push_back({t::Escape});
        *name += " Escape Escape";
        break;
    }
    return keys;
}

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
    const std::string log = d::ReadFile("YOXLog.txt");
    std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a: equal hashes, equal bytes
    for (unsigned char c : log)
        hash = (hash ^ c) * 0x100000001b3ull;
    std::string enabled;
    for (int id : kControls)
        enabled += d::IsEnabled(dlg, id) ? '1' : '0';
    return "log " + std::to_string(log.size()) + " " + Hex(hash) + " | enabled " + enabled +
           " | row " + d::SelectedRow(dlg, IDC_STATE_LIST) + " | focus " +
           std::to_string(t::FocusedControl(dlg)) + " | pane " +
           OneLine(d::ControlText(dlg, IDC_LOG_VIEW));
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
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "all")) {
        std::fprintf(stderr, "usage: %s SEED ACTIONS [all]\n", argv[0]);
        return 2;
    }
    if (AfxGetApp() != &theApp || !d::StartHeadless())
        return 1;
    const d::TempWorkDir dir("yox-differential");
    // The generator's numbers are the same on every platform; a distribution's are not.
    std::mt19937 random(static_cast<std::mt19937::result_type>(std::strtoul(argv[1], nullptr, 10)));
    const long actions = std::strtol(argv[2], nullptr, 10);
    std::unique_ptr<CFlowSimDlg> dlg = Open();
    if (!dlg)
        return 1;
    std::printf("0 launch | %s\n", Report(*dlg).c_str());
    constexpr unsigned kClicks = std::size(kControls);
    constexpr unsigned kRows = yox::flow::kStateCount;
    constexpr unsigned kKeys = std::size(kStrokes);
    // Beside the left clicks, rows and keys: clicks with the other buttons, drags in the list, a
    // click below its rows, a press held over Escape and walks through the system menu.
    enum : unsigned { kOtherButton, kDrag, kBlank, kHeldEscape, kMenu, kMouseKinds };
    constexpr unsigned kWeights[kMouseKinds] = {4, 6, 1, 1, 4};
    unsigned mouseKinds = 0;
    for (unsigned w : kWeights)
        mouseKinds += w;
    const unsigned kKinds = kClicks + kRows + kKeys + (argc == 4 ? mouseKinds : 0);
    for (long step = 1; step <= actions; ++step) {
        unsigned pick = random() % kKinds;
        std::string action;
        if (pick >= kClicks + kRows + kKeys) {
            pick -= kClicks + kRows + kKeys;
            unsigned kind = 0;
            while (pick >= kWeights[kind])
                pick -= kWeights[kind++];
            if (kind == kOtherButton) {
                const d::Button button = random() % 2 ? d::Button::Right : d::Button::Middle;
                action = button == d::Button::Right ? "right " : "middle ";
                const unsigned target = random() % (kClicks + 2);
                if (target < kClicks) {
                    action += "click " + std::to_string(kControls[target]);
                    d::ClickControl(*dlg, kControls[target], button);
                } else {
                    const ListPlace at = RandomPlace(random, false);
                    action += "click on " + PlaceName(at);
                    d::ClickInList(*dlg, IDC_STATE_LIST, at, button);
                }
            } else if (kind == kDrag) {
                const ListPlace from = RandomPlace(random, false);
                const ListPlace to = RandomPlace(random, true);
                action = "drag " + PlaceName(from) + " -> " + PlaceName(to);
                d::PressInList(*dlg, IDC_STATE_LIST, from);
                d::MoveInList(*dlg, IDC_STATE_LIST, to);
                d::ReleaseInList(*dlg, IDC_STATE_LIST, to);
            } else if (kind == kBlank) {
                action = "click below the rows";
                d::ClickInList(*dlg, IDC_STATE_LIST, {ListPlace::Blank});
            } else if (kind == kHeldEscape) {
                const char* row = yox::flow::kListRows[random() % kRows];
                action = std::string("press ") + row + " Escape";
                d::PressInList(*dlg, IDC_STATE_LIST, {ListPlace::Row, row});
                t::PressKey(*dlg, t::Escape);
                d::ReleaseInList(*dlg, IDC_STATE_LIST, {ListPlace::Row, row});
            } else {
                std::string walk;
                const std::vector<t::Stroke> keys = MenuWalk(random, &walk);
                action = "menu " + walk;
                if (!t::PressKeys(*dlg, keys))
                    action += " (left open)";
            }
        } else if (pick < kClicks && kControls[pick] == IDC_STATE_LIST) {
            action = "row click"; // the list is clicked on its rows, below
            const char* row = yox::flow::kListRows[random() % kRows];
            action += std::string(" ") + row;
            d::ClickRow(*dlg, IDC_STATE_LIST, row);
        } else if (pick < kClicks) {
            action = "click " + std::to_string(kControls[pick]);
            d::ClickControl(*dlg, kControls[pick]);
        } else if (pick < kClicks + kRows) {
            const char* row = yox::flow::kListRows[pick - kClicks];
            action = std::string("row ") + row;
            d::ClickRow(*dlg, IDC_STATE_LIST, row);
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
