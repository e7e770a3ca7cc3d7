// Dialog units to pixels: a horizontal unit is a quarter of the dialog font's average character
// width, a vertical one an eighth of its height. The base units are the original dialog font's
// (6 x 13 at 96 DPI), scaled with the screen's DPI, so every control sits where its template
// puts it whatever font stands in for the template's; a backend whose platform measures its own
// font sets them from there.
#pragma once

namespace yox {

struct DialogUnits {
    double scale = 1.0; // logical DPI / 96, and smaller where a window must shrink to fit
    int baseX = 6;      // the font's average character width and height at scale 1
    int baseY = 13;
    int ToPixelsX(int du) const;
    int ToPixelsY(int du) const;
};

} // namespace yox
