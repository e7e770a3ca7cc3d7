// The rules a start goes by, on their own with no toolkit: the names the layer gives the program
// after its executable, and whether a setting, a platform and the window's size let the window
// be used. Built for both backends; the start-up sessions check that the backend measures.
#include "Diagnostics.h"
#include "StartupRules.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupRules, TheProgramIsNamedAfterItsExecutableWithoutTheExtension) {
    struct Case {
        yox::ExecutablePath path;
        const char* application;
        const char* helpFile;
    };
    const Case cases[] = {
        {{"/usr/bin/", "yox"}, "yox", "/usr/bin/yox.HLP"},
        {{"C:\\Program Files\\YOX\\", "yox.exe"}, "yox", "C:\\Program Files\\YOX\\yox.HLP"},
        {{"/opt/yox.d/", "yox"}, "yox", "/opt/yox.d/yox.HLP"},     // a dot in the folder only
        {{"/opt/", "yox.tar.exe"}, "yox.tar", "/opt/yox.tar.HLP"}, // the last extension alone
        {{"/home/u/", ".yox"}, ".yox", "/home/u/.yox.HLP"},        // a leading dot is none
        {{"C:\\", "\x95\\.exe"}, "\x95\\", "C:\\\x95\\.HLP"},      // a double-byte character
        {{"", "yox"}, "yox", "yox.HLP"},
        {{"", ""}, "", ".HLP"}, // nothing measured
    };
    for (const Case& c : cases) {
        const yox::ExecutableNames names = yox::NamesOf(c.path);
        EXPECT_EQ(names.application, c.application) << c.path.folder << c.path.file;
        EXPECT_EQ(names.helpFile, c.helpFile) << c.path.folder << c.path.file;
    }
}

TEST(StartupRules, ASettingThatScalesTheWindowMustBeAPositiveNumber) {
    struct Case {
        const char* value;
        bool whole;
        const char* refused; // "" where it is taken
    };
    const Case cases[] = {
        {nullptr, false, ""}, // not set
        {"", false, ""},
        {"1.5", false, ""},
        {"1e300", false, ""}, // taken here: too large a window is the size rule's
        {"0", false, "S is \"0\", not a positive number"},
        {"-2", false, "S is \"-2\", not a positive number"},
        {"big", false, "S is \"big\", not a positive number"},
        {"2x", false, "S is \"2x\", not a positive number"},
        {"inf", false, "S is \"inf\", not a positive number"},
        {"nan", false, "S is \"nan\", not a positive number"},
        {"96", true, ""},
        {"96.5", true, "S is \"96.5\", not a positive whole number"},
        {"ninety", true, "S is \"ninety\", not a positive whole number"},
        {"0", true, "S is \"0\", not a positive whole number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::startup::SettingRefused("S", c.value, c.whole), c.refused)
            << (c.value ? c.value : "(not set)") << (c.whole ? " as a whole number" : "");
}

TEST(StartupRules, APlatformNeedsAScreenAndWindowsThatAreShown) {
    using yox::startup::PlatformRefused;
    EXPECT_EQ(PlatformRefused("xcb", true, true), "");
    EXPECT_EQ(PlatformRefused("linuxfb", false, true), "the \"linuxfb\" platform has no screen");
    EXPECT_EQ(PlatformRefused("minimal", true, false), "the \"minimal\" platform shows no windows");
    EXPECT_EQ(PlatformRefused("minimal", false, false), "the \"minimal\" platform has no screen");
}

TEST(StartupRules, TheWindowMustFitItsWorkAreaWithTextThatCanBeRead) {
    const std::string tooSmall =
        "the screen's work area, 640 x 480 pixels at these settings, is too small for it";
    struct Case {
        yox::startup::FittedDialog dialog;
        std::string refused;
    };
    const Case cases[] = {
        {{.line = 13, .roomWidth = 640, .roomHeight = 480}, ""},
        {{.line = 13, .fit = 0.75, .roomWidth = 640, .roomHeight = 480}, ""},
        {{.line = 13, .fits = false, .roomWidth = 640, .roomHeight = 480}, tooSmall},
        // Shrunk to fit until its text is too small: the work area is too small.
        {{.line = 13, .fit = 0.1, .roomWidth = 640, .roomHeight = 480}, tooSmall},
        // Too small at its own size: the text is.
        {{.line = 1.5, .roomWidth = 640, .roomHeight = 480},
         "its text would be 1.5 pixels high on the screen"},
        {{.line = 13, .pixelRatio = 0.4, .roomWidth = 640, .roomHeight = 480},
         "its text would be 5.2 pixels high on the screen"},
        {{.line = 13, .fit = 0.5, .pixelRatio = 0.4, .roomWidth = 640, .roomHeight = 480},
         "its text would be 2.6 pixels high on the screen"},
        // Few of the toolkit's pixels on many of the screen's: laid out apart, and legible.
        {{.line = 4, .fit = 0.5, .pixelRatio = 3, .roomWidth = 640, .roomHeight = 480}, ""},
        {{.line = 3, .fit = 0.5, .pixelRatio = 8, .roomWidth = 640, .roomHeight = 480}, tooSmall},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::startup::SizeRefused(c.dialog), c.refused)
            << "a line of " << c.dialog.line << " px at " << c.dialog.fit << ", ratio "
            << c.dialog.pixelRatio << (c.dialog.fits ? "" : ", not fitting");
}

} // namespace
