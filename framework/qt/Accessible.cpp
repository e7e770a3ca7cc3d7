// What assistive technology reads of a dialog: its role, the names and texts of its controls,
// and group boxes that hold the buttons they frame on screen. Qt's own interfaces take a
// hand-painted widget for a bare window or filler, so the layer's widgets bring their own.
#include "Accessible.h"

#include "ButtonWidget.h"
#include "Control.h"
#include "GroupBoxWidget.h"
#include "ListBoxWidget.h"
#include "StaticWidget.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>

namespace yox::qt {

namespace {

// The controls of a dialog in creation order, which is also the tab order; their stacking
// order is not (group boxes are lowered below what they frame).
QList<QWidget*> ControlsInOrder(const QWidget* dialog) {
    QList<QWidget*> controls;
    for (const DialogItem& item : ItemsOf(dialog))
        controls << item.widget;
    return controls;
}

// Whether a modal box over the widget's window blocks it. The window then takes no input, so
// its controls tell assistive technology that they are disabled and refuse every action, as
// they refuse the mouse.
bool Blocked(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && w->window() != modal;
}

QAccessible::State WithBlocking(QAccessible::State state, const QWidget* w) {
    if (Blocked(w))
        state.disabled = true;
    return state;
}

// The innermost group box that frames a button or another group box; none for other controls,
// whose Qt interfaces keep the dialog as their parent.
QWidget* EnclosingGroup(QWidget* control) {
    if (!dynamic_cast<ButtonWidget*>(control) && !dynamic_cast<GroupBoxWidget*>(control))
        return nullptr;
    QWidget* best = nullptr;
    const QRect r = control->geometry();
    for (QWidget* g :
         control->parentWidget()->findChildren<GroupBoxWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect box = g->geometry();
        if (g == control || !box.contains(r) || box == r)
            continue;
        if (!best || box.width() * box.height() < best->width() * best->height())
            best = g;
    }
    return best;
}

// Who holds a control for assistive technology: its group box, or the dialog.
QWidget* Holder(QWidget* control) {
    QWidget* group = EnclosingGroup(control);
    return group ? group : control->parentWidget();
}

// A dialog or a group box: holds the controls whose holder it is, in creation order.
class HolderAccessible : public QAccessibleWidget {
public:
    HolderAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::State state() const override {
        return WithBlocking(QAccessibleWidget::state(), widget());
    }
    void doAction(const QString& action) override {
        if (!Blocked(widget()))
            QAccessibleWidget::doAction(action);
    }

