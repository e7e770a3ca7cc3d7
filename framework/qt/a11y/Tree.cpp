#include "Tree.h"

#include "../Control.h"

#include <QApplication>
#include <QWidget>

namespace yox::qt::a11y {

namespace {
bool IsKind(QWidget* w, ControlKind kind) {
    const Control* control = AsControl(w);
    return control && control->Kind() == kind;
}

// The innermost group box that frames a button or another group box; none for other controls,
// whose interfaces keep the dialog as their parent. The dialog's children are searched, not
// its list of controls, which it holds only once all are built.
QWidget* EnclosingGroup(QWidget* control) {
    if (!IsKind(control, ControlKind::PushButton) && !IsKind(control, ControlKind::GroupBox))
        return nullptr;
    QWidget* best = nullptr;
    const QRect r = control->geometry();
    for (QWidget* g : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (g == control || !IsKind(g, ControlKind::GroupBox))
            continue;
        const QRect box = g->geometry();
        if (!box.contains(r) || box == r)
            continue;
        if (!best || box.width() * box.height() < best->width() * best->height())
            best = g;
    }
    return best;
}
} // namespace

bool Blocked(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && w->window() != modal;
}

QAccessible::State WithBlocking(QAccessible::State state, const QWidget* w) {
    if (Blocked(w))
        state.disabled = true;
    return state;
}

QWidget* Holder(QWidget* control) {
    QWidget* group = EnclosingGroup(control);
    return group ? group : control->parentWidget();
}

QAccessible::State HolderAccessible::state() const {
    return WithBlocking(QAccessibleWidget::state(), widget());
}

void HolderAccessible::doAction(const QString& action) {
    if (!Blocked(widget()))
        QAccessibleWidget::doAction(action);
}

int HolderAccessible::childCount() const {
    return static_cast<int>(Held().size());
}

QAccessibleInterface* HolderAccessible::child(int index) const {
    const QList<QWidget*> held = Held();
    return index >= 0 && index < held.size() ? QAccessible::queryAccessibleInterface(held[index])
                                             : nullptr;
}

int HolderAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child ? static_cast<int>(Held().indexOf(child->object())) : -1;
}

QAccessibleInterface* HolderAccessible::parent() const {
    if (widget()->isWindow())
        return QAccessibleWidget::parent();
    return QAccessible::queryAccessibleInterface(Holder(widget()));
}

// The controls in creation order, which is also the tab order; their stacking order is not
// (group boxes are lowered below what they frame).
QList<QWidget*> HolderAccessible::Held() const {
    QWidget* dialog = widget()->isWindow() ? widget() : widget()->parentWidget();
    QList<QWidget*> held;
    for (const DialogItem& item : ItemsOf(dialog))
        if (Holder(item.widget) == widget())
            held << item.widget;
    return held;
}

} // namespace yox::qt::a11y
