// Where a dialog's window stands and the size it has: centred where it opens, fitted to the work
// area and kept inside it, its normal size kept. Fed by typed events (the toolkit's and, on X,
// the window manager's, x11/ManagerEvents.h); it keeps no timer.
#pragma once

#include "DialogRules.h"
#include "DialogUnits.h"
#include "Resources.h"
#include "x11/ManagerEvents.h"
#include "x11/ManagerState.h"

#include <QMargins>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>

class QScreen;
class QWidget;

namespace yox::qt {

// The dialog's units on this screen, where the whole window (its frame `frame` included) fits
// the work area: the units the window is built and laid out in.
DialogUnits FitToScreen(const DialogTemplate& t, QSize frame, const QScreen* screen);

// The states it goes through:
// - centring: centred before the first show (by the owner's frame, the window's own unknown
//   yet), again at the first activation once a frame has come, and again whenever the frame
//   comes or changes while the window still stands where it was centred;
// - a layout waiting for its size: once the window has been laid out in other units, what is
//   left to do (keep it inside the work area, or centre it) is done when the new size arrives;
// - a fit owed: the work area changed while the window was minimized or maximized, fitted once
//   it is back in its normal state (the core's WorkAreaRefit), and again at each step the
//   manager takes after it, until the window is minimized or maximized again;
// - the normal size kept: a window without a sizing border is given its normal size back when
//   the window manager reports another and holds it neither maximized nor full screen.
class WindowPlacement {
public:
    // `layOut` lays the window's font and controls out in the units given; the placement sizes
    // the window to them.
    WindowPlacement(QWidget* window, const DialogTemplate& t,
                    std::function<void(const DialogUnits&)> layOut);
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // The first layout, for the work area alone.
    void LayOutFirst();
    // Centred now over its owner, or on the work area, and again once the frame has come.
    void CentreOver(QWidget* owner);

    // The events it is fed.
    void Shown();                             // shown, not yet mapped
    void Activated();                         // active
    void Moved();                             // the toolkit's move
    void Resized();                           // the toolkit's resize
    void StateChanged();                      // the toolkit's window state
    void Heard(x11::ManagerEvent::Kind what); // the X window manager
    void ScreenChanged(QScreen* screen);      // moved to another screen
    void WorkAreaChanged();                   // the screen's work area or size

private:
    bool Normal() const;
    bool FixedSize() const { return !(m_template.style & WS_THICKFRAME); }
    void LayOut(const DialogUnits& du);
    bool FitFrame();
    void FitAndKeepInside();
    void Centre();
    void KeepInside();
    void CentreInFrame();
    void KeepCentred();
    void KeepNormalSize();
    void Settle();
    void KeepFitting();
    void SizeArrived();
    void WatchScreen(QScreen* screen);

    QWidget* m_window;
    const DialogTemplate& m_template;
    std::function<void(const DialogUnits&)> m_layOut;
    x11::FrameFunctions m_frameFunctions;
    QSize m_clientSize; // the size the window was last laid out at

    QPointer<QWidget> m_centreOver;
    bool m_centrePending = false;
    QPoint m_centredAt{-1, -1}; // where the frame's corner was last centred
    QMargins m_centredMargins;  // and the frame it was centred with

    enum class AfterSize { kNothing, kKeepInside, kCentre };
    AfterSize m_afterSize = AfterSize::kNothing;

    WorkAreaRefit m_refit;
    bool m_settling = false; // from the fit at a restore until the window is away again

    QMetaObject::Connection m_screenWatch[2];
    bool m_watchingWindow = false;
};

} // namespace yox::qt
