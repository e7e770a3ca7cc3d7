// The tree assistive technology reads of a dialog: which control holds which (a group box holds
// the buttons and group boxes it frames on screen, the dialog the rest), and the state every
// interface of it shares while a modal box blocks the dialog.
#pragma once

#include <QAccessibleWidget>
#include <QList>

class QWidget;

namespace yox::qt::a11y {

// Whether a modal box over the widget's window blocks it. The window then takes no input, so
// its controls tell assistive technology that they are disabled and refuse every action, as
// they refuse the mouse.
bool Blocked(const QWidget* w);
QAccessible::State WithBlocking(QAccessible::State state, const QWidget* w);

// Who holds a control for assistive technology: its group box, or the dialog.
QWidget* Holder(QWidget* control);

// A dialog or a group box: holds the controls whose holder it is, in creation order.
class HolderAccessible : public QAccessibleWidget {
public:
    HolderAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::State state() const override;
    void doAction(const QString& action) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* parent() const override;

private:
    QList<QWidget*> Held() const;
};

} // namespace yox::qt::a11y
