#include "ButtonWidget.h"

#include "CodePage.h"
#include "ControlPaint.h"

#include <QMouseEvent>
#include <QStyleOptionButton>

namespace yox::qt {

ButtonWidget::ButtonWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner)
    : QPushButton(parent), Control(t.kind), m_caption(FromCodePage(t.text ? t.text : "")),
      m_multiline((t.style & BS_MULTILINE) != 0) {
    setText(m_caption);
    // The layer handles mnemonics itself (bare letters as well as Alt); Qt's own would fire
    // twice.
    setShortcut(QKeySequence());
    // Qt would make any button the default one on its own; only the template says which is.
    setAutoDefault(false);
    setDefault((t.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // The focus comes by the keyboard or by the left button (mousePressEvent), never by the
    // other buttons, which the toolkit's click focus would take.
    setFocusPolicy(Qt::TabFocus);
    const int id = t.id;
    connect(this, &QPushButton::clicked, this,
            [this, owner, id] { owner->Notify(id, BN_CLICKED, this); });
}

void ButtonWidget::SetText(std::string_view text) {
    m_caption = FromCodePage(text);
    setText(m_caption);
    setShortcut(QKeySequence());
    update();
}

std::string ButtonWidget::Text() const {
    return ToCodePage(m_caption);
}

// A control that disables itself keeps the focus, as dialogs do: moving it on would put the
// next Enter or Space on a button the user never chose.
bool ButtonWidget::focusNextPrevChild(bool next) {
    return isEnabled() ? QPushButton::focusNextPrevChild(next) : true;
}

void ButtonWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(event);
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    PaintPushButton(this, option, m_caption, m_multiline);
}

} // namespace yox::qt
