// The floor for start-up: a plain Qt dialog with the simulator's 22 controls (or none, with
// --empty), shown modally; it closes itself right after its first frame, unless --stay is
// given (then it waits for the window system to close it).
#include "FloorDialog.h"
#include "PaintWatch.h"

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    bool empty = false;
    bool stay = false;
    for (int i = 1; i < argc; ++i) {
        empty |= std::strcmp(argv[i], "--empty") == 0;
        stay |= std::strcmp(argv[i], "--stay") == 0;
    }
    EnsureRuntimeDir();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    FloorDialog dialog(empty ? FloorDialog::Content::Empty : FloorDialog::Content::Full);
    std::unique_ptr<PaintWatch> watch;
    if (!stay)
        watch = std::make_unique<PaintWatch>(&dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    return 0;
}
