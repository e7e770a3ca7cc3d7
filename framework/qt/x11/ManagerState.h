// What a window tells an X window manager beyond the toolkit's hints (the Motif hints: which
// functions and decorations it offers), and what it reads of the manager's state.
#pragma once

class QWidget;

namespace yox::qt::x11 {
// Whether the window manager holds the window maximized or full screen now, as the X server says
// at this moment: the toolkit's own window state may not have heard yet.
bool ManagerHasMaximized(const QWidget* window);

// The frame's functions a window without a sizing border offers: Maximize where its style has a
// maximize box, yet no resizing, which some managers make a condition of Maximize. Learnt at the
// window's first activation, once the manager has said what it allows, and kept for every later
// mapping (a restore from the minimized state maps the window again).
class FrameFunctions {
public:
    FrameFunctions(bool minimizeBox, bool maximizeBox, bool sizingBorder)
        : m_minimizeBox(minimizeBox), m_maximizeBox(maximizeBox), m_sizingBorder(sizingBorder) {}
    // The window exists and is not yet mapped: the manager reads the hints at mapping.
    void Shown(QWidget* window) const;
    // The window is active: the manager has it, and has said what it allows.
    void Activated(QWidget* window);

private:
    bool m_minimizeBox;
    bool m_maximizeBox;
    bool m_sizingBorder;
    bool m_checkMaximize = true;          // whether the manager's offer is still to be looked at
    bool m_maximizeNeedsResizing = false; // the manager offers Maximize only with resizing
};
} // namespace yox::qt::x11
