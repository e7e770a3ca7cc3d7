#include "Placement.h"

#include "DialogFont.h"
#include "x11/Frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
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

constexpr Qt::WindowStates kAway = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

// Two rects of the toolkit's pixels, one rounded from the server's by the placement, the other by
// the toolkit: the same within a pixel.
bool Near(const QRect& a, const QRect& b) {
    const auto near = [](int u, int v) { return std::abs(u - v) <= 1; };
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) &&
           near(a.height(), b.height());
}

bool OnWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}
bool OnX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
} // namespace

DialogUnits FitToScreen(const DialogTemplate& t, QSize frame, const QScreen* screen) {
    if (!screen)
        return ScreenDialogUnits();
    frame += FrameRounding(frame, screen);
    return FitUnits(t, ScreenDialogUnits(), frame.width(), frame.height(),
                    ToRect(screen->availableGeometry()));
}

WindowPlacement::WindowPlacement(QWidget* window, const DialogTemplate& t,
                                 std::function<void(const DialogUnits&)> layOut)
    : m_window(window), m_template(t), m_layOut(std::move(layOut)),
      m_frameFunctions((t.style & WS_MINIMIZEBOX) != 0, (t.style & WS_MAXIMIZEBOX) != 0,
                       !FixedSize()) {
    WatchScreen(window->screen());
}

void WindowPlacement::LayOutFirst() {
    LayOut(FitToScreen(m_template, QSize(0, 0), m_window->screen()));
}

bool WindowPlacement::Normal() const {
    return !(m_window->windowState() & kAway);
}

// The font and controls in these units, and the window sized to them.
void WindowPlacement::LayOut(const DialogUnits& du) {
    m_layOut(du);
    const QSize client(du.ToPixelsX(m_template.cx), du.ToPixelsY(m_template.cy));
    m_clientSize = client;
    if (FixedSize()) {
        // No sizing border: the normal size is fixed. A maximize box still lets the window
        // manager grow the window, which it refuses when the largest size is the smallest.
        m_window->setMinimumSize(client);
        m_window->setMaximumSize(
            (m_template.style & WS_MAXIMIZEBOX) ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : client);
    }
    m_window->resize(client);
}

// Once the window manager's frame has come: if the whole window does not fit the work area,
// lays it out again in units that let it. True when it did.
bool WindowPlacement::FitFrame() {
    const QSize frame = QSize(0, 0).grownBy(x11::FrameOf(m_window).margins);
    const DialogUnits du = FitToScreen(m_template, frame, m_window->screen());
    if (du.ToPixelsX(m_template.cx) == m_clientSize.width() &&
        du.ToPixelsY(m_template.cy) == m_clientSize.height())
        return false;
    LayOut(du);
    return true;
}

void WindowPlacement::CentreOver(QWidget* owner) {
    m_centreOver = owner;
    m_centrePending = true;
    Centre();
}

