#include "DialogWidget.h"

#include "Accessible.h"
#include "CodePage.h"
#include "Dialog.h"
#include "DialogFont.h"
#include "Menu.h"
#include "TemplateBuilder.h"
#include "WindowHints.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <utility>

namespace yox::qt {

namespace {
CRect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The frame's margins reach the toolkit in whole pixels of its own, rounded from the screen's:
// above a ratio of 1, each side may be up to one of them wider than they say. What to add to a
// window's size with its frame `frame` to be sure of the whole.
QSize FrameRounding(QSize frame, const QScreen* screen) {
    return screen && screen->devicePixelRatio() > 1.0 && frame != QSize(0, 0) ? QSize(2, 2)
                                                                              : QSize(0, 0);
}

} // namespace

DialogUnits FitToScreen(const DialogTemplate& t, QSize frame, const QScreen* screen) {
    if (!screen)
        return ScreenDialogUnits();
    frame += FrameRounding(frame, screen);
    return FitUnits(t, ScreenDialogUnits(), frame.width(), frame.height(),
                    ToRect(screen->availableGeometry()));
}

// A dialog without an owner is the application's main window: a normal top-level window to the
// window manager (its own taskbar entry, minimize and maximize where the template asks), not a
// dialog, which managers such as mutter neither minimize nor maximize.
DialogWidget::DialogWidget(CDialog* owner, const DialogTemplate& t, QWidget* parent)
    : QWidget(parent, (parent ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_template(t), m_owner(owner), m_keyboard(owner, m_items) {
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
    m_fixedSize = !(t.style & WS_THICKFRAME);
    m_sizeCheck.setSingleShot(true);
    m_sizeCheck.setInterval(200);
    connect(&m_sizeCheck, &QTimer::timeout, this, [this] { CheckSize(); });

    WatchScreen(screen());
    const DialogUnits du = FitToScreen(t, QSize(0, 0), screen());
    m_items = BuildControls(t, this, this, du);
    for (const DialogItem& item : m_items)
        item.widget->installEventFilter(this);
    Layout(du);
}

// Puts the window and its controls where the template says, in these units; the font scales
// with them, so that every caption keeps its place.
void DialogWidget::Layout(const DialogUnits& du) {
    setFont(DialogFont(m_template, du));
    const QSize client(du.ToPixelsX(m_template.cx), du.ToPixelsY(m_template.cy));
    m_clientSize = client;
    if (m_fixedSize) {
        // No sizing border: the normal size is fixed. A maximize box still lets the window
        // manager grow the window, which it refuses when the largest size is the smallest.
        setMinimumSize(client);
        setMaximumSize((m_template.style & WS_MAXIMIZEBOX) ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                                                           : client);
    }
    resize(client);
    for (const DialogItem& item : m_items)
        PlaceControl(item, du);
}

// Once the window manager's frame has come: if the whole window does not fit the work area,
// lays it out again in units that let it. True when it did.
bool DialogWidget::FitFrame() {
    const QSize frame = QSize(0, 0).grownBy(FrameOf(this).margins);
    const DialogUnits du = FitToScreen(m_template, frame, screen());
    if (du.ToPixelsX(m_template.cx) == m_clientSize.width() &&
        du.ToPixelsY(m_template.cy) == m_clientSize.height())
        return false;
    Layout(du);
    return true;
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

// Centre over the owner, or on the screen's work area when there is none; a window larger than
// the work area goes to its left and top edges. Done again once the window manager has put its
// frame around the window, since only then is the frame's size known.
void DialogWidget::Centre() {
    QRect area;
    if (m_centreOver)
        area = FrameOf(m_centreOver).Outer();
    else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (!area.isValid())
        return;
    QMargins margins = FrameOf(this).margins;
    if (!isVisible() && m_centreOver) { // before the first show: assume the owner's frame
        margins = FrameOf(m_centreOver).margins;
        // less the sizing handle that a manager may draw at the owner's bottom: a window
        // without a sizing border has a bottom edge as wide as its sides
        if (m_fixedSize)
            margins.setBottom(margins.left());
    }
    const QSize frame = size().grownBy(margins);
    const QSize whole = frame + FrameRounding(frame - size(), screen());
    const CPoint at = CentredPosition(whole.width(), whole.height(), ToRect(area), !m_centreOver);
    MoveFrameTo(this, QPoint(at.x, at.y));
    m_centredAt = QPoint(at.x, at.y);
    m_centredMargins = margins;
}

void DialogWidget::WatchScreen(QScreen* s) {
    for (QMetaObject::Connection& watch : m_screenWatch)
        disconnect(watch);
    if (!s)
        return;
    m_screenWatch[0] = connect(s, &QScreen::availableGeometryChanged, this, [this] { Refit(); });
    m_screenWatch[1] = connect(s, &QScreen::geometryChanged, this, [this] { Refit(); });
}

// The work area or the screen has changed while the window is shown (a panel came or went, the
// screen was resized, the window went to another screen): the window fits it again, smaller or
// back to its normal size, and is kept inside it. A maximized or minimized window is the window
// manager's: it fits once it is back in its normal state.
bool DialogWidget::Refit() {
    if (!isVisible())
        return false;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        m_refitOnRestore = true;
        return false;
    }
    m_refitOnRestore = false;
    const bool laidOut = FitFrame();
    if (laidOut) // again once the window manager has taken the new size
        QMetaObject::invokeMethod(
            this, [this] { KeepInside(); }, Qt::QueuedConnection);
    return KeepInside() || laidOut;
}

// Fitted again a little later, for as long as that changes the window (up to `tries` times): a
// window manager restoring a maximized window may tell the new geometry and its frame in steps,
// and the toolkit learns the frame's size only at the window's next configuration.
void DialogWidget::RefitWhenSettled(int tries) {
    QTimer::singleShot(200, this, [this, tries] {
        if (Refit() && tries > 1)
            RefitWhenSettled(tries - 1);
    });
}

bool DialogWidget::KeepInside() {
    const QScreen* s = screen();
    if (!s)
        return false;
    const WindowFrame now = FrameOf(this);
    const QSize margins = QSize(0, 0).grownBy(now.margins);
    const QRect frame(now.Outer().topLeft(), size() + margins);
    const CPoint at =
        KeptInside(ToRect(QRect(frame.topLeft(), frame.size() + FrameRounding(margins, s))),
                   ToRect(s->availableGeometry()));
    if (at.x == frame.x() && at.y == frame.y())
        return false;
    MoveFrameTo(this, QPoint(at.x, at.y));
    return true;
}

// The frame's functions as the window manager reads them at each mapping.
void DialogWidget::SetFrameFunctions() {
    const Qt::WindowFlags flags = windowFlags();
    yox::qt::SetFrameFunctions(this, (flags & Qt::WindowMinimizeButtonHint) != 0,
                               (flags & Qt::WindowMaximizeButtonHint) != 0, !m_fixedSize,
                               !m_fixedSize || m_maximizeNeedsResizing);
}

bool DialogWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_fixedSize &&
        (windowFlags() & Qt::WindowMaximizeButtonHint) && std::exchange(m_checkMaximize, false) &&
        FrameRefusesMaximize(this)) {
        // This window manager offers Maximize only with resizing: give it that, now and at
        // every later mapping (a restore from the minimized state maps the window again), and
        // the normal size is kept by resizeEvent.
        m_maximizeNeedsResizing = true;
        SetFrameFunctions();
    }
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        AnnounceBlocked(this, event->type() == QEvent::WindowBlocked);
    // Centred with the frame once it has come: at the first activation, by which most window
    // managers have put it around the window.
    if (event->type() == QEvent::WindowActivate && std::exchange(m_centrePending, false))
        CentreInFrame();
    if (event->type() == QEvent::Move || event->type() == FrameExtentsChange()) {
        KeepCentred();
        // The size the window manager answered with, which the toolkit may not have been told.
        if (m_fixedSize && FrameOf(this).client.size() != m_clientSize)
            m_sizeCheck.start();
    }
    if (event->type() == FrameExtentsChange())
        return true;
    return QWidget::event(event);
}

// The window manager may frame the window only after its first activation, set the frame's
// extents and its place in separate steps, or draw a sizing handle once the window asks for
// resizing: a window of its normal size, still where it was centred, whose frame has come or
// changed since is centred again with it.
void DialogWidget::KeepCentred() {
    if (!isVisible() || size() != m_clientSize ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const WindowFrame now = FrameOf(this);
    if (now.Outer().topLeft() == m_centredAt && now.margins != m_centredMargins &&
        !ManagerHasMaximized(this))
        CentreInFrame();
}

// Fits and centres the whole window once a frame has come.
void DialogWidget::CentreInFrame() {
    if (FrameOf(this).margins.isNull())
        return;
    if (FitFrame()) // centred again once the window manager has taken the new size
        QMetaObject::invokeMethod(
            this, [this] { Centre(); }, Qt::QueuedConnection);
    Centre();
}

void DialogWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && m_sizeCheck.isActive())
        m_sizeCheck.start();
    if (event->type() == QEvent::WindowStateChange && m_fixedSize &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        !(windowFlags() & Qt::WindowMaximizeButtonHint)) {
        // Maximized by the layer although the window has no maximize box: fixed again. A
        // window with one is restored by its window manager to where it was; a resize here
        // would also move it to where the maximized window stood.
        setFixedSize(m_clientSize);
    }
    if (event->type() == QEvent::WindowStateChange && m_refitOnRestore &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        // Back in its normal state after the work area changed. A minimized window comes back
        // where it was; from maximized, some managers say so before they put the normal
        // geometry and frame back, and a window fitted to the maximized ones would stay so:
        // fitted once they have.
        if (static_cast<QWindowStateChangeEvent*>(event)->oldState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen))
            RefitWhenSettled(4);
        else
            QMetaObject::invokeMethod(
                this, [this] { Refit(); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

void DialogWidget::showEvent(QShowEvent* event) {
    // The window exists now and is not yet mapped: the window manager reads these at mapping.
    SetFrameFunctions();
    WatchFrameExtents();
    if (QWindow* window = windowHandle(); window && !std::exchange(m_watchingWindow, true))
        connect(window, &QWindow::screenChanged, this, [this](QScreen* s) {
            WatchScreen(s);
            Refit();
        });
    QWidget::showEvent(event);
}

void DialogWidget::resizeEvent(QResizeEvent* event) {
    // A window manager that lets a user drag the size anyway gets the normal size back. Looked
    // at once the size and the state have kept still a while: a manager may grow a window it
    // maximizes before it says so, and say that it restored it before it gives the size back.
    // A Wayland compositor gives each size itself: one that tiles the window is not told as a
    // state by the toolkit, and a size asked back would be tiled again, for ever.
    if (m_fixedSize && size() != m_clientSize &&
        QGuiApplication::platformName() != QLatin1String("wayland"))
        m_sizeCheck.start();
    QWidget::resizeEvent(event);
}

void DialogWidget::CheckSize() {
    // A busy program may get here before it has heard that the window manager maximized or
    // restored the window, so the server is asked too: a resize then would move the window to
    // where the maximized one stood, or undo the maximize.
    if (FrameOf(this).client.size() == m_clientSize ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) ||
        ManagerHasMaximized(this))
        return;
    if (size() != m_clientSize)
        resize(m_clientSize);
    else // the manager kept the size the window had before it was fitted
        RequestSizeAgain(this);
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
