// The window fits again while it is shown, when the display or the work area changes: smaller
// where they shrink below its normal size, with every control inside, and its normal layout and
// font again where they grow back. Run where the display offers 640x480 beside its starting
// 1280x800 (with_display_modes.sh).
#include "WinSupport.h"

#include <string>
#include <vector>

namespace {
using Sim = WinSim;

// Runs the dialog's messages until `done` holds, for up to ten seconds.
template <class Condition>
bool PumpUntil(HWND dialog, Condition done) {
    for (int i = 0; i < 1000; ++i) {
        Pump(dialog);
        if (done())
            return true;
        ::Sleep(10);
    }
    return false;
}

// Each control's place in the window's client area, and the font it draws with.
struct Layout {
    std::vector<RECT> places;
    std::vector<HFONT> fonts;
    explicit Layout(HWND dialog) {
        for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            RECT rc = WindowRect(c);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
            places.push_back(rc);
            fonts.push_back(reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0)));
        }
    }
};

void ExpectSameLayout(const Layout& now, const Layout& normal) {
    ASSERT_EQ(now.places.size(), normal.places.size());
    for (size_t i = 0; i < now.places.size(); ++i) {
        EXPECT_TRUE(::EqualRect(&now.places[i], &normal.places[i]))
            << "control " << i << " at " << Describe(now.places[i]) << ", not "
            << Describe(normal.places[i]);
        EXPECT_EQ(now.fonts[i], normal.fonts[i]) << "control " << i << " keeps a smaller font";
    }
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

DEVMODEW Mode(DWORD width, DWORD height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return mode;
}

void Display(DWORD width, DWORD height) {
    DEVMODEW mode = Mode(width, height);
    ASSERT_EQ(::ChangeDisplaySettingsW(&mode, 0), DISP_CHANGE_SUCCESSFUL)
        << "the display offers no " << width << "x" << height << " mode";
}

// A work area as a program sets it (a desktop toolbar's), with the message that says so.
void SetWorkArea(const RECT& area) {
    RECT set = area;
    ASSERT_TRUE(
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &set, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
}

TEST_F(Sim, TheWindowFitsTheDisplayAsItShrinksAndGrows) {
    Launch(true);
    const RECT normal = WindowRect(Dialog());
    const Layout normalLayout(Dialog());
    ASSERT_EQ(LeavesArea(Dialog(), MonitorWorkArea(Dialog())), "");
    struct Restore {
        ~Restore() { ::ChangeDisplaySettingsW(nullptr, 0); }
    } restore;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Display(640, 480);
        EXPECT_TRUE(PumpUntil(Dialog(), [&] {
            return LeavesArea(Dialog(), MonitorWorkArea(Dialog())).empty();
        })) << LeavesArea(Dialog(), MonitorWorkArea(Dialog()));
        EXPECT_LT(Width(WindowRect(Dialog())), Width(normal));
        Display(1280, 800);
        EXPECT_TRUE(PumpUntil(Dialog(),
                              [&] {
                                  const RECT now = WindowRect(Dialog());
                                  return Width(now) == Width(normal) &&
                                         Height(now) == Height(normal);
                              }))
            << "the window is " << Describe(WindowRect(Dialog())) << ", not of the size of "
            << Describe(normal);
        ExpectSameLayout(Layout(Dialog()), normalLayout);
        EXPECT_EQ(LeavesArea(Dialog(), MonitorWorkArea(Dialog())), "");
    }
}

TEST_F(Sim, TheWindowFitsTheWorkAreaAProgramSets) {
    Launch(true);
    RECT full;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &full, 0));
    const RECT normal = WindowRect(Dialog());
    const Layout normalLayout(Dialog());
    struct Restore {
        RECT area;
        ~Restore() { ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, SPIF_UPDATEINIFILE); }
    } restore{full};
    // Toolbars on the left and at the top take the room the window stands in.
    const RECT small{full.left + 300, full.top + 200, full.left + 900, full.top + 600};
    SetWorkArea(small);
    EXPECT_TRUE(PumpUntil(Dialog(), [&] { return LeavesArea(Dialog(), small).empty(); }))
        << LeavesArea(Dialog(), small);
    EXPECT_LT(Width(WindowRect(Dialog())), Width(normal));
    SetWorkArea(full);
    EXPECT_TRUE(PumpUntil(Dialog(),
                          [&] {
                              const RECT now = WindowRect(Dialog());
                              return Width(now) == Width(normal) && Height(now) == Height(normal);
                          }))
        << "the window is " << Describe(WindowRect(Dialog())) << ", not of the size of "
        << Describe(normal);
    ExpectSameLayout(Layout(Dialog()), normalLayout);
    EXPECT_EQ(LeavesArea(Dialog(), full), "");
}

// A window that is minimized or maximized while the display changes is the system's; it fits
// the display as it is when it is restored: smaller where the display shrank meanwhile, its
// normal layout and font where it grew back.
TEST_F(Sim, AWindowAwayWhileTheDisplayChangesFitsWhenRestored) {
    Launch(true);
    const RECT normal = WindowRect(Dialog());
    const Layout normalLayout(Dialog());
    struct Restore {
        ~Restore() { ::ChangeDisplaySettingsW(nullptr, 0); }
    } restore;
    // The display small (640x480) or large (1280x800), once the window has heard of it.
    auto display = [&](bool small) {
        const DWORD width = small ? 640 : 1280;
        Display(width, small ? 480 : 800);
        EXPECT_TRUE(PumpUntil(
            Dialog(), [&] { return ::GetSystemMetrics(SM_CXSCREEN) == static_cast<int>(width); }));
        Pump(Dialog());
    };
    // Whether the window is fitted to that display: inside it and smaller, or of its normal size.
    auto fitted = [&](bool small) {
        const RECT now = WindowRect(Dialog());
        if (!LeavesArea(Dialog(), MonitorWorkArea(Dialog())).empty())
            return false;
        return small ? Width(now) < Width(normal)
                     : Width(now) == Width(normal) && Height(now) == Height(normal);
    };
    struct Away {
        int show;
        const char* name;
        BOOL (*holds)(HWND);
    };
    for (const Away away :
         {Away{SW_MINIMIZE, "minimized", ::IsIconic}, Away{SW_MAXIMIZE, "maximized", ::IsZoomed}}) {
        for (const bool shrink : {true, false}) {
            SCOPED_TRACE(std::string(away.name) +
                         (shrink ? ", the display shrinking" : ", the display growing back"));
            // Fitted to the display it starts from, in its normal state.
            display(shrink);
            display(!shrink);
            ASSERT_TRUE(PumpUntil(Dialog(), [&] { return fitted(!shrink); }))
                << "before: " << Describe(WindowRect(Dialog()));
            ::ShowWindow(Dialog(), away.show);
            ASSERT_TRUE(PumpUntil(Dialog(), [&] { return away.holds(Dialog()) != FALSE; }));
            display(shrink);
            ::ShowWindow(Dialog(), SW_RESTORE);
            EXPECT_TRUE(PumpUntil(Dialog(), [&] { return fitted(shrink); }))
                << "the window is " << Describe(WindowRect(Dialog())) << " after the restore; "
                << LeavesArea(Dialog(), MonitorWorkArea(Dialog()));
            if (!shrink)
                ExpectSameLayout(Layout(Dialog()), normalLayout);
        }
    }
}

} // namespace
