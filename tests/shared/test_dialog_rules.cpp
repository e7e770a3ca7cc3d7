// The dialog manager's rules on their own, with no window: the focus walk by Tab and by the
// arrows, the target of a mnemonic, fitting a small work area and centring. Built for both
// backends; each backend's own suites check that its keys reach these rules.
#include "DialogRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using yox::DialogControl;

DialogControl Button(const char* text, bool enabled = true, DWORD style = 0) {
    const ControlTemplate row{ControlKind::PushButton, 0, text, 0, 0, 50, 14, style};
    return yox::ControlOf(row, yox::kPushButton, enabled, true);
}
DialogControl Static(DWORD style = 0) {
    const ControlTemplate row{ControlKind::StaticText, -1, "&Label", 0, 0, 50, 8, style};
    return yox::ControlOf(row, yox::kStatic, true, true);
}
DialogControl List() {
    return {0, 0, yox::kWantsArrows | yox::kWantsCharacters, true, true};
}

// A small dialog in the shape of the main window's: a button alone, a group of event buttons
// and a list behind a title and a frame, and a group of buttons with mnemonics behind a label.
const std::vector<DialogControl> kDialog = {
    Button("&Exit"),        // 0, opens the first group
    Static(WS_GROUP),       // 1
    Static(),               // 2, a frame
    Button("&Send"),        // 3
    Button("Off", false),   // 4
    Button("On"),           // 5
    List(),                 // 6
    Static(WS_GROUP),       // 7
    Button("&Restart"),     // 8
    Button("&Show"),        // 9
    Button("&Next", false), // 10
    Static(),               // 11, a frame
};

TEST(DialogRules, TabAndTheArrowsWalkTheStopsThatCanTakeTheFocus) {
    struct Case {
        int from;
        bool forward;
        bool withinGroup;
        int to;
    };
    const Case cases[] = {
        {-1, true, false, 0},  // the dialog's first stop
        {-1, false, false, 9}, // and its last
        {0, true, false, 3},
        {3, true, false, 5}, // statics and a disabled button passed over
        {6, true, false, 8},
        {9, true, false, 0}, // round the end
        {0, false, false, 9},
        {3, false, false, 0},
        {4, true, false, 5}, // on from a control that
                             // disabled itself
        {0, true, true, -1},
        {0, false, true, -1}, // a group of its own keeps the focus
        {3, true, true, 5},
        {6, true, true, 3}, // round the group, not into the next
        {3, false, true, 6},
        {5, false, true, 3},
        {9, true, true, 8},
        {8, false, true, 9},
        {4, false, true, 3},
        {2, true, true, 3}, // from a control that takes no focus
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::NextFocusStop(kDialog, c.from, c.forward, c.withinGroup), c.to)
            << "from " << c.from << (c.forward ? " forward" : " back")
            << (c.withinGroup ? " in the group" : " by Tab");
}

TEST(DialogRules, TheWalkComesBackToALoneStopAndFindsNoneWhereNoneCanTakeIt) {
    std::vector<DialogControl> lone = {Static(), Button("&Alone"), Static()};
    EXPECT_EQ(yox::NextFocusStop(lone, 1, true, false), 1);
    EXPECT_EQ(yox::NextFocusStop(lone, 1, true, true), -1);
    lone[1].visible = false;
    EXPECT_EQ(yox::NextFocusStop(lone, -1, true, false), -1);
    EXPECT_EQ(yox::NextFocusStop({}, -1, true, false), -1);
}

