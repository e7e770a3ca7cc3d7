// The Qt half of the drive library: the toolkit started offscreen, and mouse clicks as the
// toolkit's mouse events, delivered as it delivers a user's.
#include "Drive.h"

#include "App.h"
#include "BackendSupport.h"
#include "Headless.h"
#include "Wnd.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

#include <algorithm>

namespace yox::drive {

bool StartHeadless() {
    yox::qt::PrepareHeadless();
    if (AfxWinInit())
        return true;
    AfxWinTerm(); // a start that failed leaves no directory behind
    return false;
}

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

Qt::MouseButton QtButton(Button button) {
    return button == Button::Right    ? Qt::RightButton
           : button == Button::Middle ? Qt::MiddleButton
                                      : Qt::LeftButton;
}

// One of the mouse's events at `pos` of `widget`, `held` the buttons down after it; the
// application passes it on to the parents while a disabled or uninterested widget ignores it,
// as for a user's. A press gives the focus first, as the toolkit does for any button.
void Send(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held) {
    if (type == QEvent::MouseButtonPress)
        GiveClickFocus(widget, pos);
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QMouseEvent event(type, QPointF(pos), global, button, held, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint pos, Button button = Button::Left) {
    const Qt::MouseButton qtButton = QtButton(button);
    Send(widget, QEvent::MouseButtonPress, pos, qtButton, qtButton);
    Send(widget, QEvent::MouseButtonRelease, pos, qtButton, Qt::NoButton);
}

QListWidget* ListOf(const CWnd& dialog, int id) {
    return qobject_cast<QListWidget*>(WidgetOf(dialog, id));
}

// Where `place` is in the viewport of `list`; false when the list has no such place.
bool PointOf(QListWidget* list, ListPlace place, QPoint* point) {
    const QRect view = list->viewport()->rect();
    if (place.kind == ListPlace::Row) {
        const QList<QListWidgetItem*> items = list->findItems(
            QString::fromLatin1(place.row.data(), static_cast<qsizetype>(place.row.size())),
            Qt::MatchExactly);
        if (items.size() != 1)
            return false;
        list->scrollToItem(items.first());
        *point = list->visualItemRect(items.first()).center();
        return true;
    }
    const int rowsEnd =
        list->count() ? list->visualItemRect(list->item(list->count() - 1)).bottom() + 1 : 0;
    int y = 0;
    if (!HeightOfPlace(place.kind, rowsEnd, 0, view.height(), &y))
        return false;
    *point = QPoint(view.center().x(), y);
    return true;
}

// Where the pointer of a drag is, in its list's viewport.
QPoint g_dragPointer;
} // namespace

bool ClickControl(const CWnd& dialog, int id, Button button) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return false;
    Click(widget, widget->rect().center(), button);
    return true;
}

bool ClickRow(const CWnd& dialog, int id, std::string_view text) {
    return ClickInList(dialog, id, {ListPlace::Row, text});
}

bool ClickInList(const CWnd& dialog, int id, ListPlace at, Button button) {
    QListWidget* list = ListOf(dialog, id);
    QPoint point;
    if (!list || !PointOf(list, at, &point))
        return false;
    Click(list->viewport(), point, button);
    return true;
}

bool PressInList(const CWnd& dialog, int id, ListPlace at) {
    QListWidget* list = ListOf(dialog, id);
    if (!list || !PointOf(list, at, &g_dragPointer))
        return false;
    Send(list->viewport(), QEvent::MouseButtonPress, g_dragPointer, Qt::LeftButton, Qt::LeftButton);
    return true;
}

bool MoveInList(const CWnd& dialog, int id, ListPlace to) {
    QListWidget* list = ListOf(dialog, id);
    QPoint end;
    if (!list || !PointOf(list, to, &end))
        return false;
    const int step = std::max(list->sizeHintForRow(0), 1);
    while (g_dragPointer != end) {
        const int dy = end.y() - g_dragPointer.y();
        g_dragPointer = QPoint(end.x(), g_dragPointer.y() + std::clamp(dy, -step, step));
        if (!HasEnded(dialog))
            Send(list->viewport(), QEvent::MouseMove, g_dragPointer, Qt::NoButton, Qt::LeftButton);
    }
    return true;
}

bool ReleaseInList(const CWnd& dialog, int id, ListPlace at) {
    QListWidget* list = ListOf(dialog, id);
    if (!list || !PointOf(list, at, &g_dragPointer))
        return false;
    if (!HasEnded(dialog)) // an ended dialog's window is gone: the button is released nowhere
        Send(list->viewport(), QEvent::MouseButtonRelease, g_dragPointer, Qt::LeftButton,
             Qt::NoButton);
    return true;
}

} // namespace yox::drive
