#include "StaticWidget.h"

#include "Display.h"
#include "Mnemonic.h"

#include <QPainter>
#include <QTextLayout>

namespace yox::qt {

namespace {
// One line with its "&" prefixes resolved, and where the underlines go.
struct ShownLine {
    QString text;
    QList<QTextLayout::FormatRange> underlines;
};

ShownLine Resolve(std::string_view line, bool noPrefix) {
    ShownLine out;
    if (noPrefix) {
        out.text = ToDisplay(line);
        return out;
    }
    const PrefixedText resolved = ResolvePrefixes(line);
    out.text = ToDisplay(resolved.text);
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
    : QFrame(parent), m_text(t.text ? t.text : ""), m_noPrefix((t.style & SS_NOPREFIX) != 0) {
    if (t.style & SS_SUNKEN)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StaticWidget::SetText(std::string_view text) {
    if (text == m_text)
        return; // same text: spare the repaint
    m_text = text;
    update();
}

void StaticWidget::SetIconPixmap(const QPixmap& pixmap) {
    m_icon = pixmap;
    update();
}

QString StaticWidget::DisplayedText() const {
    QString shown;
    std::string_view rest = m_text;
    for (bool first = true;; first = false) {
        const size_t lf = rest.find('\n');
        if (!first)
            shown += QLatin1Char('\n');
        shown += Resolve(rest.substr(0, lf), m_noPrefix).text;
        if (lf == std::string_view::npos)
            break;
        rest.remove_prefix(lf + 1);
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
        rest.remove_prefix(lf + 1);
    }
}

} // namespace yox::qt