TEST(DialogRules, AMnemonicNamesTheNextButtonThatCarriesIt) {
    std::vector<DialogControl> twice = kDialog;
    twice[5] = Button("&Second"); // a second S
    struct Case {
        int from;
        char letter;
        int target;
    };
    const Case cases[] = {
        {-1, 'E', 0},  {-1, 'e', 0}, {0, 'S', 3},
        {3, 'S', 5},   {5, 'S', 9},  {9, 'S', 3}, // round the end
        {-1, 'N', 10},                            // found although disabled: it is then not pressed
        {-1, 'L', -1},                            // a static's mnemonic presses nothing
        {-1, 'X', -1}, {-1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yox::MnemonicTarget(twice, c.from, c.letter), c.target)
            << "'" << c.letter << "' from " << c.from;
    EXPECT_FALSE(yox::CanTakeFocus(twice[10]));
    EXPECT_EQ(Button("&&Not").mnemonic, 0);
}

// The main window's template: 543 x 340 units, 815 x 553 pixels at 96 DPI.
constexpr DialogTemplate kMain{102, "YOX", 0, 0, 543, 340, 0, 0, {"MS Sans Serif", 8}, {}};

TEST(DialogRules, AWindowThatDoesNotFitShrinksUntilItDoesAndNoFurther) {
    struct Case {
        const char* name;
        yox::DialogUnits normal;
        int frameWidth, frameHeight;
        CRect room;
    };
    const Case cases[] = {
        {"800 x 600 with no frame", {}, 0, 0, {0, 0, 800, 600}},
        {"640 x 480 with a frame", {}, 2, 26, {0, 0, 640, 480}},
        {"320 x 240 with a frame", {}, 2, 25, {0, 0, 320, 240}},
        {"192 DPI on 1280 x 800", {2.0}, 0, 0, {0, 0, 1280, 800}},
        {"a panel reserving 440 px", {}, 2, 26, {0, 0, 1280, 360}},
        {"the platform's own units", {1.0, 6, 12}, 8, 31, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const yox::DialogUnits du =
            yox::FitUnits(kMain, c.normal, c.frameWidth, c.frameHeight, c.room);
        const int width = du.ToPixelsX(kMain.cx) + c.frameWidth;
        const int height = du.ToPixelsY(kMain.cy) + c.frameHeight;
        EXPECT_LT(du.scale, c.normal.scale);
        EXPECT_LE(width, c.room.Width());
        EXPECT_LE(height, c.room.Height());
        // As large as it can be: within a few pixels of the room in the tighter direction.
        EXPECT_GE(std::max(width - c.room.Width() * 98 / 100, height - c.room.Height() * 98 / 100),
                  0);
        EXPECT_EQ(du.baseX, c.normal.baseX);
        EXPECT_EQ(du.baseY, c.normal.baseY);
    }
    // The shrunk size rounds to whole pixels inside the room, whatever the font's base units.
    for (int baseX = 5; baseX <= 10; ++baseX)
        for (int baseY = 11; baseY <= 20; ++baseY)
            for (double scale : {1.0, 1.25, 1.5, 2.0})
                for (int w = 160; w <= 1000; w += 37)
                    for (int h = 120; h <= 700; h += 41) {
                        const yox::DialogUnits du =
                            yox::FitUnits(kMain, {scale, baseX, baseY}, 0, 0, {0, 0, w, h});
                        ASSERT_LE(du.ToPixelsX(kMain.cx), w) << baseX << " x " << baseY;
                        ASSERT_LE(du.ToPixelsY(kMain.cy), h) << baseX << " x " << baseY;
                    }
    // Where it fits, and where nothing would help, the units stay.
    EXPECT_EQ(yox::FitUnits(kMain, {}, 2, 26, {0, 0, 1280, 800}).scale, 1.0);
    EXPECT_EQ(yox::FitUnits(kMain, {}, 0, 0, {0, 0, 815, 553}).scale, 1.0);
    EXPECT_EQ(yox::FitUnits(kMain, {}, 20, 30, {0, 0, 10, 10}).scale, 1.0);
}

TEST(DialogRules, AWindowOpensCentredAndOneLargerThanTheWorkAreaKeepsToItsCorner) {
    struct Case {
        int width, height;
        CRect area;
        bool onWorkArea;
        int x, y;
    };
    const Case cases[] = {
        {817, 579, {0, 0, 1280, 800}, true, 231, 110},
        {900, 579, {440, 0, 1280, 800}, true, 440, 110}, // wider than what the panel leaves
        {900, 700, {0, 0, 800, 600}, true, 0, 0},
        {201, 101, {0, 0, 400, 300}, true, 99, 99}, // an odd remainder rounds toward the corner
        {400, 300, {500, 400, 700, 500}, false, 400, 300}, // over a smaller owner: it overhangs
    };
    for (const Case& c : cases) {
        const CPoint at = yox::CentredPosition(c.width, c.height, c.area, c.onWorkArea);
        EXPECT_EQ(at.x, c.x) << c.width << " x " << c.height;
        EXPECT_EQ(at.y, c.y) << c.width << " x " << c.height;
    }
}

TEST(DialogRules, AWindowKeptInsideMovesTheLeastItMust) {
    const CRect area{0, 30, 640, 480};
    struct Case {
        CRect frame;
        int x, y;
    };
    const Case cases[] = {
        {{10, 40, 610, 440}, 10, 40},   // inside: stays
        {{100, 200, 700, 600}, 40, 80}, // past the right and bottom edges
        {{-5, 0, 595, 400}, 0, 30},     // past the left edge and under the panel on top
        {{20, 20, 720, 520}, 0, 30},    // larger than the area: its left and top edges
    };
    for (const Case& c : cases) {
        const CPoint at = yox::KeptInside(c.frame, area);
        EXPECT_EQ(at.x, c.x) << c.frame.left << ", " << c.frame.top;
        EXPECT_EQ(at.y, c.y) << c.frame.left << ", " << c.frame.top;
    }
}

} // namespace

// A work area that changes while the window is away (minimized, maximized) is fitted once, when
// the window is back in its normal state with its normal geometry; one that changes while it is
// normal is fitted at once and owes nothing.
TEST(DialogRules, AWorkAreaChangeWhileAwayIsFittedOnceTheWindowIsBack) {
    struct Step {
        enum { kWorkArea, kSettled } what;
        bool normalState, normalGeometry;
        bool fitNow, owedAfter;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"changed while normal",
         {{Step::kWorkArea, true, true, true, false}, {Step::kSettled, true, true, false, false}}},
        {"restored from minimized",
         {{Step::kWorkArea, false, false, false, true},
          {Step::kSettled, false, false, false, true},
          {Step::kSettled, true, true, true, false},
          {Step::kSettled, true, true, false, false}}},
        {"the state back before the geometry",
         {{Step::kWorkArea, false, false, false, true},
          {Step::kSettled, true, false, false, true},
          {Step::kSettled, true, true, true, false}}},
        {"changed again once normal",
         {{Step::kWorkArea, false, false, false, true},
          {Step::kWorkArea, true, true, true, false},
          {Step::kSettled, true, true, false, false}}},
    };
    for (const auto& c : cases) {
        yox::WorkAreaRefit refit;
        int i = 0;
        for (const Step& s : c.steps) {
            const bool now = s.what == Step::kWorkArea
                                 ? refit.WorkAreaChanged(s.normalState)
                                 : refit.Settled(s.normalState, s.normalGeometry);
            EXPECT_EQ(now, s.fitNow) << c.name << ", step " << i;
            EXPECT_EQ(refit.Owed(), s.owedAfter) << c.name << ", step " << i;
            ++i;
        }
    }
}

