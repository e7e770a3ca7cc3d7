// The real dialog, hidden offscreen, replays the input as its log: Show Log, then Next State
// Trans. until viewing ends. Every view must be what the replay model says, viewing must end
// within one click per byte, and the program must be back in Null with nothing written.
#include "App.h"
#include "ReplayModel.h"
#include "TestHooks.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "YOXDlg.h"
#include "YOXResources.h"
#include "resource.h"

#include <QPointingDevice>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

CFlowSimDlg* g_dlg = nullptr;
// The dialog works in a directory of its own; the fuzzer's working directory stays as it is,
// for its corpus and artifact paths.
yox::drive::TempWorkDir* g_workDir = nullptr;

bool Enabled(int id) {
    return yox::drive::IsEnabled(*g_dlg, id);
}

void Click(int id) {
    if (!yox::drive::ClickControl(*g_dlg, id))
        std::abort();
}

std::string LogView() {
    return yox::drive::ControlText(*g_dlg, IDC_LOG_VIEW);
}

bool Viewing() {
    return Enabled(IDC_NEXT_TRANS) && Enabled(IDC_QUIT_VIEW) && !Enabled(IDC_SHOW_LOG);
}

[[noreturn]] void Fault(std::size_t click, const char* what) {
    std::fprintf(stderr, "after %zu clicks on Next State Trans.: %s\n", click, what);
    std::abort();
}

void Check(std::size_t click, const yox_model::ReplayModel::View& want) {
    if (!Viewing())
        Fault(click, "viewing ended early");
    const std::string shown = LogView();
    if (!yox_model::ViewMatches(shown, want)) {
        std::fprintf(stderr, "view (%zu characters): [%s]\nmodel (%zu characters): [%s]\n",
                     shown.size(), shown.c_str(), want.length, want.text.c_str());
        Fault(click, "the view is not the model's");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_workDir = new yox::drive::TempWorkDir("yox-fuzz-replay", false);
    static CWinApp app(YOXResources(), "yox_fuzz_replay");
    if (!yox::drive::StartHeadless())
        std::abort();
    // Only the reader's failures could be said here, and a regular file has none worth it.
    SetTextFileDiagnosticSink([](std::string_view) {});
    {
        const yox::drive::InDirectory in(g_workDir->path());
        g_dlg = new CFlowSimDlg;
        if (!g_dlg->CreateModeless(false))
            std::abort();
    }
    // The clicks go through the toolkit's pointing device, which it makes on first use and
    // destroys at exit: made now, it outlives the handler below that ends the toolkit.
    (void)QPointingDevice::primaryPointingDevice();
    // The window goes before the toolkit does, and the directory with it.
    std::atexit([] {
        delete g_dlg;
        AfxWinTerm();
        delete g_workDir;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const yox::drive::InDirectory in(g_workDir->path());
    yox::drive::WriteFile("YOXLog.txt", bytes);

    std::istringstream modelInput(bytes);
    yox_model::ReplayModel model(&modelInput);
    Click(IDC_SHOW_LOG);
    Check(0, model.ShowLog());
    // The pane lays out what it shows, as on a screen.
    (void)g_dlg->GetDlgItem(IDC_LOG_VIEW)->GetSafeHwnd()->grab();
    for (std::size_t click = 1; click <= size + 2; ++click) {
        Click(IDC_NEXT_TRANS);
        const yox_model::ReplayModel::View want = model.Next();
        if (!want.ended) {
            Check(click, want);
            continue;
        }
        if (Viewing())
            Fault(click, "viewing did not end");
        if (!LogView().empty() || g_dlg->State().str() != "Null")
            Fault(click, "the window is not back in Null with an empty view");
        if (yox::drive::ReadFile("YOXLog.txt") != bytes)
            Fault(click, "replaying changed the log");
        return 0;
    }
    Fault(size + 2, "viewing goes on past one click per byte");
}
