// One event, end to end on a shown window (the click, the handler, the entry operation, the
// record written, the widgets updated and the frame painted), and the core alone on a window
// that is not shown (handler, entry operation, record, widget state); each for the simulator
// and for the plain Qt floors, in one process so that both see the same session. The shown
// runs keep a paint log (paint events, pixels painted and focus changes per click), so the
// table can show that the twin floor repaints what the simulator repaints.
//
// Runs in a directory of its own, since the log's name is relative. Offscreen unless
// QT_QPA_PLATFORM or DISPLAY says otherwise.
#include "App.h"
#include "FloorDialog.h"
#include "PaintWatch.h"
#include "TestHooks.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "YOXDlg.h"
#include "YOXResources.h"
#include "resource.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// A walk round the flow back to Null, as event button indexes (0 is button 1000)...
constexpr int kWalk[] = {0, 4, 2, 4, 6, 4, 7};
// ...and as the simulator's handlers for the same buttons.
constexpr void (CFlowSimDlg::*kWalkHandlers[])() = {
    &CFlowSimDlg::OnAddDsaLocal, &CFlowSimDlg::OnSucceeded,    &CFlowSimDlg::OnChangeDscLocal,
    &CFlowSimDlg::OnSucceeded,   &CFlowSimDlg::OnErredDeleted, &CFlowSimDlg::OnSucceeded,
    &CFlowSimDlg::OnEnded};
constexpr size_t kWalkLength = std::size(kWalk);

// Counts how often the list's rows are painted in a window. A click repaints the button at
// once, but the list's new selection only through the deferred update: a count per click
// proves that the timed loop waits for the frame the transition asked for.
class ListPaintCounter : public QObject {
public:
    explicit ListPaintCounter(QWidget* window) : m_window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("qt_scrollarea_viewport") &&
            static_cast<QWidget*>(watched)->window() == m_window)
            ++count;
        return false;
    }

private:
    QWidget* m_window;
};

// Paint events, the pixels they cover and focus changes in a window, for the paint log.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* window) : m_window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    void Stop() { QCoreApplication::instance()->removeEventFilter(this); }
    double paints = 0;
    double pixels = 0;
    double focusChanges = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_window)
            return false;
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(r.width()) * r.height();
        } else if (event->type() == QEvent::FocusIn) {
            ++focusChanges;
        }
        return false;
    }

private:
    QWidget* m_window;
};

std::uintmax_t FileSize(const char* name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    return error ? 0 : size;
}

