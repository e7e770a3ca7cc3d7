// Runs the Windows suites inside the program's application object.
#include "YOX.h"

#include <gtest/gtest.h>

extern CFlowSimApp theApp;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (AfxGetApp() != &theApp || !AfxWinInitHeadless())
        return 1;
    const int result = RUN_ALL_TESTS();
    AfxWinTerm();
    return result;
}
