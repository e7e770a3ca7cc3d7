/*
 * Paints push buttons and group boxes with captions the layer places itself: the style draws a
 * button's frame and then its text, while a group box is drawn wholly by hand.
 */
#include "ControlPaint.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

namespace yox::qt {

void PaintPushButton(QWidget* button, const QStyleOptionButton& option, const QString& caption,
                     bool multiline) {
    QStylePainter painter(button);
    QStyleOptionButton frame = option;
    // Left in, the text would be drawn by the style as well, under the caption.
    frame.text.clear();
    painter.drawControl(QStyle::CE_PushButton, frame);
    QStyle* style = button->style();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &frame, button);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (multiline ? Qt::TextWordWrap : 0);
    style->drawItemText(&painter, contents, flags, button->palette(), button->isEnabled(), caption,
                        QPalette::ButtonText);
}

void PaintGroupBox(QWidget* box, const QString& caption) {
    QPainter painter(box);
    const QFontMetrics metrics(box->font());
    const int top = metrics.height() / 2;
    // An etched frame: a dark line with a light one beside it.
    const QRect frame(0, top, box->width() - 2, box->height() - top - 2);
    painter.setPen(box->palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(box->palette().color(QPalette::Light));
    // A one-pixel outline reaches one pixel past its size and the shift adds another, hence the 2
    // taken off above: in a box 100 wide this line ends at x = 99.
    painter.drawRect(frame.translated(1, 1));
    if (caption.isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    const QRect title(indent, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    // Clears the frame's top edge behind the caption, so it comes after both outlines and before
    // the text.
    painter.fillRect(title, box->palette().color(QPalette::Window));
    painter.setPen(box->palette().color(box->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
    painter.drawText(title.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
}

} // namespace yox::qt
