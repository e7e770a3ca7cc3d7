// The dialog font, run three times by the suite: with the fonts this machine has, where the
// metric stand-in is drawn at the template's size; with only a wider face (a fontconfig set-up
// holding DejaVu alone), where the layer picks a smaller size; and on a screen smaller than the
// window, where the window and its font shrink. Every time every caption of every template fits
// inside its control, and the list shows all its rows.
#include "Resources.h"
#include "Wnd.h"
#include "resource.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// The family this run's fontconfig set-up leads to, from the suite's environment.
QString ExpectedFamily() {
    const char* family = std::getenv("YOX_EXPECTED_FONT");
    return QString::fromLatin1(family ? family : "Liberation Sans");
}
} // namespace

TEST(DialogFont, StandInAtTheTemplatesSizeUnlessItIsTooWide) {
    for (UINT id : {IDD_MAIN_DIALOG, IDD_ABOUTBOX}) {
        CDialog dlg(id);
        ASSERT_TRUE(dlg.CreateModeless(false));
        const QFont font = dlg.GetSafeHwnd()->font();
        EXPECT_EQ(QFontInfo(font).family(), ExpectedFamily()) << id;
        if (ExpectedFamily() == QLatin1String("Liberation Sans")) {
            EXPECT_EQ(font.pointSizeF(), 8.0) << id;
        } else {
            // DejaVu Sans is a sixth wider: at 8 pt four captions of the main window are cut.
            if (id == IDD_MAIN_DIALOG) {
                EXPECT_LT(font.pointSizeF(), 8.0);
            }
            EXPECT_GE(font.pointSizeF(), 6.0) << id;
        }
        dlg.DestroyWindow();
    }
}

TEST(DialogFont, EveryCaptionOfEveryTemplateFitsItsControl) {
    for (UINT id : {IDD_MAIN_DIALOG, IDD_ABOUTBOX}) {
        const DialogTemplate* t = AfxGetResourceSet().FindDialog(id);
        ASSERT_NE(t, nullptr);
        CDialog dlg(id);
        ASSERT_TRUE(dlg.CreateModeless(true));
        QWidget* window = dlg.GetSafeHwnd();
        const QFontMetrics metrics(window->font());
        for (size_t i = 0; i < t->controls.size(); ++i) {
            const ControlTemplate& c = t->controls[i];
            if (!c.text || !*c.text || c.kind == ControlKind::StaticIcon)
                continue;
            QWidget* control = nullptr;
            for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->objectName().startsWith(QStringLiteral("control%1_").arg(i)))
                    control = w;
            ASSERT_NE(control, nullptr) << c.text;
            const QString caption = QString::fromLatin1(c.text).remove(QLatin1Char('&'));
            const int flags = (c.style & BS_MULTILINE) ? Qt::TextWordWrap : 0;
            QRect room = control->rect();
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                QStyleOptionButton option;
                option.initFrom(button);
                room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            } else if (c.kind == ControlKind::GroupBox) {
                room.adjust(metrics.averageCharWidth() + 2, 0, 0, 0);
            }
            const QRect need = metrics.boundingRect(room, flags, caption);
            EXPECT_LE(need.width(), room.width()) << c.text;
            EXPECT_LE(need.height(), room.height()) << c.text;
        }
        dlg.DestroyWindow();
    }
}

// Where the window shrinks to fit a small screen, its font shrinks with it: the list still shows
// every row, with no scroll bar.
TEST(DialogFont, TheListShowsEveryRow) {
    CDialog dlg(IDD_MAIN_DIALOG);
    ASSERT_TRUE(dlg.CreateModeless(true));
    auto* list = dlg.GetSafeHwnd()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    for (const char* row : {"Add Failed", "Adding Local", "Adding Remote", "Changing Local",
                            "Changing Remote", "Deleted", "Deleting", "Nominal", "Null"})
        list->addItem(QString::fromLatin1(row));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetSafeHwnd()));
    list->scrollToTop();
    EXPECT_LE(list->visualItemRect(list->item(8)).bottom(), list->viewport()->height() - 1)
        << "a window of " << dlg.GetSafeHwnd()->width() << " x " << dlg.GetSafeHwnd()->height();
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    dlg.DestroyWindow();
}
