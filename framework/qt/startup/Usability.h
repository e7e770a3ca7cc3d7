// Whether the window can be shown for a person to use, as this platform measures it against the
// core's rules (StartupRules.h): before the toolkit starts, its settings and a display to show
// on; once it has, a screen, a platform that shows windows and a size that fits and can be read.
#pragma once

#include <string>

namespace yox::qt {

// How the line begins that says why the window cannot be shown.
inline constexpr char kCannotShow[] = "cannot show the window: ";
// What is said where no platform is named and no display is there to show on.
inline constexpr char kNoDisplay[] =
    "cannot open a display: no window system is available (set DISPLAY or WAYLAND_DISPLAY)";

// The line that says why the toolkit is not to be started at all; empty when it may be.
std::string RefusedBeforeStart();
// Why the started toolkit cannot show the window, or not at a usable size; empty when it can.
// Loads the fonts, too.
std::string RefusedOnceStarted();

} // namespace yox::qt