// Clicks the walk once outside the timing and checks that every click wrote a record and
// painted; a run that does neither would time nothing worth having.
bool Validate(benchmark::State& state, QWidget* window, const char* log,
              const std::function<QPushButton*(int)>& button) {
    ListPaintCounter counter(window);
    const std::uintmax_t before = FileSize(log);
    for (int index : kWalk) {
        QTest::mouseClick(button(index), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    if (FileSize(log) <= before + kWalkLength * 40) {
        state.SkipWithError("a click wrote no record");
        return false;
    }
    if (counter.count < static_cast<int>(kWalkLength)) {
        state.SkipWithError("a transition's frame was not painted");
        return false;
    }
    return true;
}

// Every click's own time, over all the repetitions of one benchmark, for the tail of a figure
// whose mean hides it (a sync that waits for a busy disk).
struct ClickTail {
    std::vector<double> us;
    // The 99th percentile and the worst of every click so far, as counters of this repetition.
    void Report(benchmark::State& state) {
        if (us.empty())
            return;
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t p99 = (sorted.size() * 99 + 99) / 100 - 1;
        state.counters["p99_us"] = benchmark::Counter(sorted[std::min(p99, sorted.size() - 1)]);
        state.counters["worst_us"] = benchmark::Counter(sorted.back());
        state.counters["clicks"] = benchmark::Counter(static_cast<double>(sorted.size()));
    }
};

void ClickAndPaint(benchmark::State& state, QWidget* window, const char* log,
                   const std::function<QPushButton*(int)>& button, ClickTail* tail = nullptr) {
    if (!QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    // An active window, as a user's is: only then does the focus follow the clicks.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        state.SkipWithError("the window never became active");
        return;
    }
    QCoreApplication::processEvents();
    if (!Validate(state, window, log, button))
        return;
    // The paint log of one whole walk, outside the timing: a walk's clicks differ.
    PaintLog paintLog(window);
    for (int index : kWalk) {
        QTest::mouseClick(button(index), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    paintLog.Stop();
    size_t step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(button(kWalk[step]), Qt::LeftButton);
        QCoreApplication::processEvents(); // the repaint the click asked for, and its flush
        if (tail)
            tail->us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        step = (step + 1) % kWalkLength;
    }
    if (tail)
        tail->Report(state);
    using benchmark::Counter;
    state.counters["paints"] = Counter(paintLog.paints / kWalkLength);
    state.counters["pixels"] = Counter(paintLog.pixels / kWalkLength);
    state.counters["focus"] = Counter(paintLog.focusChanges / kWalkLength);
    // Ends in Null whatever the iteration count, for the next run's first click.
    for (; step != 0; step = (step + 1) % kWalkLength)
        QTest::mouseClick(button(kWalk[step]), Qt::LeftButton);
    state.SetItemsProcessed(state.iterations());
}

void BM_EventShown_Yox(benchmark::State& state) {
    CFlowSimDlg dlg;
    dlg.CreateModeless(true);
    ClickAndPaint(state, dlg.GetSafeHwnd(), "YOXLog.txt", [&dlg](int index) {
        return static_cast<QPushButton*>(dlg.GetDlgItem(IDC_ADD_LOCAL + index)->GetSafeHwnd());
    });
}

void EventShownFloor(benchmark::State& state, FloorDialog::Content content) {
    FloorDialog dlg(content);
    dlg.show();
    ClickAndPaint(state, &dlg, "FloorLog.txt",
                  [&dlg](int index) { return dlg.EventButton(index); });
}
void BM_EventShown_Twin(benchmark::State& state) {
    EventShownFloor(state, FloorDialog::Content::Twin);
}
void BM_EventShown_Stock(benchmark::State& state) {
    EventShownFloor(state, FloorDialog::Content::Stock);
}

void BM_EventCore_Yox(benchmark::State& state) {
    CFlowSimDlg dlg;
    dlg.CreateModeless(false);
    size_t step = 0;
    for (auto _ : state) {
        (dlg.*kWalkHandlers[step])();
        step = (step + 1) % kWalkLength;
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations());
}

void BM_EventCore_Floor(benchmark::State& state) {
    FloorDialog dlg(FloorDialog::Content::Twin);
    size_t step = 0;
    for (auto _ : state) {
        dlg.Fire(kWalk[step]);
        step = (step + 1) % kWalkLength;
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations());
}

// The same click with the record made durable (synced to the device) and without: run in a
// directory on a real filesystem, since tmpfs makes a sync nearly free.
// Each click is timed too, for the tail: a sync that waits behind other writers to the disk.
void ClickDurable(benchmark::State& state, bool durable, ClickTail* tail) {
    SetTextFileDurable(durable);
    CFlowSimDlg dlg;
    dlg.CreateModeless(true);
    ClickAndPaint(
        state, dlg.GetSafeHwnd(), "YOXLog.txt",
        [&dlg](int index) {
            return static_cast<QPushButton*>(dlg.GetDlgItem(IDC_ADD_LOCAL + index)->GetSafeHwnd());
        },
        tail);
    SetTextFileDurable(true);
}
void BM_Durable_Sync(benchmark::State& state) {
    static ClickTail tail;
    ClickDurable(state, true, &tail);
}
void BM_Durable_NoSync(benchmark::State& state) {
    static ClickTail tail;
    ClickDurable(state, false, &tail);
}

// Below every floor: the one write(2) of one record, and its sync to the device, that each
// transition costs at least.
void BM_RecordWrite(benchmark::State& state) {
    const int fd = ::open("WriteLog.txt", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string record =
        "Former State: Nominal\r\nEvent: Error/Delete\r\nNew State: Deleting\r\n\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(fd, record.data(), record.size()));
        benchmark::DoNotOptimize(::fdatasync(fd));
    }
    ::close(fd);
}

BENCHMARK(BM_EventShown_Yox);
BENCHMARK(BM_EventShown_Twin);
BENCHMARK(BM_EventShown_Stock);
BENCHMARK(BM_EventCore_Yox);
BENCHMARK(BM_EventCore_Floor);
BENCHMARK(BM_RecordWrite);
BENCHMARK(BM_Durable_Sync);
BENCHMARK(BM_Durable_NoSync);
} // namespace

int main(int argc, char** argv) {
    EnsureRuntimeDir();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    const yox::drive::TempWorkDir dir("yox-bench");

    static CWinApp app(YOXResources(), "YOX");
    int result = 1;
    if (AfxWinInit()) {
        benchmark::RunSpecifiedBenchmarks();
        result = 0;
    }
    benchmark::Shutdown();
    AfxWinTerm();
    return result;
}
