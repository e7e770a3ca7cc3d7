// What the dialog asks of accessibility: the layer's interfaces (a11y/Interfaces.h) and the
// filter every event for assistive technology passes, what a handler changed, and the state
// while a modal box blocks the dialog.
#include "Accessible.h"

#include "Control.h"
#include "ListBoxWidget.h"
#include "StaticWidget.h"
#include "a11y/Announce.h"
#include "a11y/Interfaces.h"

#include <QAccessible>

namespace yox::qt {

namespace {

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
        a11y::AnnounceAt(m_dialog->focusWidget() ? m_dialog->focusWidget() : m_dialog, said);
}

void AnnounceBlocked(QWidget* dialog, bool blocked) {
    QAccessible::State changed;
    changed.disabled = true;
    for (const DialogItem& item : ItemsOf(dialog)) {
        // The toolkit's list says what its widget says: the list itself is disabled meanwhile.
        if (item.row->kind == ControlKind::ListBox)
            static_cast<ListBoxWidget*>(item.widget)->Accessibility().SetBlocked(blocked);
        else if (item.widget->isEnabled()) {
            QAccessibleStateChangeEvent event(item.widget, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&a11y::LayerInterface);
        g_nextUpdateHandler = QAccessible::installUpdateHandler(&PassOnFromTree);
        return true;
    }();
    (void)installed;
}

} // namespace yox::qt
