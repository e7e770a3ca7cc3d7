#include "GroupBoxWidget.h"

#include "CodePage.h"
#include "ControlPaint.h"

namespace yox::qt {

GroupBoxWidget::GroupBoxWidget(const ControlTemplate& t, QWidget* parent)
    : QWidget(parent), Control(t.kind), m_caption(FromCodePage(t.text ? t.text : "")) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The caption is the template's; the window text is kept apart, as a title.
void GroupBoxWidget::SetText(std::string_view text) {
    setWindowTitle(FromCodePage(text));
}

std::string GroupBoxWidget::Text() const {
    return ToCodePage(windowTitle());
}

void GroupBoxWidget::paintEvent(QPaintEvent*) {
    PaintGroupBox(this, m_caption);
}

} // namespace yox::qt
