#include "AfxNative.h"

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32; // the page draws at 96 DPI, the browser scales
    default:
        return 0;
    }
}
