#include "ListBoxWidget.h"

#include "Display.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace yox::qt {

ListBoxWidget::ListBoxWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner)
    : QListWidget(parent), m_owner((t.style & LBS_NOTIFY) ? owner : nullptr), m_id(t.id),
      m_sorted((t.style & LBS_SORT) != 0) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
}

int ListBoxWidget::InsertSorted(std::string_view bytes) {
    const QString text = ToDisplay(bytes);
    int row = count();
    if (m_sorted) {
        for (int i = 0; i < count(); ++i) {
            if (QString::compare(text, item(i)->text(), Qt::CaseInsensitive) < 0) {
                row = i;
                break;
            }
        }
    }
    insertItem(row, text);
    m_rows.insert(m_rows.begin() + row, std::string(bytes));
    return row;
}

int ListBoxWidget::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBoxWidget::SelectRow(int row) {
    // Selecting the row that is already selected changes nothing; pushes repeat it often.
    if (row != currentRow() || row != SelectedRow())
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // A hidden list has nothing on screen to scroll; it brings the row into view when shown.
    if (!isVisible()) {
        m_scrollOnShow = true;
        return;
    }
    if (QListWidgetItem* it = item(row))
        scrollToItem(it);
}

void ListBoxWidget::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    if (std::exchange(m_scrollOnShow, false))
        if (QListWidgetItem* it = currentItem())
            scrollToItem(it);
}

void ListBoxWidget::NotifyIfChanged(int before) {
    if (m_owner && SelectedRow() != before)
        m_owner->Notify(m_id, LBN_SELCHANGE, this);
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept(); // only the left button selects
        return;
    }
    const bool onItem = indexAt(event->position().toPoint()).isValid();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // A single-selection list never loses its selection to a Ctrl+click.
    event->setModifiers(modifiers & ~Qt::ControlModifier);
    QListWidget::mousePressEvent(event);
    event->setModifiers(modifiers);
    // A click on the row that is already selected is reported too.
    if (onItem && m_owner)
        m_owner->Notify(m_id, LBN_SELCHANGE, this);
}

void ListBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    const int before = SelectedRow();
    QListWidget::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        NotifyIfChanged(before);
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    const int before = SelectedRow();
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        event->accept(); // Ctrl+Space would clear the single selection
        return;
    }
    QListWidget::keyPressEvent(event);
    NotifyIfChanged(before);
}

bool ListBoxWidget::focusNextPrevChild(bool next) {
    return isEnabled() ? QListWidget::focusNextPrevChild(next) : true;
}

void ListBoxWidget::SetText(std::string_view text) {
    setWindowTitle(ToDisplay(text));
}

std::string ListBoxWidget::Text() const {
    return FromDisplay(windowTitle());
}

} // namespace yox::qt
