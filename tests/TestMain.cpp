// Runs the tests inside the program's application object and one toolkit application,
// offscreen unless told otherwise.
#include "YOX.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern CFlowSimApp theApp;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/yox-tests-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        chmod(dir.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir.c_str());
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own application object (its global) routes commands such as Help.
    if (AfxGetApp() != &theApp || !AfxWinInit())
        return 1;
    const int result = RUN_ALL_TESTS();
    AfxWinTerm();
    return result;
}
