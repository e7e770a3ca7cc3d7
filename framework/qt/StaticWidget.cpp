#include "StaticWidget.h"

#include "CodePage.h"
#include "Mnemonic.h"

#include <QAccessible>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace yox::qt {

namespace {
// Where the line that starts `rest` ends, and where the next one begins: at a LF, at a CR
// followed by LF, or at a lone CR, as the original static control breaks lines.
size_t LineBreak(std::string_view rest, size_t* next) {
    const size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos)
        *next = end;
    else
        *next =
            end + ((rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ? 2 : 1);
    return end;
}

// One line with its "&" prefixes resolved, and where the underlines go.
struct ShownLine {
    QString text;
    QList<QTextLayout::FormatRange> underlines;
};

ShownLine Resolve(std::string_view line, bool noPrefix) {
    ShownLine out;
    if (noPrefix) {
        out.text = FromCodePage(line);
        return out;
    }
    const PrefixedText resolved = ResolvePrefixes(line);
    out.text = FromCodePage(resolved.text);
    for (const size_t at : resolved.underlined) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(at);
        range.length = 1;
        range.format.setFontUnderline(true);
        out.underlines.append(range);
    }
    return out;
}
} // namespace

StaticWidget::StaticWidget(const ControlTemplate& t, QWidget* parent)
    : QFrame(parent), Control(t.kind), m_text(t.text ? t.text : ""),
      m_noPrefix((t.style & SS_NOPREFIX) != 0) {
    if (t.style & SS_SUNKEN)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StaticWidget::SetText(std::string_view text) {
    if (text == m_text)
        return; // same text: spare the repaint
    m_text = text;
    ++m_changes;
    ForgetPushes();
    update();
}

// In place: the log pane grows a line at a time up to tens of kilobytes, and copying it whole
// for each line would cost the square of its length.
void StaticWidget::AppendText(std::string_view tail) {
    if (tail.empty())
        return;
    m_text.append(tail);
    ++m_changes;
    ForgetPushes();
    // Once until painted: the pane may grow a line at a time tens of thousands of times within
    // one handler, and each update() would mark the same whole widget dirty again.
    if (!m_repaintAsked) {
        m_repaintAsked = true;
        update();
    }
}

bool StaticWidget::AnnounceChange() {
    if (m_announced == m_changes || !QAccessible::isActive())
        return false;
    m_announced = m_changes;
    QString now = DisplayedText();
    if (now == m_announcedText)
        return false;
    QAccessibleTextUpdateEvent text(this, 0, m_announcedText, now);
    QAccessible::updateAccessibility(&text);
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    m_announcedText = std::move(now);
    return true;
}

void StaticWidget::SetIconPixmap(const QPixmap& pixmap) {
    m_icon = pixmap;
    update();
}

QString StaticWidget::DisplayedText() const {
    QString shown;
    std::string_view rest = m_text;
    for (;;) {
        size_t next = 0;
        const size_t end = LineBreak(rest, &next);
        shown += Resolve(rest.substr(0, end), m_noPrefix).text;
        if (end == std::string_view::npos)
            return shown;
        shown += FromCodePage(rest.substr(end, next - end)); // the line end as held
        rest.remove_prefix(next);
    }
}

void StaticWidget::paintEvent(QPaintEvent* event) {
    m_repaintAsked = false;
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
        const ShownLine line = Resolve(rest.substr(0, lf), m_noPrefix);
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

} // namespace yox::qt
