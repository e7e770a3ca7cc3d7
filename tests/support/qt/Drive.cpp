// The Qt half of the drive library: mouse clicks are the toolkit's mouse events, delivered as
// it delivers a user's.
#include "Drive.h"

#include "Wnd.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

namespace yox::test {

namespace {
QWidget* WidgetOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}

// The toolkit gives click focus only for the window system's own events, so a click made here
// gives it the way the toolkit does: to the first enabled widget under the pointer, from the
// one clicked outwards, that takes focus by clicking, unless one on the way has it already.
void GiveClickFocus(QWidget* widget, QPoint pos) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(pos) && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        const QWidget* proxy = w->focusProxy() ? w->focusProxy() : w;
        if (w->isWindow() || proxy->hasFocus())
            return;
        pos += w->pos();
    }
}

// A press and a release of the left button at `pos` of `widget`; the application passes each
// on to the parents while a disabled or uninterested widget ignores it, as for a user's.
void Click(QWidget* widget, QPoint pos) {
    GiveClickFocus(widget, pos);
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(pos), global, Qt::LeftButton, held, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(widget, &event);
    }
}
} // namespace

bool ClickControl(const CWnd& dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return false;
    Click(widget, widget->rect().center());
    return true;
}

bool ClickRow(const CWnd& dialog, int id, std::string_view text) {
    auto* list = qobject_cast<QListWidget*>(WidgetOf(dialog, id));
    if (!list)
        return false;
    const QList<QListWidgetItem*> items = list->findItems(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    list->scrollToItem(items.first());
    const QRect rect = list->visualItemRect(items.first());
    Click(list->viewport(), rect.center());
    return true;
}

} // namespace yox::test
