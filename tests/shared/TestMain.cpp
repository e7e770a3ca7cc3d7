// Runs the tests inside the program's application object and one application of the backend's
// (on Linux, offscreen unless told otherwise); the same main for the suites of both platforms.
#include "TestSupport.h"
#include "YOX.h"

#include <gtest/gtest.h>

extern CFlowSimApp theApp;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests, for CTest to register them one by one, needs no window system.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The program's own application object (its global) routes commands such as Help.
    if (AfxGetApp() != &theApp || !yox::drive::StartHeadless())
        return 1;
    const int result = RUN_ALL_TESTS();
    AfxWinTerm();
    return result;
}
