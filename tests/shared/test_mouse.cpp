// The window at the mouse, on either platform: the list under a held button and the buttons a
// user may press by mistake. Written once for both builds, through the drive library.
#include "SimFixture.h"

#include <string>
#include <vector>

namespace {
using yox::drive::Button;
using yox::drive::ListPlace;

const std::string kLaunch = Record("", "Simulation launched", "Null");

class Mouse : public SimFixture {
protected:
    void SetUp() override { Launch(/*shown=*/true); }
    const CWnd& Dlg() const { return *m_dlg; }
};

ListPlace RowPlace(const char* text) {
    return {ListPlace::Row, text};
}

// A drag reports the selection once, where the button comes up; it runs to the first or the
// last row when the pointer leaves the list; a press below the rows starts none.
TEST_F(Mouse, ADragInTheListReportsOnlyWhereTheButtonComesUp) {
    struct Case {
        const char* name;
        ListPlace press;
        std::vector<ListPlace> moves;
        ListPlace release;
        const char* selected;
        std::string log;
    };
    const std::string forced = kLaunch + Record("Null", "State forced", "Deleted");
    const Case cases[] = {
        {"down over six rows",
         RowPlace("Add Failed"),
         {RowPlace("Deleted")},
         RowPlace("Deleted"),
         "Deleted",
         forced},
        {"away and back to the row pressed",
         RowPlace("Deleted"),
         {RowPlace("Nominal"), RowPlace("Deleted")},
         RowPlace("Deleted"),
         "Deleted",
         forced},
        {"out below the list",
         RowPlace("Deleted"),
         {{ListPlace::Below}},
         {ListPlace::Below},
         "Null",
         kLaunch + Record("Null", "State forced", "Null")},
        {"out above the list",
         RowPlace("Deleted"),
         {{ListPlace::Above}},
         {ListPlace::Above},
         "Add Failed",
         kLaunch + Record("Null", "State forced", "Add Failed")},
        {"from below the rows",
         {ListPlace::Blank},
         {RowPlace("Nominal")},
         RowPlace("Nominal"),
         "Null",
         kLaunch},
        {"from below the rows out of the list",
         {ListPlace::Blank},
         {{ListPlace::Below}},
         {ListPlace::Below},
         "Null",
         kLaunch},
    };
    OnFreshWindows(cases, [&](const Case& c) {
        ASSERT_TRUE(yox::drive::PressInList(Dlg(), IDC_STATE_LIST, c.press));
        for (const ListPlace& to : c.moves)
            ASSERT_TRUE(yox::drive::MoveInList(Dlg(), IDC_STATE_LIST, to));
        EXPECT_EQ(LogFile(), kLaunch) << "reported before the release";
        ASSERT_TRUE(yox::drive::ReleaseInList(Dlg(), IDC_STATE_LIST, c.release));
        EXPECT_EQ(SelectedRow(), c.selected);
        EXPECT_EQ(LogFile(), c.log);
        EXPECT_EQ(Focus(), IDC_STATE_LIST);
    });
}

// Escape while a row is held ends the program as Escape does anywhere in the window; the row
// under the button is never reported.
TEST_F(Mouse, EscapeWhileARowIsHeldEndsWithNothingReported) {
    ASSERT_TRUE(yox::drive::PressInList(Dlg(), IDC_STATE_LIST, RowPlace("Add Failed")));
    ASSERT_TRUE(yox::drive::MoveInList(Dlg(), IDC_STATE_LIST, RowPlace("Deleted")));
    Key(yox::test::Escape);
    EXPECT_TRUE(m_dlg->IsEnded());
    ASSERT_TRUE(yox::drive::ReleaseInList(Dlg(), IDC_STATE_LIST, RowPlace("Deleted")));
    EXPECT_EQ(LogFile(), kLaunch);
}

// A click below the last row keeps the selection and reports nothing; the list takes the
// focus all the same.
TEST_F(Mouse, AClickBelowTheLastRowKeepsTheSelection) {
    ClickRow("Nominal");
    const std::string before = LogFile();
    ASSERT_TRUE(yox::test::FocusControl(Dlg(), IDCANCEL));
    ASSERT_TRUE(yox::drive::ClickInList(Dlg(), IDC_STATE_LIST, {ListPlace::Blank}));
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_EQ(Focus(), IDC_STATE_LIST);
    ASSERT_TRUE(yox::drive::ClickInList(Dlg(), IDC_STATE_LIST, {ListPlace::Blank}));
    EXPECT_EQ(SelectedRow(), "Nominal");
    EXPECT_EQ(LogFile(), before);
}

// Only the left button acts on a control: the right and the middle one press no button, select
// no row and move no focus.
TEST_F(Mouse, TheRightAndMiddleButtonsLeaveTheControlsAlone) {
    struct Case {
        const char* name;
        Button button;
    };
    const Case cases[] = {{"right", Button::Right}, {"middle", Button::Middle}};
    OnFreshWindows(cases, [&](const Case& c) {
        ASSERT_EQ(Focus(), IDCANCEL);
        for (int id : {IDC_ADD_LOCAL, IDC_RESTART, IDC_STATE_LIST})
            ASSERT_TRUE(yox::drive::ClickControl(Dlg(), id, c.button));
        ASSERT_TRUE(yox::drive::ClickInList(Dlg(), IDC_STATE_LIST, RowPlace("Deleting"), c.button));
        ASSERT_TRUE(yox::drive::ClickInList(Dlg(), IDC_STATE_LIST, {ListPlace::Blank}, c.button));
        EXPECT_EQ(Focus(), IDCANCEL);
        EXPECT_EQ(SelectedRow(), "Null");
        EXPECT_EQ(LogFile(), kLaunch);
        EXPECT_FALSE(m_dlg->IsEnded());
    });
}

} // namespace
