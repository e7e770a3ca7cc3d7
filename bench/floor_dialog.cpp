// The floor for start-up: a plain Qt dialog with the simulator's 22 controls, drawn as the
// simulator draws them (with --stock: Qt's stock widgets; with --empty: no control at all),
// shown modally; it closes itself right after its first frame, unless --stay is given (then
// it waits for the window system to close it).
#include "FloorDialog.h"
#include "PaintWatch.h"

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    FloorDialog::Content content = FloorDialog::Content::Twin;
    bool stay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--empty") == 0)
            content = FloorDialog::Content::Empty;
        else if (std::strcmp(argv[i], "--stock") == 0)
            content = FloorDialog::Content::Stock;
        stay |= std::strcmp(argv[i], "--stay") == 0;
    }
    EnsureRuntimeDir();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    FloorDialog dialog(content);
    std::unique_ptr<PaintWatch> watch;
    if (!stay)
        watch = std::make_unique<PaintWatch>(&dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    return 0;
}
