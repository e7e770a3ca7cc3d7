// The window as a user meets it on the Qt backend: the toolkit's focus and mouse, the ways to
// close it, system menu, About box, help, icon painting, geometry and names for assistive
// technology. The keyboard both builds share is in test_keyboard.cpp.
#include "App.h"
#include "DialogUnits.h"
#include "IconPixels.h"
#include "SimFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

namespace {

class Window : public SimFixture {
protected:
    void SetUp() override {
        Launch(/*shown=*/true);
        QWidget* w = m_dlg->GetSafeHwnd();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    QWidget* Focus() const { return QApplication::focusWidget(); }
    QString FocusName() const { return Focus() ? Focus()->accessibleName() : QString("<none>"); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = Focus() ? Focus() : m_dlg->GetSafeHwnd();
        QTest::keyClick(target, key, mods);
    }
    QWidget* Control(int id) const { return m_dlg->GetDlgItem(id)->GetSafeHwnd(); }
    QListWidget* List() const { return qobject_cast<QListWidget*>(Control(IDC_STATE_LIST)); }
    void SetText(int id, std::string_view text) { m_dlg->GetDlgItem(id)->SetWindowText(text); }
    // What a static shows, "&" prefixes resolved, as assistive technology reads it.
    QString Shown(int id) const {
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(Control(id))->textInterface();
        return text ? text->text(0, text->characterCount()) : QString("<no text>");
    }

    // Runs `inspect` on the modal window that `open` brings up, then closes it with `close`.
    void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect,
                   const std::function<void(QWidget*)>& close) {
        bool seen = false;
        QTimer poll; // the window may open at once or after queued work: look until it does
        poll.setInterval(5);
        int looks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_dlg->GetSafeHwnd()) {
                if (++looks > 400)
                    poll.stop();
                return;
            }
            poll.stop();
            seen = true;
            inspect(modal);
            close(modal);
            if (modal->isVisible()) // never leave a test hanging in a modal loop
                modal->hide();
        });
        poll.start();
        open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }));
        EXPECT_TRUE(seen) << "no modal window opened";
    }
};

const std::string kLaunch = Record("", "Simulation launched", "Null");

// The focus lands only where the window's rules let it: a push button or the list, enabled
// and not hidden. A control hidden before the window opens is passed over at the start, by
// Tab and by its mnemonic.
class HiddenExitDlg : public CFlowSimDlg {
public:
    BOOL OnInitDialog() override {
        const BOOL result = CFlowSimDlg::OnInitDialog();
        GetDlgItem(IDCANCEL)->GetSafeHwnd()->hide();
        return result;
    }
};

TEST(WindowFocus, AHiddenControlNeverTakesTheFocus) {
    TempWorkDir dir;
    HiddenExitDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(true));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetSafeHwnd()));
    const auto focusName = [&] {
        QWidget* focus = dlg.GetSafeHwnd()->focusWidget();
        return focus ? focus->accessibleName().toStdString() : std::string("<none>");
    };
    EXPECT_EQ(focusName(), "Add DSA Local");
    QTest::keyClick(dlg.GetSafeHwnd()->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "Show Log");
    QTest::keyClick(dlg.GetSafeHwnd()->focusWidget(), Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(dlg.IsEnded());
}

// The focused list marks its current row, as buttons mark their focus.
TEST_F(Window, TheFocusedListShowsAFocusRectangleOnItsCurrentRow) {
    QListWidget* list = List();
    const QRect row = list->visualItemRect(list->currentItem());
    const auto shot = [&] { return list->viewport()->grab(row).toImage(); };
    const QImage unfocused = shot();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    const QImage focused = shot();
    // The rectangle runs along the row's edge; the text inside it stays as it was.
    int changedOnEdge = 0;
    int changedInside = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                const bool edge =
                    x == 0 || y == 0 || x == focused.width() - 1 || y == focused.height() - 1;
                ++(edge ? changedOnEdge : changedInside);
            }
    EXPECT_GT(changedOnEdge, row.width() / 2);
    EXPECT_EQ(changedInside, 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(shot(), unfocused);
}

