// The real dialog, hidden offscreen, replays the input as its log: Show Log, then Next State
// Trans. until viewing ends. Every view must be what the replay model says, viewing must end
// within one click per byte, and the program must be back in Null with nothing written.
#include "App.h"
#include "ReplayModel.h"
#include "StaticAccess.h"
#include "TextFile.h"
#include "YOXDlg.h"
#include "resource.h"

#include <QPushButton>
#include <QWidget>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

CFlowSimDlg* g_dlg = nullptr;
std::string g_workDir;

bool Enabled(int id) {
    return g_dlg->GetDlgItem(id)->GetSafeHwnd()->isEnabled();
}

void Click(int id) {
    qobject_cast<QPushButton*>(g_dlg->GetDlgItem(id)->GetSafeHwnd())->click();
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
    const std::string shown = LogViewText(*g_dlg);
    if (!yox_model::ViewMatches(shown, want)) {
        std::fprintf(stderr, "view (%zu characters): [%s]\nmodel (%zu characters): [%s]\n",
                     shown.size(), shown.c_str(), want.length, want.text.c_str());
        Fault(click, "the view is not the model's");
    }
}

// The dialog works in a directory of its own; the fuzzer's working directory stays as it is,
// for its corpus and artifact paths.
class InWorkDir {
public:
    InWorkDir() {
        if (!getcwd(m_saved, sizeof m_saved) || chdir(g_workDir.c_str()) != 0)
            std::abort();
    }
    ~InWorkDir() {
        if (chdir(m_saved) != 0)
            std::abort();
    }

private:
    char m_saved[4096];
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/yox-fuzz-replay-XXXXXX";
    if (!mkdtemp(dir.data()))
        std::abort();
    g_workDir = dir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", dir.c_str());
    static CWinApp app("yox_fuzz_replay");
    if (!AfxWinInit())
        std::abort();
    // Only the reader's failures could be said here, and a regular file has none worth it.
    SetTextFileDiagnosticSink([](std::string_view) {});
    {
        InWorkDir in;
        g_dlg = new CFlowSimDlg;
        if (!g_dlg->CreateModeless(false))
            std::abort();
    }
    // The window goes before the toolkit does, and the directory with it.
    std::atexit([] {
        delete g_dlg;
        AfxWinTerm();
        std::filesystem::remove_all(g_workDir);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const InWorkDir in;
    std::ofstream("YOXLog.txt", std::ios::binary | std::ios::trunc) << bytes;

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
        if (!LogViewText(*g_dlg).empty() || g_dlg->State().str() != "Null")
            Fault(click, "the window is not back in Null with an empty view");
        std::ifstream after("YOXLog.txt", std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(after),
                              std::istreambuf_iterator<char>()};
        if (now != bytes)
            Fault(click, "replaying changed the log");
        return 0;
    }
    Fault(size + 2, "viewing goes on past one click per byte");
}
