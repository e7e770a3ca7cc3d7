// The simulator as the program starts it (the application object runs the main dialog
// modally), except that the dialog closes itself right after its first frame: start-up and
// exit can then be timed as a whole process without touching the program.
//
//   yox_bench_startup [--dir DIR] [--show-log] [--report]
//     --dir DIR   work in DIR (where the log is)
//     --show-log  after the first frame, click Show Log; close after the frame that follows
//     --report    on closing, print the bytes read from files and the log view's length
#include "App.h"
#include "PaintWatch.h"
#include "YOXDlg.h"
#include "YOXResources.h"
#include "resource.h"

#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
bool g_showLog = false;
bool g_report = false;

unsigned long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    unsigned long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

class BenchDlg : public CFlowSimDlg {
public:
    BOOL OnInitDialog() override {
        const BOOL result = CFlowSimDlg::OnInitDialog();
        m_watch = std::make_unique<PaintWatch>(GetSafeHwnd(), [this] { AfterFirstFrame(); });
        return result;
    }

private:
    void AfterFirstFrame() {
        if (!g_showLog) {
            Close();
            return;
        }
        m_watch = std::make_unique<PaintWatch>(
            GetSafeHwnd(), [this] { Close(); }, true);
        static_cast<QPushButton*>(GetDlgItem(IDC_SHOW_LOG)->GetSafeHwnd())->click();
    }

    void Close() {
        if (g_report)
            std::fprintf(stderr, "read %llu bytes, log view %d bytes\n", BytesRead(),
                         LogText().GetLength());
        SendMessage(WM_COMMAND, IDCANCEL, 0);
    }

    std::unique_ptr<PaintWatch> m_watch;
};

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp(YOXResources()) {}
    BOOL InitInstance() override {
        Enable3dControlsStatic();
        BenchDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        return FALSE;
    }
};

BenchApp theBenchApp;
} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show-log") == 0) {
            g_showLog = true;
        } else if (std::strcmp(argv[i], "--report") == 0) {
            g_report = true;
        } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
            if (chdir(argv[++i]) != 0) {
                std::perror(argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: %s [--dir DIR] [--show-log] [--report]\n", argv[0]);
            return 2;
        }
    }
    EnsureRuntimeDir();
    return AfxWinMain();
}
