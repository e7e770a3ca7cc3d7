#include "GroupBoxWidget.h"

#include "Display.h"

#include <QPainter>

namespace yox::qt {

GroupBoxWidget::GroupBoxWidget(const ControlTemplate& t, QWidget* parent)
    : QWidget(parent), m_caption(ToDisplay(t.text ? t.text : "")) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The caption is the template's; the window text is kept apart, as a title.
void GroupBoxWidget::SetText(std::string_view text) {
    setWindowTitle(ToDisplay(text));
}

std::string GroupBoxWidget::Text() const {
    return FromDisplay(windowTitle());
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    // An etched frame: a dark line with a light one beside it.
    const QRect frame(0, top, width() - 2, height() - top - 2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    if (m_caption.isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    const QRect title(indent, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    painter.fillRect(title, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(title.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
}

} // namespace yox::qt
