// The dialog manager's rules, once for every backend: where Tab and the arrow keys move the
// focus, which button a mnemonic presses, the units that fit a window into a small work area,
// and where a window opens. Plain functions over the controls' template rows and dialog codes:
// a backend maps its events to them and their answers back to its controls.
#pragma once

#include "AfxTypes.h"
#include "DialogUnits.h"
#include "Resources.h"

#include <functional>
#include <span>

namespace yox {

// What a control wants of the keyboard, as a platform's dialog manager asks each control for
// its dialog code: the rules decide by these, not by the control's type.
enum DialogCode : unsigned {
    kWantsArrows = 0x1,     // the arrow keys act inside the control
    kWantsCharacters = 0x2, // a bare letter acts inside the control, not as a mnemonic
    kPushButton = 0x4,      // Enter and the mnemonic press it
    kStatic = 0x8,          // a text, an icon or a group box: it never takes the focus
};

// One control as the rules see it now.
struct DialogControl {
    DWORD style = 0;    // its row's style: WS_GROUP opens a keyboard group
    char mnemonic = 0;  // its caption's mnemonic, upper case (Mnemonic.h), or 0
    unsigned codes = 0; // DialogCode
    bool enabled = true;
    bool visible = true;
};

// A control of this row, with its codes and state now.
DialogControl ControlOf(const ControlTemplate& row, unsigned codes, bool enabled, bool visible);

// Whether the focus may land on the control: enabled, shown, and not a static.
bool CanTakeFocus(const DialogControl& control);

// Where the focus goes from the control at `from` (-1 when none has it), or -1 when it stays.
// Tab walks every control in creation order, wrapping, and may come back to `from`; an arrow
// key walks round the group of `from`, which runs from a WS_GROUP control (or the first) up to
// the next. The first stop of a dialog is the one Tab gives from -1.
int NextFocusStop(std::span<const DialogControl> controls, int from, bool forward,
                  bool withinGroup);

// Whether the dialog's own keys (Tab, the arrows off a control that takes no arrows, Enter,
// Escape) with these modifiers held do what they do alone: Shift and Ctrl change nothing of
// them (but Shift+Tab goes back), while Alt without Ctrl makes them system keys, which the
// dialog leaves alone.
bool KeyActsAsAlone(bool ctrl, bool alt);

// What Enter presses where `focused` has the focus (null: no control has it). No button is the
// default one: the focused push button, however it took the focus, and OK anywhere else. A push
// button that disabled itself keeps the focus, and Enter presses nothing there.
enum class EnterPress { kFocused, kOk, kNothing };
EnterPress EnterPresses(const DialogControl* focused);

// The push button after `from` (wrapping; -1 starts at the first) whose mnemonic is `letter`,
// in either case, or -1. It is pressed only if it can take the focus.
int MnemonicTarget(std::span<const DialogControl> controls, int from, char letter);

// The units in which the window, its frame `frameWidth` x `frameHeight` around the client
// area, fits `room`: the normal ones, or smaller ones where it does not fit at those, so that
// no control is out of reach. Only the scale changes; the layout in dialog units stays.
DialogUnits FitUnits(const DialogTemplate& t, DialogUnits normal, int frameWidth, int frameHeight,
                     const CRect& room);

// Where the top left corner of a window `width` x `height` (frame included) goes: centred on
// `area`, its owner's frame or the work area. Over the work area, a window larger than it keeps
// to its left and top edges.
CPoint CentredPosition(int width, int height, const CRect& area, bool onWorkArea);

// Where a window at `frame` goes to lie inside `area`: it moves the least it must, and where it
// is larger, it keeps to the area's left and top edges.
CPoint KeptInside(const CRect& frame, const CRect& area);

// The fit a window owes when the work area changes. A minimized, maximized or full-screen window
// is the window manager's: the change is fitted once the window is back in its normal state, at
// the first moment its platform says the normal geometry is back.
class WorkAreaRefit {
public:
    // The work area changed: true when the window fits it now; otherwise the fit is owed.
    bool WorkAreaChanged(bool normalState) {
        m_owed = !normalState;
        return normalState;
    }
    // The window's state or geometry changed: true when the owed fit is due now (and no longer
    // owed). `normalGeometry` is whether the normal geometry is back, which some platforms tell
    // after the state.
    bool Settled(bool normalState, bool normalGeometry) {
        if (!m_owed || !normalState || !normalGeometry)
            return false;
        m_owed = false;
        return true;
    }
    bool Owed() const { return m_owed; }

private:
    bool m_owed = false;
};

// The size of the dialog font at which every caption fits: `start`, then smaller by `step` at a
// time while `captionsFit` says no, until a step reaches three quarters of `start` (below that a
// cut-off caption is the lesser harm). A backend measures; this decides.
double CaptionFittingSize(double start, double step,
                          const std::function<bool(double size)>& captionsFit);

// The window commands of a window's system menu, in their order (a separator before Close), as
// the platform's menu holds them before the program appends its own.
struct SystemMenuItem {
    UINT command; // SC_*, or 0 for the separator
    const char* text;
};
std::span<const SystemMenuItem> SystemMenuItems();

// What the window is now and what its platform lets it do, for its system menu.
struct WindowState {
    bool minimized = false;
    bool maximized = false;
    bool minimizeBox = false; // its style offers Minimize
    bool maximizeBox = false;
    bool movable = true; // the platform can move it
};
// Whether the system menu offers `command` now; commands other than the window's own are always
// offered.
bool SystemCommandEnabled(UINT command, const WindowState& window);

} // namespace yox