TEST_F(Window, OnlyTheLeftButtonSelectsARow) {
    QListWidget* list = List();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const QRect row = list->visualItemRect(list->findItems("Deleting", Qt::MatchExactly)[0]);
        QTest::mouseClick(list->viewport(), button, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), button, Qt::NoModifier, row.center());
        EXPECT_EQ(SelectedRow(), "Null");
    }
    EXPECT_EQ(LogFile(), kLaunch);
    ClickRow("Deleting");
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "State forced", "Deleting"));
}

TEST_F(Window, EveryCancelPathEndsThroughExit) {
    struct Path {
        const char* name;
        std::function<void()> act;
    };
    const Path paths[] = {
        {"Escape on the list",
         [this] {
             ClickRow("Null");
             Key(Qt::Key_Escape);
         }},
        {"Enter on Exit", [this] { Key(Qt::Key_Return); }},
        {"Space on Exit", [this] { Key(Qt::Key_Space); }},
        {"close box", [this] { m_dlg->GetSafeHwnd()->close(); }},
        {"Alt+F4", [this] { Key(Qt::Key_F4, Qt::AltModifier); }},
        {"system menu Close", [this] { m_dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
    };
    bool first = true;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        if (!first)
            SetUp();
        first = false;
        path.act();
        EXPECT_TRUE(m_dlg->IsEnded());
        EXPECT_EQ(m_dlg->GetResult(), IDCANCEL);
        m_dlg.reset();
    }
}

TEST_F(Window, NoPushButtonIsEverADefaultButton) {
    for (QPushButton* b : m_dlg->GetSafeHwnd()->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->accessibleName().toStdString();
        EXPECT_FALSE(b->isDefault()) << b->accessibleName().toStdString();
    }
}

TEST_F(Window, SystemMenuEndsWithTheAboutEntryAndOpensByKeyAndRightClick) {
    CMenu* menu = m_dlg->GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->GetSafeHmenu()->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.last()->text().toStdString(), "&About YOX...");
    EXPECT_EQ(actions.last()->data().toUInt(), 0x0010u);

    // Alt+Space, and the context-menu keys of the desktops where Alt+Space is the window
    // manager's, from a button and from the list.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Space, Qt::AltModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier},
                                                              {Qt::Key_Menu, Qt::NoModifier}};
    for (bool onList : {false, true}) {
        if (onList)
            ClickRow("Null");
        for (const auto& [key, mods] : keys) {
            SCOPED_TRACE(QKeySequence(key | mods).toString().toStdString());
            Key(key, mods);
            EXPECT_EQ(QApplication::activePopupWidget(), menu->GetSafeHmenu());
            menu->GetSafeHmenu()->hide();
        }
    }
    Key(Qt::Key_F10); // F10 alone is not one of them
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A right click on a button is the button's; on the background it opens the menu.
    QTest::mouseClick(Control(IDC_SHOW_LOG), Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(m_dlg->GetSafeHwnd(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), menu->GetSafeHmenu());

    // Choosing the entry reaches the window as its system command and opens the About box.
    WithModal([&] { actions.last()->trigger(); },
              [](QWidget* about) { EXPECT_EQ(about->windowTitle().toStdString(), "About YOX"); },
              [](QWidget* about) { about->close(); });
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The system menu opened by a key starts on Restore, greyed, and End goes to the last item;
// the right button only points at an item; Move chosen by a key moves the window by the arrows,
// 8 pixels a step, keeping the focus, until Enter.
TEST_F(Window, TheSystemMenuTakesKeysAndButtonsAsThePlatformsDoes) {
    QMenu* menu = m_dlg->GetSystemMenu(FALSE)->GetSafeHmenu();
    const auto active = [menu] {
        return menu->activeAction() ? menu->activeAction()->text().toStdString() : "<none>";
    };
    Key(Qt::Key_Space, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(active(), "&Restore");
    QTest::keyClick(menu, Qt::Key_End);
    EXPECT_EQ(active(), "&About YOX...");

    QAction* close = menu->actions()[6];
    ASSERT_EQ(close->data().toUInt(), SC_CLOSE);
    const QPoint onClose = menu->actionGeometry(close).center();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(menu, button, Qt::NoModifier, onClose);
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        EXPECT_EQ(active(), "&Close");
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_dlg->IsEnded());
    menu->hide();

    const QPoint start = m_dlg->GetSafeHwnd()->pos();
    ASSERT_TRUE(yox::test::PressKeys(*m_dlg, {{yox::test::Space, yox::test::Alt},
                                              {'M'},
                                              {yox::test::Right},
                                              {yox::test::Right},
                                              {yox::test::Up}}));
    EXPECT_EQ(m_dlg->GetSafeHwnd()->pos(), start + QPoint(16, -8));
    EXPECT_EQ(FocusName(), "Exit");
    ASSERT_TRUE(yox::test::PressKeys(*m_dlg, {{yox::test::Return}, {yox::test::Right}}));
    EXPECT_EQ(m_dlg->GetSafeHwnd()->pos(), start + QPoint(16, -8)); // the move has ended
    EXPECT_EQ(LogFile(), kLaunch);
}

// A button that disabled itself keeps the focus through the system menu: the keys after it go
// on from there, not to the closed menu.
TEST_F(Window, TheSystemMenuGivesTheFocusBackToADisabledButton) {
    using yox::test::Stroke;
    const Stroke menu{yox::test::Space, yox::test::Alt}, escape{yox::test::Escape};
    ClickRow("Deleting");
    ASSERT_TRUE(yox::test::PressKeys(*m_dlg, {menu, {yox::test::Up}, {'S'}})); // from the list
    Click(IDC_ERRED_DELETED); // Deleted: the button disables itself and keeps the focus
    ASSERT_EQ(FocusName(), "Erred-Deleted");
    ASSERT_TRUE(yox::test::PressKeys(*m_dlg, {menu, escape, {yox::test::Down}, escape, escape}));
    EXPECT_EQ(FocusName(), "Erred-Deleted");
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "Ended");
}

