#include "ListBoxWidget.h"

#include "CodePage.h"
#include "ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <utility>

namespace yox::qt {

namespace {
bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Draws the current row's focus as the original list box does, a dotted rectangle, whatever
// the style makes of focus.
class FocusRectDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        pen.setStyle(Qt::DotLine);
        pen.setWidth(0);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};
} // namespace

ListBoxWidget::ListBoxWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner)
    : QListWidget(parent), Control(t.kind), m_owner((t.style & LBS_NOTIFY) ? owner : nullptr),
      m_id(t.id), m_sorted((t.style & LBS_SORT) != 0) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    // The focus comes by the keyboard or by the left button (mousePressEvent), never by the
    // other buttons, which the toolkit's click focus would take.
    setFocusPolicy(Qt::TabFocus);
    setTabKeyNavigation(false);
    setItemDelegate(new FocusRectDelegate(this));
    // Whatever moves the selection or the current row makes the next push look again; a push
    // that finds nothing moved costs nothing.
    const auto moved = [this] { ForgetPushes(); };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, moved);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, moved);
}

int ListBoxWidget::InsertSorted(std::string_view bytes) {
    const QString text = FromCodePage(bytes);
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
    ForgetPushes(); // rows have moved
    return row;
}

int ListBoxWidget::SelectedRow() const {
    // The selected row is the current one but for a moment: asking about it allocates nothing.
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current))
        return current.row();
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBoxWidget::SelectRow(int row) {
    // Selecting the row that is already selected changes nothing; pushes repeat it often.
    if (row != currentRow() || row != SelectedRow()) {
        m_selecting = true;
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        m_selecting = false;
    }
    // A hidden list has nothing on screen to scroll; it brings the row into view when shown.
    if (!isVisible()) {
        m_scrollOnShow = true;
        return;
    }
    if (QListWidgetItem* it = item(row))
        scrollToItem(it);
}

// Past the toolkit's list, which would tell assistive technology that the new current row has
// the focus also while the focus is elsewhere (a11y/List.h).
void ListBoxWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    m_accessibility.CurrentRowMoved(current.isValid() ? current.row() : -1);
}

void ListBoxWidget::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    m_accessibility.FocusCame();
}

void ListBoxWidget::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    if (std::exchange(m_scrollOnShow, false))
        if (QListWidgetItem* it = currentItem())
            scrollToItem(it);
}

// A selection made neither by the program nor by the mouse or keys comes from assistive
// technology acting for the user: reported like a click once it has settled (it may clear the
// selection first), and undone on a disabled list, which takes no input.
void ListBoxWidget::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    QListWidget::selectionChanged(selected, deselected);
    if (m_selecting || std::exchange(m_otherChangePending, true))
        return;
    const int before = deselected.isEmpty() ? -1 : deselected.indexes().value(0).row();
    QMetaObject::invokeMethod(
        this,
        [this, before] {
            m_otherChangePending = false;
            const int row = SelectedRow();
            if (!isEnabled()) {
                if (before >= 0 && row != before)
                    SelectRow(before);
            } else if (row >= 0) {
                ReportUserSelection();
            }
        },
        Qt::QueuedConnection);
}

void ListBoxWidget::ReportUserSelection() {
    if (m_owner)
        m_owner->Notify(m_id, LBN_SELCHANGE, this);
}

void ListBoxWidget::MoveTo(int row) {
    const QScopedValueRollback input(m_selecting, true);
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

// The mouse as the platform's list box takes it: only the left button acts; a press on a row
// selects it and the selection follows the pointer while the button is down (above or below
// the rows it runs to the first or the last); the selection is reported once, at the release,
// also where it is the row that was selected already. A press below the last row changes
// nothing, and its release reports nothing.
int ListBoxWidget::RowAtHeight(int y) const {
    if (count() == 0)
        return -1;
    if (y < 0)
        return 0;
    const QModelIndex at = indexAt(QPoint(0, y));
    return at.isValid() ? at.row() : count() - 1;
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    event->accept(); // never the dialog's: a right click here opens no window menu
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (!indexAt(at).isValid())
        return;
    m_tracking = true;
    Track(at.y());
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click selects as a press does; the first click reported it.
    event->accept();
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
}

void ListBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_tracking && (event->buttons() & Qt::LeftButton))
        Track(event->position().toPoint().y());
}

void ListBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !std::exchange(m_tracking, false))
        return;
    if (SelectedRow() >= 0)
        ReportUserSelection();
}

void ListBoxWidget::Track(int y) {
    const int row = RowAtHeight(y);
    if (row >= 0 && (row != currentRow() || row != SelectedRow()))
        MoveTo(row);
}

// A press that the window loses (it closed, another took the focus) ends with nothing said.
void ListBoxWidget::focusOutEvent(QFocusEvent* event) {
    m_tracking = false;
    QListWidget::focusOutEvent(event);
}

void ListBoxWidget::hideEvent(QHideEvent* event) {
    m_tracking = false;
    QListWidget::hideEvent(event);
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback input(m_selecting, true);
    const int key = event->key();
    if (IsNavigationKey(key)) {
        // As the platform's list box: Alt with a navigation key does nothing in the list;
        // with Shift or Ctrl or neither the key moves the one selection alike, Left and Right
        // as Up and Down in the single column; and the move is reported even where the
        // selection cannot go further (End on the last row), as a click on the current row is.
        event->accept();
        if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
            return;
        const int plain = key == Qt::Key_Left    ? Qt::Key_Up
                          : key == Qt::Key_Right ? Qt::Key_Down
                                                 : key;
        QKeyEvent move(event->type(), plain, Qt::NoModifier, QString(), event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        QListWidget::keyPressEvent(&move);
        ReportUserSelection();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // As the platform's list box: each character searches by itself, from the row after the
        // current one, however soon it follows the last; a row found is reported even where it
        // is the current one, and a character no row begins with does nothing.
        event->accept();
        const std::string letter = ToCodePage(typed);
        const int row = FindRow(count(), currentRow(), letter, [this](int i) {
            return std::string_view(m_rows[static_cast<size_t>(i)]);
        });
        if (row >= 0) {
            MoveTo(row);
            ReportUserSelection();
        }
        return;
    }
    const int before = SelectedRow();
    if (key == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        event->accept(); // Ctrl+Space would clear the single selection
        return;
    }
    QListWidget::keyPressEvent(event);
    if (SelectedRow() != before)
        ReportUserSelection();
}

bool ListBoxWidget::focusNextPrevChild(bool next) {
    return isEnabled() ? QListWidget::focusNextPrevChild(next) : true;
}

void ListBoxWidget::SetText(std::string_view text) {
    setWindowTitle(FromCodePage(text));
}

std::string ListBoxWidget::Text() const {
    return ToCodePage(windowTitle());
}

} // namespace yox::qt
