#include "Widgets.h"

#include "ControlPaint.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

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

QFont AfxDialogFont(const FontTemplate& font) {
    // The template's face is absent on Linux; these stand-ins fit every caption into its
    // control at the original base units (the layout tests measure it).
    static const char* const substitutes[] = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    QString family = QString::fromLatin1(font.face);
    const QStringList families = QFontDatabase::families();
    if (!families.contains(family)) {
        for (const char* candidate : substitutes) {
            if (families.contains(QString::fromLatin1(candidate))) {
                family = QString::fromLatin1(candidate);
                break;
            }
        }
    }
    QFont qfont(family);
    qfont.setPointSizeF(font.pointSize);
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}

QString AfxToDisplay(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string AfxFromDisplay(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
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
    update();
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
    const QString text = AfxToDisplay(m_text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i)
            shown += QLatin1Char('\n');
        shown += ResolvePrefixes(lines[i], m_noPrefix).text;
    }
    return shown;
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
        const size_t lf = rest.find('\n');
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
        rest.remove_prefix(lf + 1);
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
    if (m_source == &text && m_sourceStamp == text.Stamp() && m_sourceRow == SelectedRow() &&
        m_sourceRow == currentRow())
        return m_sourceRow;
    const int row = SelectString(-1, text);
    m_source = row == LB_ERR ? nullptr : &text;
    m_sourceStamp = text.Stamp();
    m_sourceRow = row;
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
