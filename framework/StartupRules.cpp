/*
 * Turns measurements and settings handed in by the caller into either an empty string, meaning go
 * on, or a phrase giving the reason to stop. The functions keep no state between calls, so they
 * can run in any order.
 */
#include "StartupRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace yox::startup {

namespace {
constexpr double kLaidOutLine = 2.0; // the toolkit's pixels
constexpr double kLegibleLine = 6.0; // the screen's pixels
} // namespace

std::string Quoted(std::string_view value) {
    std::string quoted = "\"";
    quoted += value;
    quoted += '"';
    return quoted;
}

std::string SettingRefused(const char* name, const char* value, bool whole) {
    if (!value || !*value)
        return {};
    char* end = nullptr;
    const double v =
        whole ? static_cast<double>(std::strtol(value, &end, 10)) : std::strtod(value, &end);
    // The whole value must parse: with `whole`, "1.5" leaves ".5" unread and is refused, as "abc"
    // is for having no digits. The finite test stops "inf", which strtod accepts.
    if (end != value && *end == '\0' && std::isfinite(v) && v > 0)
        return {};
    return std::string(name) + " is " + Quoted(value) + ", not a positive " +
           (whole ? "whole number" : "number");
}

std::string PlatformRefused(std::string_view platform, bool hasScreen, bool showsWindows) {
    // Checked first, so a platform lacking both is reported for its screen.
    if (!hasScreen)
        return "the " + Quoted(platform) + " platform has no screen";
    if (!showsWindows)
        return "the " + Quoted(platform) + " platform shows no windows";
    return {};
}

std::string SizeRefused(const FittedDialog& d) {
    auto usable = [&](double fit) {
        // Both floors must hold: a line of 16 at fit 0.25 is 4 toolkit pixels, enough for layout,
        // but passes as legible at ratio 2 (8), not at 1 (4).
        return d.line * fit >= kLaidOutLine && d.line * fit * d.pixelRatio >= kLegibleLine;
    };
    if (d.fits && usable(d.fit))
        return {};
    char said[160];
    // Text too small only because the window was shrunk to fit is the work area's fault.
    if (!d.fits || usable(1.0))
        std::snprintf(said, sizeof said,
                      "the screen's work area, %d x %d pixels at these settings, is too small for "
                      "it",
                      d.roomWidth, d.roomHeight);
    else
        std::snprintf(said, sizeof said, "its text would be %.2g pixels high on the screen",
                      d.line * d.fit * d.pixelRatio);
    return said;
}

} // namespace yox::startup