// The dialog font shrinks a step at a time until every caption fits, and stops at the first step
// that reaches three quarters of its starting size, whether or not they fit there.
TEST(DialogRules, TheDialogFontShrinksUntilTheCaptionsFitAndNoFurtherThanThreeQuarters) {
    const struct {
        double start, step, fitsFrom, want;
    } cases[] = {
        {8.0, 0.25, 8.0, 8.0},   // fits at once
        {8.0, 0.25, 7.5, 7.5},   // two quarter points smaller
        {8.0, 0.25, 0.0, 6.0},   // never fits: three quarters exactly
        {13.0, 1.0, 0.0, 9.0},   // in whole pixels: the first step at or under 9.75
        {14.0, 1.0, 0.0, 10.0},  // the first step at or under 10.5
        {14.0, 1.0, 11.0, 11.0}, // fits before the limit
    };
    for (const auto& c : cases) {
        std::vector<double> asked;
        const double got = yox::CaptionFittingSize(c.start, c.step, [&](double size) {
            asked.push_back(size);
            return size <= c.fitsFrom;
        });
        EXPECT_DOUBLE_EQ(got, c.want)
            << c.start << " by " << c.step << ", fits from " << c.fitsFrom;
        // Each size is measured once, from the largest down.
        for (size_t i = 1; i < asked.size(); ++i)
            EXPECT_DOUBLE_EQ(asked[i], asked[i - 1] - c.step);
    }
}
