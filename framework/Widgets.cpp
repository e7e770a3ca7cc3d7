#include "Widgets.h"

#include "ControlPaint.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

WidgetGuard::~WidgetGuard() {
    if (m_wnd) {
        m_wnd->m_widget = nullptr;
        m_wnd->m_guard = nullptr;
    }
}

// Rounds half away from zero, like the original platform's unit conversion.
static int MulDivRound(int value, double factor) {
    const double r = value * factor;
    return static_cast<int>(r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5));
}

int DialogUnits::ToPixelsX(int du) const {
    return MulDivRound(du, 6.0 * scale / 4.0);
}
int DialogUnits::ToPixelsY(int du) const {
    return MulDivRound(du, 13.0 * scale / 8.0);
}

DialogUnits AfxDialogUnits() {
    DialogUnits units;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        units.scale = screen->logicalDotsPerInchX() / 96.0;
    return units;
}

// The Western Windows code page where it differs from Latin-1: bytes 0x80 to 0x9F. Its five
// undefined bytes stay the control characters of the same number, as that platform maps them.
static const char16_t kWestern80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString AfxToDisplay(std::string_view text) {
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return (static_cast<unsigned char>(c) & 0xE0) == 0x80; }))
        return out;
    for (QChar& c : out)
        if ((c.unicode() & 0xFFE0) == 0x80)
            c = QChar(kWestern80[c.unicode() - 0x80]);
    return out;
}

std::string AfxFromDisplay(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u > 0xFF) {
            const char16_t* hit = std::find(std::begin(kWestern80), std::end(kWestern80), u);
            u = hit == std::end(kWestern80) ? u'?'
                                            : static_cast<char16_t>(0x80 + (hit - kWestern80));
        }
        out += static_cast<char>(u);
    }
    return out;
}

// Where the line that starts `rest` ends, and where the next one begins: at a LF, at a CR
// followed by LF, or at a lone CR, as the original static control breaks lines.
static size_t LineBreak(std::string_view rest, size_t* next) {
    const size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos)
        *next = end;
    else
        *next =
            end + ((rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1);
    return end;
}

// ---- push button ----------------------------------------------------------------------------

ButtonWidget::ButtonWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner)
    : QPushButton(parent), m_caption(AfxToDisplay(t.text ? t.text : "")),
      m_multiline((t.style & BS_MULTILINE) != 0) {
    setText(m_caption);
    // The layer handles mnemonics itself (bare letters as well as Alt); Qt's own would fire
    // twice.
    setShortcut(QKeySequence());
    // Qt would make any button the default one on its own; only the template says which is.
    setAutoDefault(false);
    setDefault((t.style & 0xF) == BS_DEFPUSHBUTTON);
    setFocusPolicy(Qt::StrongFocus);
    const int id = t.id;
    connect(this, &QPushButton::clicked, this,
            [this, owner, id] { owner->Notify(id, BN_CLICKED, this); });
}

// A control that disables itself keeps the focus, as dialogs do: moving it on would put the
// next Enter or Space on a button the user never chose.
bool ButtonWidget::focusNextPrevChild(bool next) {
    return isEnabled() ? QPushButton::focusNextPrevChild(next) : true;
}

bool ListBoxWidget::focusNextPrevChild(bool next) {
    return isEnabled() ? QListWidget::focusNextPrevChild(next) : true;
}

void AfxPaintPushButton(QWidget* button, const QStyleOptionButton& option, const QString& caption,
                        bool multiline) {
    QStylePainter painter(button);
    QStyleOptionButton frame = option;
    frame.text.clear();
    painter.drawControl(QStyle::CE_PushButton, frame);
    QStyle* style = button->style();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &frame, button);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (multiline ? Qt::TextWordWrap : 0);
    style->drawItemText(&painter, contents, flags, button->palette(), button->isEnabled(), caption,
                        QPalette::ButtonText);
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    AfxPaintPushButton(this, option, m_caption, m_multiline);
}

// ---- static text ----------------------------------------------------------------------------

StaticWidget::StaticWidget(const ControlTemplate& t, QWidget* parent)
    : QFrame(parent), m_text(t.text ? t.text : ""), m_noPrefix((t.style & SS_NOPREFIX) != 0) {
    if (t.style & SS_SUNKEN)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StaticWidget::SetText(std::string_view text) {
    m_source = nullptr;
    if (text == m_text)
        return; // same text: spare the repaint
    m_text = text;
    ++m_changes;
    update();
}

void StaticWidget::AnnounceChange() {
    if (m_announced == m_changes || !QAccessible::isActive())
        return;
    m_announced = m_changes;
    QString now = DisplayedText();
    if (now == m_announcedText)
        return;
    QAccessibleTextUpdateEvent text(this, 0, m_announcedText, now);
    QAccessible::updateAccessibility(&text);
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    m_announcedText = std::move(now);
}

void StaticWidget::SetTextFrom(const CString& text) {
    if (m_source == &text && m_sourceStamp == text.Stamp())
        return;
    SetText(std::string_view(text));
    m_source = &text;
    m_sourceStamp = text.Stamp();
}

void StaticWidget::SetIconPixmap(const QPixmap& pixmap) {
    m_icon = pixmap;
    update();
}

namespace {
// The text of one line with "&" prefixes resolved, and where the underlines go.
struct MnemonicLine {
    QString text;
    QList<QTextLayout::FormatRange> underlines;
};

MnemonicLine ResolvePrefixes(const QString& line, bool noPrefix) {
    MnemonicLine out;
    if (noPrefix) {
        out.text = line;
        return out;
    }
    out.text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('&')) {
            out.text += line[i];
            continue;
        }
        if (++i >= line.size())
            break; // a trailing prefix shows nothing
        if (line[i] != QLatin1Char('&')) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(out.text.size());
            range.length = 1;
            range.format.setFontUnderline(true);
            out.underlines.append(range);
        }
        out.text += line[i];
    }
    return out;
}
} // namespace

