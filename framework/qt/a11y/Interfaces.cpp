#include "Interfaces.h"

#include "../ButtonWidget.h"
#include "../CodePage.h"
#include "../GroupBoxWidget.h"
#include "../StaticWidget.h"
#include "Mnemonic.h"
#include "Tree.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace yox::qt::a11y {

namespace {

class GroupBoxAccessible : public HolderAccessible {
public:
    explicit GroupBoxAccessible(GroupBoxWidget* w) : HolderAccessible(w, QAccessible::Grouping) {}
    // Named by its caption as it shows ("&&" is one "&") where the template gave it no name.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return FromCodePage(
                WithoutPrefixes(ToCodePage(static_cast<GroupBoxWidget*>(widget())->Caption())));
        return HolderAccessible::text(t);
    }
};

class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(ButtonWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Holder(widget()));
    }
    QAccessible::State state() const override {
        return WithBlocking(QAccessibleWidget::state(), widget());
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (Blocked(widget()))
            return;
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (widget()->isEnabled()) // a disabled button sends no notification
            static_cast<ButtonWidget*>(widget())->click();
    }
};

// A static text reads as a label whose name and text are what it shows; an icon as a picture.
class StaticAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    StaticAccessible(StaticWidget* w, bool icon)
        : QAccessibleWidget(w, icon ? QAccessible::Graphic : QAccessible::StaticText),
          m_icon(icon) {}

    QAccessible::State state() const override {
        return WithBlocking(QAccessibleWidget::state(), widget());
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && !m_icon)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // Named by what it shows, or by what it is while it shows nothing: never unnamed.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString shown = Pane()->DisplayedText();
            return shown.isEmpty() ? widget()->accessibleDescription() : shown;
        }
        return QAccessibleWidget::text(t);
    }

    // The whole text as the pane holds it, also what is cut off at its bottom edge.
    QString text(int startOffset, int endOffset) const override {
        const QString all = Pane()->DisplayedText();
        if (endOffset < 0 || endOffset > all.size())
            endOffset = static_cast<int>(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Pane()->DisplayedText().size()); }

    // Nothing to select, no caret, no character geometry: the pane is read-only text.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    StaticWidget* Pane() const { return static_cast<StaticWidget*>(widget()); }
    bool m_icon;
};

} // namespace

QAccessibleInterface* LayerInterface(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    const Control* control = w ? AsControl(w) : nullptr;
    if (!control)
        return nullptr;
    if (!control->Kind()) // the dialog's own window
        return w->isWindow() ? new HolderAccessible(w, QAccessible::Dialog) : nullptr;
    switch (*control->Kind()) {
    case ControlKind::PushButton:
        return new ButtonAccessible(static_cast<ButtonWidget*>(w));
    case ControlKind::StaticText:
    case ControlKind::StaticIcon:
        return new StaticAccessible(static_cast<StaticWidget*>(w),
                                    *control->Kind() == ControlKind::StaticIcon);
    case ControlKind::GroupBox:
        return new GroupBoxAccessible(static_cast<GroupBoxWidget*>(w));
    case ControlKind::ListBox:
        return nullptr;
    }
    return nullptr;
}

} // namespace yox::qt::a11y
