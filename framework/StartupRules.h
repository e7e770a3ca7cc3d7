// The rules by which a start goes on to show the window, or stops and says why: a setting of the
// toolkit it can take, a platform with a screen that shows windows, and a window that fits its
// work area at a size a person can read. Plain functions over what a backend measures; each
// answers with the reason for stopping, as the line says it, or with nothing to go on.
#pragma once

#include <string>
#include <string_view>

namespace yox::startup {

// A value as the start-up's lines show it: in double quotes.
std::string Quoted(std::string_view value);

// A setting that scales the window, by its value in the environment (null or empty: not set):
// refused unless a finite positive number, or with `whole` a positive whole number.
std::string SettingRefused(const char* name, const char* value, bool whole);

// The platform the toolkit started, by its name: refused without a screen, or where it shows
// windows to nobody.
std::string PlatformRefused(std::string_view platform, bool hasScreen, bool showsWindows);

// A dialog as the window shows it once fitted to the work area (shrunk, never grown), in the
// toolkit's pixels.
struct FittedDialog {
    double line = 0;       // a line of its text (8 dialog units) at its own size
    double fit = 1;        // the scale it is fitted at: 1 at its own size
    double pixelRatio = 1; // the screen's pixels to one of the toolkit's
    bool fits = true;      // fitted, it is inside the work area
    int roomWidth = 0;     // the work area
    int roomHeight = 0;
};
// Refused where it does not fit, or where its fitted text is laid out on too few of the
// toolkit's pixels for the controls to keep apart or is too low on the screen's own to be read.
std::string SizeRefused(const FittedDialog& dialog);

} // namespace yox::startup