// Centre over the owner, or on the screen's work area when there is none; a window larger than
// the work area goes to its left and top edges.
void WindowPlacement::Centre() {
    QRect area;
    if (m_centreOver)
        area = x11::FrameOf(m_centreOver).Outer();
    else if (QScreen* s =
                 m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (!area.isValid())
        return;
    QMargins margins = x11::FrameOf(m_window).margins;
    if (!m_window->isVisible() && m_centreOver) { // before the first show: assume the owner's
        margins = x11::FrameOf(m_centreOver).margins;
        // less the sizing handle that a manager may draw at the owner's bottom: a window
        // without a sizing border has a bottom edge as wide as its sides
        if (FixedSize())
            margins.setBottom(margins.left());
    }
    const QSize frame = m_window->size().grownBy(margins);
    const QSize whole = frame + FrameRounding(frame - m_window->size(), m_window->screen());
    const CPoint at = CentredPosition(whole.width(), whole.height(), ToRect(area), !m_centreOver);
    x11::MoveFrameTo(m_window, QPoint(at.x, at.y));
    m_centredAt = QPoint(at.x, at.y);
    m_centredMargins = margins;
}

// Fits and centres the whole window once a frame has come.
void WindowPlacement::CentreInFrame() {
    if (x11::FrameOf(m_window).margins.isNull())
        return;
    if (FitFrame())
        m_afterSize = AfterSize::kCentre;
    Centre();
    SizeArrived();
}

// The window manager may frame the window only after its first activation, set the frame's
// extents and its place in separate steps, or draw a sizing handle once the window asks for
// resizing: a window of its normal size, still where it was centred, whose frame has come or
// changed since is centred again with it.
void WindowPlacement::KeepCentred() {
    if (!m_window->isVisible() || m_window->size() != m_clientSize || !Normal())
        return;
    const x11::WindowFrame now = x11::FrameOf(m_window);
    if (now.Outer().topLeft() == m_centredAt && now.margins != m_centredMargins &&
        !x11::ManagerHasMaximized(m_window))
        CentreInFrame();
}

// The window fits the work area as it is now, and is kept inside it.
void WindowPlacement::FitAndKeepInside() {
    if (FitFrame() && m_afterSize == AfterSize::kNothing)
        m_afterSize = AfterSize::kKeepInside;
    KeepInside();
    SizeArrived();
}

void WindowPlacement::KeepInside() {
    const QScreen* s = m_window->screen();
    if (!s)
        return;
    const x11::WindowFrame now = x11::FrameOf(m_window);
    const QSize margins = QSize(0, 0).grownBy(now.margins);
    const QRect frame(now.Outer().topLeft(), m_window->size() + margins);
    const CPoint at =
        KeptInside(ToRect(QRect(frame.topLeft(), frame.size() + FrameRounding(margins, s))),
                   ToRect(s->availableGeometry()));
    if (at.x != frame.x() || at.y != frame.y())
        x11::MoveFrameTo(m_window, QPoint(at.x, at.y));
}

// A layout's new size has come from the window manager: what waited for it is done.
void WindowPlacement::SizeArrived() {
    if (m_afterSize == AfterSize::kNothing || x11::FrameOf(m_window).client.size() != m_clientSize)
        return;
    if (std::exchange(m_afterSize, AfterSize::kNothing) == AfterSize::kCentre)
        Centre();
    else
        KeepInside();
}

// A window manager that gives a window without a sizing border another size (a user's drag
// where the manager allows resizing for Maximize's sake, another client's request) gets the
// normal size back, unless it holds the window maximized or full screen: the server is asked,
// as the toolkit may not yet have heard. A Wayland compositor gives each size itself: one that
// tiles the window is not told as a state, and a size asked back would be tiled again, for ever.
void WindowPlacement::KeepNormalSize() {
    if (!FixedSize() || OnWayland() || !m_window->isVisible() ||
        x11::FrameOf(m_window).client.size() == m_clientSize || !Normal() ||
        x11::ManagerHasMaximized(m_window))
        return;
    if (m_window->size() != m_clientSize)
        m_window->resize(m_clientSize);
    else // the manager kept the size the window had before it was fitted
        x11::RequestSizeAgain(m_window);
}

// A fit owed since the work area changed is done once the window is back in its normal state,
// as the toolkit and the X server both say, and the toolkit has heard where the server has it: a
// manager restoring a maximized window may say so before it gives the normal geometry back, and
// a resize asked at the maximized window's place would move the window there.
void WindowPlacement::Settle() {
    if (!m_refit.Owed() || !m_window->isVisible())
        return;
    const bool normal = Normal();
    const bool heard = normal && !x11::ManagerHasMaximized(m_window) &&
                       Near(m_window->geometry(), x11::FrameOf(m_window).client);
    if (m_refit.Settled(normal, heard)) {
        m_settling = true;
        FitAndKeepInside();
    }
}

void WindowPlacement::Shown() {
    m_frameFunctions.Shown(m_window);
    x11::HearManager();
    if (QWindow* window = m_window->windowHandle();
        window && !std::exchange(m_watchingWindow, true))
        QObject::connect(window, &QWindow::screenChanged, m_window,
                         [this](QScreen* s) { ScreenChanged(s); });
}

void WindowPlacement::Activated() {
    m_frameFunctions.Activated(m_window);
    // Centred with the frame once it has come: at the first activation, by which most window
    // managers have put it around the window.
    if (std::exchange(m_centrePending, false))
        CentreInFrame();
}

void WindowPlacement::Moved() {
    KeepCentred();
    Settle();
}

// Elsewhere than on X the toolkit's own sizes are the window system's.
void WindowPlacement::Resized() {
    if (!OnX()) {
        KeepNormalSize();
        SizeArrived();
    }
    Settle();
}

void WindowPlacement::StateChanged() {
    if (FixedSize() && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        !(m_template.style & WS_MAXIMIZEBOX)) {
        // Maximized by the layer although the window has no maximize box: fixed again. A
        // window with one is restored by its window manager to where it was; a resize here
        // would also move it to where the maximized window stood.
        m_window->setFixedSize(m_clientSize);
    }
    // What waited for a layout's size, or for the window to be still, is the normal state's: a
    // size that comes in another is the manager's.
    if (!Normal()) {
        m_afterSize = AfterSize::kNothing;
        m_settling = false;
    }
    Settle();
}

void WindowPlacement::Heard(x11::ManagerEvent::Kind what) {
    switch (what) {
    case x11::ManagerEvent::Kind::kFrame:
        KeepCentred();
        KeepNormalSize();
        KeepFitting();
        break;
    case x11::ManagerEvent::Kind::kState:
        break;
    case x11::ManagerEvent::Kind::kConfigure:
        KeepNormalSize();
        SizeArrived();
        KeepFitting();
        break;
    }
    Settle();
}

// After the fit at a restore: a manager restoring a window gives its state, frame and geometry
// back in steps, and a busy X server may answer between two of them, so that the fit was done
// with some of them only and a request of it answered at the maximized window's place. Nothing
// says that the last step has come: the window is fitted again at each, until it leaves its
// normal state again.
void WindowPlacement::KeepFitting() {
    if (m_settling && Normal() && !x11::ManagerHasMaximized(m_window))
        FitAndKeepInside();
}

void WindowPlacement::ScreenChanged(QScreen* screen) {
    WatchScreen(screen);
    WorkAreaChanged();
}

// The work area or the screen has changed while the window is shown (a panel came or went, the
// screen was resized, the window went to another screen): the window fits it again, smaller or
// back to its normal size, and is kept inside it. A maximized or minimized window is the window
// manager's: it fits once it is back in its normal state.
void WindowPlacement::WorkAreaChanged() {
    if (m_window->isVisible() && m_refit.WorkAreaChanged(Normal()))
        FitAndKeepInside();
}

void WindowPlacement::WatchScreen(QScreen* s) {
    for (QMetaObject::Connection& watch : m_screenWatch)
        QObject::disconnect(watch);
    if (!s)
        return;
    m_screenWatch[0] = QObject::connect(s, &QScreen::availableGeometryChanged, m_window,
                                        [this] { WorkAreaChanged(); });
    m_screenWatch[1] =
        QObject::connect(s, &QScreen::geometryChanged, m_window, [this] { WorkAreaChanged(); });
}

} // namespace yox::qt