// A click on a control while the system menu is open closes the menu and clicks the control.
TEST_F(Window, AClickWhileTheSystemMenuIsOpenGoesOnToTheControl) {
    QMenu* menu = m_dlg->GetSystemMenu(FALSE)->GetSafeHmenu();
    Key(Qt::Key_Space, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QWidget* add = Control(IDC_ADD_LOCAL);
    QWindow* window = m_dlg->GetSafeHwnd()->windowHandle();
    const QPoint at = add->mapTo(m_dlg->GetSafeHwnd(), add->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogFile().size() > kLaunch.size(); }));
    EXPECT_EQ(LogFile(), kLaunch + Record("Null", "Add DSA Local", "Adding Local"));
}

TEST_F(Window, AboutBoxIsModalCentredAndLeavesNothingBehind) {
    Click(IDC_ADD_REMOTE);
    const std::string before = LogFile();
    const QRect mainFrame = m_dlg->GetSafeHwnd()->frameGeometry();
    // The four low bits of a system command are the platform's: 0x13 is still About.
    for (UINT command : {0x0010u, 0x0013u, 0x001Fu}) {
        SCOPED_TRACE(command);
        WithModal(
            [&] { m_dlg->SendMessage(WM_SYSCOMMAND, command, 0); },
            [&](QWidget* about) {
                EXPECT_EQ(about->windowTitle().toStdString(), "About YOX");
                QStringList texts;
                for (auto* s : about->findChildren<QWidget*>())
                    texts << s->accessibleName();
                EXPECT_TRUE(texts.contains("YOX Version 1.0"));
                auto buttons = about->findChildren<QPushButton*>();
                ASSERT_EQ(buttons.size(), 1);
                EXPECT_EQ(buttons[0]->accessibleName().toStdString(), "OK");
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return QApplication::focusWidget() == buttons[0]; }));
                EXPECT_LE((about->frameGeometry().center() - mainFrame.center()).manhattanLength(),
                          2);
                // The main window takes no input meanwhile.
                EXPECT_TRUE(QApplication::activeModalWidget() == about);
            },
            [&](QWidget* about) {
                if (command == 0x0010u)
                    QTest::mouseClick(about->findChildren<QPushButton*>()[0], Qt::LeftButton);
                else if (command == 0x0013u)
                    QTest::keyClick(about->focusWidget() ? about->focusWidget() : about,
                                    Qt::Key_Escape);
                else
                    about->close();
            });
        EXPECT_FALSE(m_dlg->IsEnded());
    }
    EXPECT_EQ(LogFile(), before);
    EXPECT_EQ(m_dlg->State().str(), "Adding Remote");
    EXPECT_EQ(EnabledEventButtons(), "00011110");
}

