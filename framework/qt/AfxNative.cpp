/*
 * Gives the icon size scaled to the screen's dialog units.
 */
#include "AfxNative.h"

#include "DialogFont.h"

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        // Rounds to nearest: scale 1.3 gives 41.6, hence 42.
        return static_cast<int>(32 * yox::qt::ScreenDialogUnits().scale + 0.5);
    default:
        return 0;
    }
}