QString StaticWidget::DisplayedText() const {
    QString shown;
    std::string_view rest = m_text;
    for (;;) {
        size_t next = 0;
        const size_t end = LineBreak(rest, &next);
        shown += ResolvePrefixes(AfxToDisplay(rest.substr(0, end)), m_noPrefix).text;
        if (end == std::string_view::npos)
            return shown;
        shown += AfxToDisplay(rest.substr(end, next - end)); // the line end as held
        rest.remove_prefix(next);
    }
}

void StaticWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    if (!m_icon.isNull()) {
        painter.drawPixmap(area.topLeft(), m_icon);
        return;
    }
    painter.setClipRect(area);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics metrics(font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = area.top();
    // Lay out line by line and stop at the bottom edge: what is cut off costs nothing.
    std::string_view rest = m_text;
    while (y < area.bottom()) {
        size_t next = 0;
        const size_t lf = LineBreak(rest, &next);
        const std::string_view piece = rest.substr(0, lf);
        const MnemonicLine line = ResolvePrefixes(AfxToDisplay(piece), m_noPrefix);
        QTextLayout layout(line.text, font());
        layout.setTextOption(option);
        layout.setFormats(line.underlines);
        layout.beginLayout();
        qreal lineTop = y;
        for (;;) {
            QTextLine textLine = layout.createLine();
            if (!textLine.isValid())
                break;
            textLine.setLineWidth(area.width());
            textLine.setPosition(QPointF(0, lineTop - y));
            lineTop += metrics.height();
            if (lineTop > area.bottom() + metrics.height())
                break;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(area.left(), y));
        y = std::max(lineTop, y + metrics.height());
        if (lf == std::string_view::npos)
            break;
        rest.remove_prefix(next);
    }
}

// ---- group box ------------------------------------------------------------------------------

GroupBoxWidget::GroupBoxWidget(const ControlTemplate& t, QWidget* parent)
    : QWidget(parent), m_caption(AfxToDisplay(t.text ? t.text : "")) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AfxPaintGroupBox(QWidget* box, const QString& caption) {
    QPainter painter(box);
    const QFontMetrics metrics(box->font());
    const int top = metrics.height() / 2;
    // An etched frame: a dark line with a light one beside it.
    const QRect frame(0, top, box->width() - 2, box->height() - top - 2);
    painter.setPen(box->palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(box->palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    if (caption.isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    const QRect title(indent, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(title, box->palette().color(QPalette::Window));
    painter.setPen(box->palette().color(box->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
    painter.drawText(title.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
    AfxPaintGroupBox(this, m_caption);
}

// ---- list box -------------------------------------------------------------------------------

namespace {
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
    : QListWidget(parent), m_owner((t.style & LBS_NOTIFY) ? owner : nullptr), m_id(t.id),
      m_sorted((t.style & LBS_SORT) != 0) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setItemDelegate(new FocusRectDelegate(this));
    // Whatever moves the selection or the current row makes the next push look again; a push
    // that finds nothing moved costs nothing.
    const auto moved = [this] { m_source = nullptr; };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, moved);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, moved);
}

int ListBoxWidget::InsertSorted(const QString& text) {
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
    m_source = nullptr; // rows have moved
    return row;
}

// LB_SELECTSTRING: the first row after nStartAfter (from the top for -1), wrapping, whose
// text begins with the given text without regard to case; the selection stays when none does.
int ListBoxWidget::SelectString(int nStartAfter, std::string_view text) {
    const int n = count();
    const QString prefix = AfxToDisplay(text);
    const int first = (nStartAfter < 0 || nStartAfter >= n) ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int row = (first + k) % n;
        if (item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            SelectRow(row);
            return row;
        }
    }
    return LB_ERR;
}

int ListBoxWidget::SelectByPrefix(const CString& text) {
    if (m_source == &text && m_sourceStamp == text.Stamp())
        return m_sourceRow;
    const int row = SelectString(-1, text);
    m_source = row == LB_ERR ? nullptr : &text;
    m_sourceStamp = text.Stamp();
    m_sourceRow = row;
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
            } else if (row >= 0 && m_owner) {
                m_owner->Notify(m_id, LBN_SELCHANGE, this);
            }
        },
        Qt::QueuedConnection);
}

void ListBoxWidget::NotifyIfChanged(int before) {
    if (m_owner && SelectedRow() != before)
        m_owner->Notify(m_id, LBN_SELCHANGE, this);
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    const QScopedValueRollback input(m_selecting, true);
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
    const QScopedValueRollback input(m_selecting, true);
    const int before = SelectedRow();
    QListWidget::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        NotifyIfChanged(before);
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback input(m_selecting, true);
    const int before = SelectedRow();
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        event->accept(); // Ctrl+Space would clear the single selection
        return;
    }
    const int key = event->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A single-column list box moves its selection with Left and Right as with Up and Down.
        QKeyEvent vertical(event->type(), key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<ushort>(event->count()));
        QListWidget::keyPressEvent(&vertical);
        event->setAccepted(vertical.isAccepted());
    } else {
        QListWidget::keyPressEvent(event);
    }
    NotifyIfChanged(before);
}