// Only 0x0010 with its four low bits free opens the About box; other commands below the
// platform's own go to the default handling, which does nothing with them.
TEST_F(Window, OtherSystemCommandsOpenNoAboutBox) {
    int opened = 0;
    QTimer watch; // closes whatever modal window appears, and counts it
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal != m_dlg->GetSafeHwnd()) {
            ++opened;
            modal->close();
        }
    });
    watch.start();
    // A command that opens a modal window runs its loop inside SendMessage, where the watch
    // closes it: when the call returns, there is nothing left to wait for.
    for (UINT command : {0x0000u, 0x0020u, 0x0030u, 0x0110u, 0x1010u}) {
        SCOPED_TRACE(command);
        m_dlg->SendMessage(WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(opened, 0);
    }
    m_dlg->SendMessage(WM_SYSCOMMAND, 0x0010, 0); // the one that does, which the watch sees
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(m_dlg->IsEnded());
    EXPECT_EQ(LogFile(), kLaunch);
}

// A style like the desktops' that put stock icons on the standard dialog buttons.
class IconsOnDialogButtons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons
                   ? 1
                   : QProxyStyle::styleHint(hint, option, widget, data);
    }
};

TEST_F(Window, F1ReachesTheApplicationsHelpWhichSaysItCannotStart) {
    // The application is named after the executable, and so is its help file.
    EXPECT_STREQ(AfxGetApp()->m_pszAppName, "test_window");
    EXPECT_TRUE(std::string(AfxGetApp()->m_pszHelpFilePath).ends_with("/test_window.HLP"));
    const QString style = QApplication::style()->name();
    QApplication::setStyle(new IconsOnDialogButtons(QStyleFactory::create(style)));
    for (int id : {IDCANCEL, IDC_STATE_LIST}) {
        // A user's key reaches the active window: the dialog again once the box has gone (the
        // offscreen platform gives the activation back only when asked).
        m_dlg->GetSafeHwnd()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg->GetSafeHwnd()));
        Control(id)->setFocus();
        WithModal([&] { Key(Qt::Key_F1); },
                  [&](QWidget* box) {
                      auto* message = qobject_cast<QMessageBox*>(box);
                      ASSERT_NE(message, nullptr);
                      EXPECT_EQ(message->text().toStdString(), "Failed to launch help.");
                      EXPECT_EQ(message->windowTitle().toStdString(), AfxGetApp()->m_pszAppName);
                      // The box speaks in the dialog's font, with the platform's plain button.
                      const auto* label = message->findChild<QLabel*>("qt_msgbox_label");
                      ASSERT_NE(label, nullptr);
                      EXPECT_EQ(label->font(), m_dlg->GetSafeHwnd()->font());
                      const QList<QAbstractButton*> buttons = message->buttons();
                      ASSERT_EQ(buttons.size(), 1);
                      EXPECT_EQ(buttons[0]->text().toStdString(), "OK");
                      EXPECT_TRUE(buttons[0]->icon().isNull());
                      EXPECT_EQ(buttons[0]->font(), m_dlg->GetSafeHwnd()->font());
                  },
                  [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    }
    QApplication::setStyle(style);
    EXPECT_EQ(LogFile(), kLaunch);
}

