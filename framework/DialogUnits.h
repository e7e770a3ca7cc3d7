// Dialog units to pixels: the original dialog font's base units (6 x 13 at 96 DPI), scaled
// with the screen's DPI, so every control sits where its template puts it whatever font
// stands in for the template's.
#pragma once

namespace yox {

struct DialogUnits {
    double scale = 1.0; // logical DPI / 96
    int ToPixelsX(int du) const;
    int ToPixelsY(int du) const;
};

} // namespace yox
