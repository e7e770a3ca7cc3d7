// Runs the tests inside the program's application object and one toolkit application,
// offscreen unless told otherwise.
#include "TestSupport.h"
#include "YOX.h"

#include <gtest/gtest.h>

extern CFlowSimApp theApp;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own application object (its global) routes commands such as Help.
    if (AfxGetApp() != &theApp || !yox::test::StartHeadlessApp())
        return 1;
    const int result = RUN_ALL_TESTS();
    AfxWinTerm();
    return result;
}