// The help box as the platform's: Escape closes it also while the mouse holds OK down, and
// Alt+Space opens its window menu instead of pressing OK.
TEST_F(Window, TheHelpBoxTakesEscapeUnderAHeldButtonAndOpensItsMenuByAltSpace) {
    for (const char* way : {"Escape under a held OK", "Alt+Space"}) {
        SCOPED_TRACE(way);
        m_dlg->GetSafeHwnd()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg->GetSafeHwnd()));
        bool closedByKey = false;
        WithModal([&] { Key(Qt::Key_F1); },
                  [&](QWidget* box) {
                      QAbstractButton* ok = static_cast<QMessageBox*>(box)->buttons().value(0);
                      ASSERT_NE(ok, nullptr);
                      if (way[0] == 'E') {
                          QTest::mousePress(ok, Qt::LeftButton);
                          QTest::keyClick(ok, Qt::Key_Escape);
                          closedByKey = !box->isVisible();
                          QTest::mouseRelease(ok, Qt::LeftButton);
                          return;
                      }
                      QTest::keyClick(ok, Qt::Key_Space, Qt::AltModifier);
                      QWidget* menu = QApplication::activePopupWidget();
                      ASSERT_NE(menu, nullptr);
                      EXPECT_EQ(menu->parentWidget(), box);
                      EXPECT_TRUE(box->isVisible());
                      QTest::keyClick(menu, Qt::Key_Escape);
                      QTest::keyClick(ok, Qt::Key_Escape); // leaves menu mode
                      EXPECT_TRUE(box->isVisible());
                      QTest::keyClick(ok, Qt::Key_Escape);
                      closedByKey = !box->isVisible();
                  },
                  [](QWidget* box) { box->close(); });
        EXPECT_TRUE(closedByKey);
    }
    EXPECT_EQ(LogFile(), kLaunch);
}

TEST_F(Window, MaximizingMovesAndGrowsNoControl) {
    QList<QRect> before;
    for (QWidget* c : m_dlg->GetSafeHwnd()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before << c->geometry();
    QWidget* window = m_dlg->GetSafeHwnd();
    const QSize normal = window->size();
    m_dlg->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized() && window->size() != normal; }));
    QList<QRect> after;
    for (QWidget* c : m_dlg->GetSafeHwnd()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        after << c->geometry();
    EXPECT_EQ(before, after);
    m_dlg->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window->isMaximized() && window->size() == normal; }));
}

// Template 102's controls, copied by hand from the window's design, in dialog units; each
// found by what assistive technology calls it.
struct PlacedControl {
    QAccessible::Role role;
    const char* name;
    int x, y, w, h;
    const char* description = ""; // what tells apart two controls of one role and name
};

// clang-format off
constexpr PlacedControl kMainLayout[] = {
//   role                     name                                          x    y    w    h
    {QAccessible::Button,     "Exit",                                     486, 305,  50,  14},
    {QAccessible::StaticText, "Dynamic Service Flow State Machine (YOX)", 134,   7, 144,   8},
    {QAccessible::Grouping,   "Event / DSx Message",                      165,  32, 351,  78},
    {QAccessible::Grouping,   "Add DSA",                                  172,  45,  73,  56},
    {QAccessible::Grouping,   "Change DSC",                               254,  45,  69,  56},
    {QAccessible::Button,     "Add DSA Local",                            181,  58,  50,  14},
    {QAccessible::Button,     "Add DSA Remote",                           181,  80,  50,  14},
    {QAccessible::Button,     "Change DSC Local",                         263,  58,  50,  14},
    {QAccessible::Button,     "Change DSC Remote",                        263,  79,  50,  14},
    {QAccessible::Button,     "Succeeded",                                362,  58,  50,  14},
    {QAccessible::Button,     "Failed",                                   332,  80,  50,  14},
    {QAccessible::Button,     "Erred-Deleted",                            393,  80,  50,  14},
    {QAccessible::Button,     "Ended",                                    457,  65,  50,  14},
    {QAccessible::List,       "State (Click to force)",                    26,  35, 103,  76},
    {QAccessible::StaticText, "State (Click to force)",                    42,  21,  71,   8},
    {QAccessible::StaticText, "Log view",                                  30, 131,  36,  10},
    {QAccessible::StaticText, "Log view",                                  26, 146, 492, 115, "Log view"}, // the pane, empty
    {QAccessible::Button,     "Restart and Clear Log",                    356, 298,  50,  27},
    {QAccessible::Button,     "Show Log",                                  53, 303,  50,  14},
    {QAccessible::Button,     "Next State Trans.",                        121, 303,  64,  14},
    {QAccessible::Button,     "Quit",                                     207, 303,  50,  14},
    {QAccessible::Grouping,   "Log view",                                  37, 288, 235,  38},
};
// clang-format on

