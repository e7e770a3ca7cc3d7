// What the layer's Qt controls tell the dialog about themselves.
#pragma once

#include "AfxTypes.h"
#include "DialogRules.h"
#include "PushCache.h"
#include "Resources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace yox::qt {

// The layer's own interface of every widget that stands for one of its windows (the controls
// and the dialog itself): what the dialog and the windows' wrappers ask of it, whatever the
// Qt class beneath.
class Control {
public:
    virtual ~Control() = default;
    // What the control wants of the keyboard (DialogCode in DialogRules.h).
    virtual unsigned DialogCodes() const { return 0; }
    // Presses a push button, as a click does; other controls ignore it.
    virtual void Press() {}
    // The window's text, as the program's bytes.
    virtual void SetText(std::string_view text) = 0;
    virtual std::string Text() const = 0;
    // Adds `tail` to the end of the text; a control that can append in place overrides this.
    virtual void AppendText(std::string_view tail) { SetText(Text().append(tail)); }

    // What data exchange last pushed into this control, for every wrapper of it (PushCache.h).
    PushCache& Pushes() { return m_pushes; }
    // The kind of the template row the control was built from, the one thing that tells
    // controls apart; none for the dialog itself. Known from construction on, since assistive
    // technology may ask about a control before its dialog holds it.
    std::optional<ControlKind> Kind() const { return m_kind; }

protected:
    Control() = default;
    explicit Control(ControlKind kind) : m_kind(kind) {}
    // The control has changed by other means than a push: the next push is done in full.
    void ForgetPushes() { m_pushes.Forget(); }

private:
    PushCache m_pushes;
    std::optional<ControlKind> m_kind;
};

// The layer's interface of a widget, or null for a widget that is not one of the layer's.
Control* AsControl(QWidget* widget);

// One control of a dialog: its template row, its widget and the widget's interface.
struct DialogItem {
    const ControlTemplate* row;
    QWidget* widget;
    Control* control;
};

// Where a control's notifications go: the dialog that holds it.
class ControlOwner {
public:
    virtual ~ControlOwner() = default;
    virtual void Notify(int id, UINT code, QWidget* control) = 0;
    // Its controls, one for each template row in the template's order, which is also the tab
    // order: each widget with its row, so that nobody has to recover the row from the widget.
    virtual const std::vector<DialogItem>& Items() const = 0;
};

// The controls of a dialog's top-level window; none for any other widget.
const std::vector<DialogItem>& ItemsOf(const QWidget* window);

} // namespace yox::qt
