#include "Usability.h"

#include "../DialogFont.h"
#include "../Placement.h"
#include "Resources.h"
#include "StartupRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

namespace yox::qt {

namespace {

using yox::startup::Quoted;

// Platforms that start and then show a widget's window to nobody: the minimal platform draws it
// nowhere and vkkhrdisplay shows Vulkan surfaces only. (The offscreen platform, which draws it
// where a test can grab it, is the one without a screen that the program runs on.)
bool ShowsNoWindows(const QString& platform) {
    return platform == QLatin1String("minimal") || platform == QLatin1String("vkkhrdisplay");
}

// Platforms that make every window they are asked for, once they have started: no window is
// made here to find out (a real one on X, which other clients see come and go before the
// program's window).
bool AlwaysMakesWindows(const QString& platform) {
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
           platform == QLatin1String("offscreen");
}

// The settings that scale the window, as they stand, for a message: empty when none is set.
std::string ScaleSettings() {
    std::string said;
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            said += (said.empty() ? " (" : ", ") + std::string(name) + " is " + Quoted(value);
    }
    return said.empty() ? said : said + ")";
}

// Each dialog, fitted as the window fits itself when it is built, before a frame is known.
std::string UnusableSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen->availableGeometry().size();
    const DialogUnits du = ScreenDialogUnits();
    for (const DialogTemplate& t : AfxGetResourceSet().dialogs) {
        const DialogUnits fitted = FitToScreen(t, QSize(0, 0), screen);
        yox::startup::FittedDialog dialog;
        dialog.line = du.ToPixelsY(800) / 100.0;
        dialog.fit = fitted.scale / du.scale;
        dialog.pixelRatio = screen->devicePixelRatio();
        dialog.fits =
            fitted.ToPixelsX(t.cx) <= room.width() && fitted.ToPixelsY(t.cy) <= room.height();
        dialog.roomWidth = room.width();
        dialog.roomHeight = room.height();
        const std::string refused = yox::startup::SizeRefused(dialog);
        if (!refused.empty())
            return refused + ScaleSettings();
    }
    return {};
}

} // namespace

std::string RefusedBeforeStart() {
    // A value the toolkit cannot take at all.
    struct Setting {
        const char* name;
        bool whole;
    };
    for (const Setting s : {Setting{"QT_SCALE_FACTOR", false}, Setting{"QT_FONT_DPI", true}}) {
        const std::string refused =
            yox::startup::SettingRefused(s.name, std::getenv(s.name), s.whole);
        if (!refused.empty())
            return kCannotShow + refused;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return kNoDisplay;
    return {};
}

std::string RefusedOnceStarted() {
    const QString platform = QGuiApplication::platformName();
    const std::string name = platform.toLocal8Bit().toStdString();
    std::string refused = yox::startup::PlatformRefused(name, !QGuiApplication::screens().isEmpty(),
                                                        !ShowsNoWindows(platform));
    if (!refused.empty())
        return refused;
    if (!AlwaysMakesWindows(platform)) {
        QWindow probe; // made, never shown
        probe.create();
        if (!probe.handle())
            return "the " + Quoted(name) + " platform cannot make a window";
    }
    return UnusableSize();
}

} // namespace yox::qt