// At 96 DPI a horizontal dialog unit is 6/4 pixels and a vertical one 13/8, rounded half up.
int PixelsX(int du) {
    return (du * 6 * 2 + 4) / (4 * 2);
}
int PixelsY(int du) {
    return (du * 13 * 2 + 8) / (8 * 2);
}

TEST_F(Window, ControlsSitWhereTheTemplatePutsThem) {
    QWidget* window = m_dlg->GetSafeHwnd();
    ASSERT_EQ(window->logicalDpiX(), 96);
    EXPECT_EQ(window->size(), QSize(815, 553));
    EXPECT_EQ(window->size(), QSize(PixelsX(543), PixelsY(340)));
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const PlacedControl& c : kMainLayout) {
        SCOPED_TRACE(c.name);
        QWidget* found = nullptr;
        for (QWidget* w : children) {
            const QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            const QString name = a ? a->text(QAccessible::Name) : QString();
            if (a && a->role() == c.role && name == QLatin1String(c.name) &&
                a->text(QAccessible::Description) == QLatin1String(c.description)) {
                EXPECT_EQ(found, nullptr) << "two controls answer to this";
                found = w;
            }
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->geometry(), QRect(PixelsX(c.x), PixelsY(c.y), PixelsX(c.w), PixelsY(c.h)));
    }
}

TEST_F(Window, AssistiveNamesTellTheTwinButtonsApart) {
    const std::pair<int, const char*> names[] = {
        {IDC_ADD_LOCAL, "Add DSA Local"},
        {IDC_ADD_REMOTE, "Add DSA Remote"},
        {IDC_CHANGE_LOCAL, "Change DSC Local"},
        {IDC_CHANGE_REMOTE, "Change DSC Remote"},
        {IDC_SUCCEEDED, "Succeeded"},
        {IDC_FAILED, "Failed"},
        {IDC_ERRED_DELETED, "Erred-Deleted"},
        {IDC_ENDED, "Ended"},
        {IDC_STATE_LIST, "State (Click to force)"},
        {IDC_RESTART, "Restart and Clear Log"},
        {IDC_SHOW_LOG, "Show Log"},
        {IDC_NEXT_TRANS, "Next State Trans."},
        {IDC_QUIT_VIEW, "Quit"},
        {IDCANCEL, "Exit"},
    };
    for (const auto& [id, name] : names)
        EXPECT_EQ(Control(id)->accessibleName().toStdString(), name) << id;
    // The captions stay as the template has them.
    CString caption;
    m_dlg->GetDlgItem(IDC_CHANGE_LOCAL)->GetWindowText(caption);
    EXPECT_EQ(caption.str(), "Local");
    EXPECT_EQ(Control(IDC_LOG_VIEW)->accessibleDescription().toStdString(), "Log view");
    // Every control of the template is in the tree a screen reader walks, and each has a name
    // but the pane, which is named by what it shows.
    QSet<QObject*> reached;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            ASSERT_NE(child, nullptr);
            if (child->role() == QAccessible::ListItem) // the list's rows: the toolkit's own
                continue;
            reached << child->object();
            if (child->object() != Control(IDC_LOG_VIEW) && child->role() != QAccessible::Graphic) {
                EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
                    << child->object()->objectName().toStdString();
            }
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(m_dlg->GetSafeHwnd()));
    EXPECT_EQ(reached.size(), AfxGetResourceSet().FindDialog(IDD_MAIN_DIALOG)->controls.size());
}

