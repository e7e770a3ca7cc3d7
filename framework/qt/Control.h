// What the layer's Qt controls tell the dialog about themselves.
#pragma once

#include "AfxTypes.h"
#include "PushCache.h"
#include "Resources.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace yox::qt {

// What a control wants of the keyboard, as a platform's dialog manager asks each control for
// its dialog code: the dialog's keyboard interface decides by these, not by widget types.
enum DialogCode : unsigned {
    kWantsArrows = 0x1,     // the arrow keys act inside the control
    kWantsCharacters = 0x2, // a bare letter acts inside the control, not as a mnemonic
    kPushButton = 0x4,      // Enter and the mnemonic press it
};

// Every widget that stands for one of the layer's windows.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    virtual unsigned DialogCodes() const { return 0; }
    // Presses a push button, as a click does; other controls ignore it.
    virtual void Press() {}
    // The window's text, as the program's bytes.
    virtual void SetText(std::string_view text) = 0;
    virtual std::string Text() const = 0;
    // Adds `tail` to the end of the text; a control that keeps its text cheaply says so.
    virtual void AppendText(std::string_view tail) { SetText(Text().append(tail)); }

    // The push caches of the windows attached to this control (PushCache.h).
    void WatchPushCache(PushCache* cache);
    void UnwatchPushCache(PushCache* cache);

protected:
    // The control has changed by other means than a push: the next push is done in full.
    void ForgetPushes();

private:
    std::vector<PushCache*> m_pushCaches;
};

// The layer's interface of a widget, or null for a widget that is not one of the layer's.
NativeControl* AsNativeControl(QWidget* widget);

// One control of a dialog: its template row, its widget and the widget's interface.
struct DialogItem {
    const ControlTemplate* row;
    QWidget* widget;
    NativeControl* control;
};

// Where a control's notifications go: the dialog that holds it.
class ControlOwner {
public:
    virtual ~ControlOwner() = default;
    virtual void Notify(int id, UINT code, QWidget* control) = 0;
};

} // namespace yox::qt
