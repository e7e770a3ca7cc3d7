#include "DialogWidget.h"

#include "Accessible.h"
#include "CodePage.h"
#include "Dialog.h"
#include "DialogFont.h"
#include "Menu.h"
#include "TemplateBuilder.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>

namespace yox::qt {

// A dialog without an owner is the application's main window: a normal top-level window to the
// window manager (its own taskbar entry, minimize and maximize where the template asks), not a
// dialog, which managers such as mutter neither minimize nor maximize.
DialogWidget::DialogWidget(CDialog* owner, const DialogTemplate& t, QWidget* parent)
    : QWidget(parent, (parent ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_template(t), m_owner(owner), m_keyboard(owner, m_items),
      m_placement(this, t, [this](const DialogUnits& du) { Layout(du); }) {
    InstallAccessibility();
    setObjectName(QStringLiteral("dialog%1").arg(t.id));
    Qt::WindowFlags flags = windowFlags();
    if (t.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(FromCodePage(t.caption ? t.caption : ""));
    setFocusPolicy(Qt::NoFocus);
    m_items = BuildControls(t, this, this, FitToScreen(t, QSize(0, 0), screen()));
    for (const DialogItem& item : m_items)
        item.widget->installEventFilter(this);
    m_placement.LayOutFirst();
}

// Puts the controls where the template says, in these units; the font scales with them, so that
// every caption keeps its place. The placement sizes the window.
void DialogWidget::Layout(const DialogUnits& du) {
    setFont(DialogFont(m_template, du));
    for (const DialogItem& item : m_items)
        PlaceControl(item, du);
}

void DialogWidget::SetText(std::string_view text) {
    setWindowTitle(FromCodePage(text));
}

std::string DialogWidget::Text() const {
    return ToCodePage(windowTitle());
}

void DialogWidget::Notify(int id, UINT code, QWidget* control) {
    const HandlerChanges changes(this); // what the handler changed is told once, at its end
    m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code),
                         reinterpret_cast<LPARAM>(control));
}

void DialogWidget::paintEvent(QPaintEvent*) {
    m_owner->SendMessage(WM_PAINT);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The window manager's close (close box, Alt+F4) is the system command Close.
    event->ignore();
    m_owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool DialogWidget::HandleKey(QKeyEvent* event) {
    return m_keyboard.HandleKey(event->key(), event->modifiers(), focusWidget());
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event))
        QWidget::keyPressEvent(event);
}

void DialogWidget::mousePressEvent(QMouseEvent* event) {
    // A right click on the background opens the window's own system menu.
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        if (CMenu* menu = m_owner->GetSystemMenu(FALSE); menu && menu->GetSafeHmenu()) {
            menu->GetSafeHmenu()->popup(event->globalPosition().toPoint());
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

bool DialogWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_placement.Activated();
        break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        AnnounceBlocked(this, event->type() == QEvent::WindowBlocked);
        break;
    case QEvent::Move:
        m_placement.Moved();
        break;
    default:
        if (event->type() == x11::ManagerEvent::Type()) {
            m_placement.Heard(static_cast<x11::ManagerEvent*>(event)->What());
            return true;
        }
        break;
    }
    return QWidget::event(event);
}

void DialogWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        m_placement.StateChanged();
    QWidget::changeEvent(event);
}

void DialogWidget::showEvent(QShowEvent* event) {
    m_placement.Shown();
    QWidget::showEvent(event);
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
    m_placement.Resized();
    QWidget::resizeEvent(event);
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return HandleKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Alt+letter for the dialog's mnemonics.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace yox::qt