// A group box that the template gives no name of its own is named by its caption as it shows:
// "&&" is one "&", and a mnemonic's prefix is gone.
TEST(AssistiveNames, AGroupBoxWithoutANameIsNamedByItsCaptionAsItShows) {
    TempWorkDir dir;
    static constexpr ControlTemplate kRows[] = {
        {ControlKind::GroupBox, IDC_STATIC, "Save && &Load", 5, 5, 100, 50, BS_GROUPBOX, ""}};
    static constexpr DialogTemplate kProbe{900,  "Probe", 0, 0, 120, 70, 0, 0, {"MS Sans Serif", 8},
                                           kRows};
    const ResourceSet& program = AfxGetResourceSet();
    ResourceSet probe = program;
    probe.dialogs = {&kProbe, 1};
    AfxSetResourceSet(&probe);
    CDialog dlg(kProbe.id);
    const bool created = dlg.CreateModeless(false);
    AfxSetResourceSet(&program);
    ASSERT_TRUE(created);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(dlg.GetSafeHwnd());
    ASSERT_EQ(dialog->childCount(), 1);
    EXPECT_EQ(dialog->child(0)->text(QAccessible::Name).toStdString(), "Save & Load");
}

TEST_F(Window, LogViewPaneWrapsAndTreatsAmpersandAsAPrefix) {
    QWidget* pane = Control(IDC_LOG_VIEW);
    EXPECT_EQ(pane->focusPolicy(), Qt::NoFocus);
    SetText(IDC_LOG_VIEW, "Former State: A&B\nEvent: x&&y\n");
    EXPECT_EQ(Shown(IDC_LOG_VIEW).toStdString(), "Former State: AB\nEvent: x&y\n");
    // Line ends stay as held, and a prefix never reaches across one.
    SetText(IDC_LOG_VIEW, "a&\rb\r\nc");
    EXPECT_EQ(Shown(IDC_LOG_VIEW), QString("a\rb\r\nc"));

    // LF, CR LF and a lone CR each break the line once when drawn.
    const auto drawn = [&](const char* text) {
        SetText(IDC_LOG_VIEW, text);
        return pane->grab().toImage();
    };
    const QImage twoLines = drawn("ab\ncd");
    EXPECT_EQ(drawn("ab\r\ncd"), twoLines);
    EXPECT_EQ(drawn("ab\rcd"), twoLines);
    EXPECT_NE(drawn("abcd"), twoLines);
    EXPECT_NE(drawn("ab\r\rcd"), twoLines);
    // Far more text than fits: drawn down to the bottom edge and cut off there, in a pane that
    // keeps its size.
    const QSize size = pane->size();
    const QImage empty = drawn("");
    const std::string flood = std::string(100000, 'w') + "\n" + std::string(5000, '\n');
    const QImage full = drawn(flood.c_str());
    EXPECT_EQ(pane->size(), size);
    const QRect bottom(0, full.height() - full.height() / 8, full.width(), full.height() / 8);
    EXPECT_NE(full.copy(bottom), empty.copy(bottom));
}

