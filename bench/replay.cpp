// Show Log on long records, the click itself timed in process, against what reading the same
// file costs at the least (ReadFloor.h), in turn, so that all read a warm page cache.
//
//   yox_bench_replay ROUNDS DIR...
// Each DIR holds a YOXLog.txt. For every round and every DIR in turn it prints one line:
//   DIR CLICK_MS FLOOR_MS GETLINE_MS PEAK_GROWTH_KIB LOG_VIEW_BYTES
// CLICK_MS is a mouse click on Show Log of a shown dialog until its frame is painted; FLOOR_MS
// the file read in 64 KiB blocks with every line end found; GETLINE_MS glibc's getline loop;
// PEAK_GROWTH_KIB how far the click raised the process's peak resident memory. One click on
// the first DIR comes first, unreported: the first click of a process fills the toolkit's
// caches, which would count as the first file's memory.
#include "App.h"
#include "PaintWatch.h"
#include "ReadFloor.h"
#include "YOXDlg.h"
#include "YOXResources.h"
#include "resource.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
using yox::bench::MsSince;

long StatusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    long value = -1;
    while (status >> word)
        if (word == key && status >> value)
            return value;
    return -1;
}

// Starts a new peak: from now on VmHWM follows the resident set again.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

QPushButton* Button(CFlowSimDlg& dlg, int id) {
    return static_cast<QPushButton*>(dlg.GetDlgItem(id)->GetSafeHwnd());
}

struct Sample {
    double clickMs = -1;
    double floorMs = -1;
    double getlineMs = -1;
    long growthKib = -1;
    int shown = -1;
    long lines = 0;
    long lineEnds = 0;
};

// The floor and the getline loop over DIR's log, then a fresh dialog's Show Log click on it.
Sample ShowLog(const char* dir) {
    Sample sample;
    if (chdir(dir) != 0) {
        std::perror(dir);
        return sample;
    }
    sample.floorMs = yox::bench::PhysicalFloorMs("YOXLog.txt", &sample.lineEnds);
    sample.getlineMs = yox::bench::GetlineMs("YOXLog.txt", &sample.lines);
    CFlowSimDlg dlg;
    dlg.CreateModeless(true);
    if (!QTest::qWaitForWindowExposed(dlg.GetSafeHwnd()))
        return sample;
    QCoreApplication::processEvents();
    ResetPeak();
    const long before = StatusKib("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(Button(dlg, IDC_SHOW_LOG), Qt::LeftButton);
    QCoreApplication::processEvents(); // the frame the click asked for
    sample.clickMs = MsSince(start);
    sample.growthKib = StatusKib("VmHWM:") - before;
    sample.shown = dlg.LogText().GetLength();
    QTest::mouseClick(Button(dlg, IDC_QUIT_VIEW), Qt::LeftButton);
    QCoreApplication::processEvents();
    return sample;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: yox_bench_replay ROUNDS DIR...\n", stderr);
        return 2;
    }
    EnsureRuntimeDir();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = std::atoi(argv[1]);
    static CWinApp app(YOXResources(), "YOX");
    if (!AfxWinInit())
        return 1;
    int result = 0;
    for (int round = -1; round < rounds; ++round) {
        for (int i = 2; i < argc; ++i) {
            const Sample sample = ShowLog(argv[i]);
            if (round < 0)
                break; // the warm-up
            std::printf("%s %.3f %.3f %.3f %ld %d\n", argv[i], sample.clickMs, sample.floorMs,
                        sample.getlineMs, sample.growthKib, sample.shown);
            std::fflush(stdout);
            if (sample.shown <= 0 || sample.lines == 0 || sample.lineEnds == 0)
                result = 1; // nothing replayed or nothing read: nothing worth timing
        }
    }
    AfxWinTerm();
    return result;
}
