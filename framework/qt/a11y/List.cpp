/*
 * Tells screen readers which list row is current and holds the list disabled while its dialog is
 * blocked. A moved row is announced at once, arriving focus through the event queue. What
 * SetBlocked(true) notes, SetBlocked(false) uses to undo it.
 */
#include "List.h"

#include <QAccessible>
#include <QListWidget>
#include <QPalette>

#include <utility>

namespace yox::qt::a11y {

namespace {
void SayRowFocused(QListWidget* list, int row) {
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}
} // namespace

void ListAccessibility::CurrentRowMoved(int row) const {
    if (row >= 0 && m_list->hasFocus() && QAccessible::isActive())
        SayRowFocused(m_list, row);
}

void ListAccessibility::FocusCame() const {
    if (!QAccessible::isActive())
        return;
    QListWidget* list = m_list;
    QMetaObject::invokeMethod(
        list,
        [list] {
            // Tested again, since focus or row may have changed while the call was queued.
            if (list->hasFocus() && list->currentIndex().isValid())
                SayRowFocused(list, list->currentIndex().row());
        },
        Qt::QueuedConnection);
}

void ListAccessibility::SetBlocked(bool blocked) {
    // A list the program disabled is left unmarked, so unblocking will not enable it.
    if (blocked == m_blocked || (blocked && !m_list->isEnabled()))
        return;
    m_blocked = blocked;
    if (blocked) {
        // Read before setEnabled(false), which takes the focus away.
        m_focusBlocked = m_list->window()->focusWidget() == m_list;
        QPalette look = m_list->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            look.setBrush(QPalette::Disabled, r, look.brush(QPalette::Active, r));
        }
        m_list->setPalette(look);
        m_list->setEnabled(false);
    } else {
        m_list->setEnabled(true);
        // An empty palette drops the copied colours, so the list inherits its own again.
        m_list->setPalette(QPalette());
        if (std::exchange(m_focusBlocked, false))
            m_list->setFocus();
    }
}

} // namespace yox::qt::a11y