// Bytes 0x80 to 0x9F show as the Western Windows code page shows them; the rest of the byte
// range is Latin-1. Text read back from the window gives the same bytes.
TEST_F(Window, HighBytesShowAsTheWesternWindowsCodePage) {
    const struct {
        const char* bytes;
        char16_t shown;
    } cases[] = {
        {"\x80", u'\u20AC'}, {"\x82", u'\u201A'}, {"\x83", u'\u0192'}, {"\x85", u'\u2026'},
        {"\x8A", u'\u0160'}, {"\x99", u'\u2122'}, {"\x9F", u'\u0178'}, {"\x81", u'\u0081'},
        {"\x8D", u'\u008D'}, {"\x8F", u'\u008F'}, {"\x90", u'\u0090'}, {"\x9D", u'\u009D'},
        {"\x7F", u'\u007F'}, {"\xA0", u'\u00A0'}, {"\xE9", u'\u00E9'}, {"\xFF", u'\u00FF'}};
    CString back;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.bytes[0])));
        SetText(IDC_LOG_VIEW, c.bytes);
        EXPECT_EQ(Shown(IDC_LOG_VIEW), QString(QChar(c.shown)));
        // The caption goes to the screen and comes back through the toolkit's text.
        m_dlg->SetWindowText(c.bytes);
        EXPECT_EQ(m_dlg->GetSafeHwnd()->windowTitle(), QString(QChar(c.shown)));
        m_dlg->GetWindowText(back);
        EXPECT_EQ(back.str(), c.bytes);
    }
    m_dlg->GetSafeHwnd()->setWindowTitle(QStringLiteral("\u4E2D")); // nothing on that code page
    m_dlg->GetWindowText(back);
    EXPECT_EQ(back.str(), "?");
}

TEST_F(Window, MinimizedWindowPaintsItsIconCentred) {
    QWidget* w = m_dlg->GetSafeHwnd();
    const QImage icon = IconPixels(AfxGetResourceSet().FindIcon(IDI_MAIN)->images[0]);
    ASSERT_EQ(icon.width(), 32);
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    w->showMinimized();
    ASSERT_TRUE(m_dlg->IsIconic());
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Client 36 x 36 puts the icon at (2, 2); a client 2 wide puts it at x = (2-32+1)/2,
    // which truncates toward zero to -14. The same for y, and an odd difference rounds up.
    struct Case {
        QSize client;
        QPoint origin;
    };
    for (const Case& c : {Case{{36, 36}, {2, 2}}, Case{{2, 36}, {-14, 2}}, Case{{36, 37}, {2, 3}},
                          Case{{37, 2}, {3, -14}}}) {
        w->resize(c.client);
        QImage shot(c.client, QImage::Format_ARGB32);
        shot.fill(Qt::magenta);
        w->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        int compared = 0;
        for (int y = 0; y < c.client.height(); ++y) {
            for (int x = 0; x < c.client.width(); ++x) {
                const QPoint in(x - c.origin.x(), y - c.origin.y());
                if (!icon.rect().contains(in) || qAlpha(icon.pixel(in)) != 255)
                    continue;
                EXPECT_EQ(shot.pixel(x, y), icon.pixel(in)) << x << "," << y;
                ++compared;
            }
        }
        EXPECT_GT(compared, 0);
    }
    EXPECT_EQ(m_dlg->OnQueryDragIcon(), AfxGetApp()->LoadIcon(IDI_MAIN));
    EXPECT_EQ(m_dlg->GetIcon(TRUE), m_dlg->GetIcon(FALSE));
    EXPECT_FALSE(w->windowIcon().isNull());
}

// ---- the pane's paint ----
// A dialog whose data exchange pushes one text into the log pane.
class PaneDlg : public CDialog {
public:
    PaneDlg() : CDialog(IDD_MAIN_DIALOG) {}
    CString text;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_LOG_VIEW, text); }
};

// Each push that grows the shown pane is painted, also after a paint in between: the pane asks
// for its repaint once until it is painted, not once for good.
TEST(PanePaint, AGrownPaneIsPaintedAfterEachPush) {
    TempWorkDir dir;
    PaneDlg dlg;
    ASSERT_TRUE(dlg.CreateModeless(true));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetSafeHwnd()));
    QWidget* pane = dlg.GetDlgItem(IDC_LOG_VIEW)->GetSafeHwnd();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    pane->installEventFilter(&counter);
    for (const char* line : {"Former State: Null\n", "Event: Ended\n", "New State: Null\n"}) {
        const int before = counter.paints;
        dlg.text += line;
        dlg.UpdateData(FALSE);
        dlg.text += line; // twice within one handler
        dlg.UpdateData(FALSE);
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; })) << line;
    }
}
// ---- end of the pane's paint ----

} // namespace
