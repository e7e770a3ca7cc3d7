#include "DialogUnits.h"

#include <cmath>

namespace yox {

namespace {
// Rounds half away from zero, like the original platform's unit conversion.
int MulDivRound(int value, double factor) {
    const double r = value * factor;
    return static_cast<int>(r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5));
}
} // namespace

int DialogUnits::ToPixelsX(int du) const {
    return MulDivRound(du, baseX * scale / 4.0);
}
int DialogUnits::ToPixelsY(int du) const {
    return MulDivRound(du, baseY * scale / 8.0);
}

} // namespace yox