    int childCount() const override { return static_cast<int>(Held().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> held = Held();
        return index >= 0 && index < held.size()
                   ? QAccessible::queryAccessibleInterface(held[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(Held().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* parent() const override {
        if (widget()->isWindow())
            return QAccessibleWidget::parent();
        return QAccessible::queryAccessibleInterface(Holder(widget()));
    }

private:
    QList<QWidget*> Held() const {
        QWidget* dialog = widget()->isWindow() ? widget() : widget()->parentWidget();
        QList<QWidget*> held;
        for (QWidget* c : ControlsInOrder(dialog))
            if (Holder(c) == widget())
                held << c;
        return held;
    }
};

class GroupBoxAccessible : public HolderAccessible {
public:
    explicit GroupBoxAccessible(GroupBoxWidget* w) : HolderAccessible(w, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<GroupBoxWidget*>(widget())->Caption().remove(QLatin1Char('&'));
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
    explicit StaticAccessible(StaticWidget* w)
        : QAccessibleWidget(w, w->HasIcon() ? QAccessible::Graphic : QAccessible::StaticText) {}

    QAccessible::State state() const override {
        return WithBlocking(QAccessibleWidget::state(), widget());
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && !Pane()->HasIcon())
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
};

QAccessibleInterface* LayerFactory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (auto* b = dynamic_cast<ButtonWidget*>(w))
        return new ButtonAccessible(b);
    if (auto* s = dynamic_cast<StaticWidget*>(w))
        return new StaticAccessible(s);
    if (auto* g = dynamic_cast<GroupBoxWidget*>(w))
        return new GroupBoxAccessible(g);
    if (w->isWindow() && AsControl(w)) // the top-level window of a dialog
        return new HolderAccessible(w, QAccessible::Dialog);
    return nullptr;
}

// A part of one of the layer's controls, such as a list's viewport or its scroll bars: the
// controls' interfaces hold no such part, so assistive technology must hear nothing from it.
bool InsideControl(QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (AsControl(p))
            return true;
    return false;
}

QAccessible::UpdateHandler g_nextUpdateHandler = nullptr;

// Every event the toolkit raises for assistive technology passes here; while nothing listens
// it stops at once, what comes from outside the tree stops too, and the rest goes on as it
// would have gone without this.
void PassOnFromTree(QAccessibleEvent* event) {
    if (!QAccessible::isActive() || InsideControl(event->object()))
        return;
    if (g_nextUpdateHandler) {
        g_nextUpdateHandler(event);
        return;
    }
    // The toolkit has applied a model change to the list's interface before it came here, and
    // the bridge to the bus of the toolkit this is built on (6.4) ignores it: sent round again
    // it would be applied twice. (A bridge that sends it on would need it here.)
    if (event->type() == QAccessible::TableModelChanged)
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&PassOnFromTree);
}

// Says `text` at the control `at`, which has the focus, as a change of its description that is
// undone at once: a screen reader speaks a new description of the control it is at, and nothing
// for an empty one, and claims no move of the focus. The toolkit's bridge sends a changed
// description as a reference to the object, which a screen reader cannot speak, so the signal
// goes out here, with the text, on the bridge's own connection to the accessibility bus (a
// screen reader knows the object by that connection and the object's path on it).
void SayAt(QWidget* at, const QString& text) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at);
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!iface || !bus.isConnected())
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(iface));
    const auto send = [&](const QString& description) {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
        signal << QStringLiteral("accessible-description") << 0 << 0
               << QVariant::fromValue(QDBusVariant(description)) << QVariantMap();
        bus.send(signal);
    };
    send(text);
    send(iface->text(QAccessible::Description));
}

} // namespace

HandlerChanges::HandlerChanges(QWidget* dialog) : m_dialog(dialog) {
    if (!QAccessible::isActive())
        return;
    for (const DialogItem& item : ItemsOf(dialog))
        if (item.row->kind == ControlKind::ListBox)
            m_rows.push_back(static_cast<ListBoxWidget*>(item.widget)->SelectedRow());
}

HandlerChanges::~HandlerChanges() {
    QString said;
    const auto say = [&said](const QString& text) {
        if (text.isEmpty())
            return;
        if (!said.isEmpty())
            said += QLatin1Char('\n');
        said += text;
    };
    size_t list = 0;
    for (const DialogItem& item : ItemsOf(m_dialog)) {
        if (item.row->kind == ControlKind::StaticText) {
            auto* pane = static_cast<StaticWidget*>(item.widget);
            if (pane->AnnounceChange())
                say(pane->DisplayedText());
        } else if (item.row->kind == ControlKind::ListBox && list < m_rows.size()) {
            auto* rows = static_cast<ListBoxWidget*>(item.widget);
            const int row = rows->SelectedRow();
            if (row != m_rows[list++] && row >= 0 && !rows->hasFocus())
                say(rows->item(row)->text());
        }
    }
    if (!said.isEmpty())
        SayAt(m_dialog->focusWidget() ? m_dialog->focusWidget() : m_dialog, said);
}

void AnnounceBlocked(QWidget* dialog, bool blocked) {
    QAccessible::State changed;
    changed.disabled = true;
    for (const DialogItem& item : ItemsOf(dialog)) {
        // The toolkit's list says what its widget says: the list itself is disabled meanwhile.
        if (item.row->kind == ControlKind::ListBox)
            static_cast<ListBoxWidget*>(item.widget)->SetBlocked(blocked);
        else if (item.widget->isEnabled()) {
            QAccessibleStateChangeEvent event(item.widget, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&LayerFactory);
        g_nextUpdateHandler = QAccessible::installUpdateHandler(&PassOnFromTree);
        return true;
    }();
    (void)installed;
}

} // namespace yox::qt
