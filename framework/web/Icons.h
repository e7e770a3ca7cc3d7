// The program's icons as the page shows them: each image of an icon group drawn once.
#pragma once

#include "AfxTypes.h"

struct CIconData {
    int small = 0; // the page's image for a title bar (the smallest), 0 for none
    int big = 0;   // for an icon control and a minimized window (the largest)
    int bigSize = 0;
};

namespace yox::web {
HICON LoadIconResource(UINT id);
} // namespace yox::web
