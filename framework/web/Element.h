// The backend's model of what the page draws: a window with its controls, each holding what it
// shows (text, state, rows and selection), so that the layer reads its controls without asking
// the page. HWND is a pointer to one of these.
#pragma once

#include "AfxTypes.h"
#include "PushCache.h"
#include "Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CWnd;

namespace yox::web {

class Popup;

class Element {
public:
    enum class Kind { Window, Button, Static, Icon, Group, List }; // page::Kind after Window
    Element(Kind kind, int handle, Element* window, const ControlTemplate* row);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Kind kind;
    int handle;                 // the page's number of it
    Element* window;            // the window that holds it; a window itself
    const ControlTemplate* row; // null for a window
    CWnd* wnd = nullptr;        // for a window: the dialog it is
    bool enabled = true;
    std::string text;

    // A list's rows and selection.
    std::vector<std::string> rows;
    int selected = -1;
    int caret = -1; // the row with the focus rectangle

    // A window's controls in template order, which is the tab order, and what it is over.
    std::vector<std::unique_ptr<Element>> controls;
    Element* owner = nullptr;
    bool minimized = false;
    bool minimizeBox = false; // its style offers Minimize
    bool shown = false;
    int clientWidth = 0, clientHeight = 0;
    CPoint position; // the frame's top left corner on the page

    // What the control wants of the keyboard (DialogCode).
    unsigned DialogCodes() const;
    void SetText(std::string_view value);
    void AppendText(std::string_view tail);
    void SetEnabled(bool value);
    int InsertRow(std::string_view value); // in sorted order where the list sorts
    void SelectRow(int index);             // -1 takes the selection away

    // What data exchange last pushed into the control (PushCache.h), for each of its wrappers;
    // forgotten whenever the control changes by other means.
    PushCache pushes;
    void ForgetPushes() { pushes.Forget(); }
};

// The element the page numbers `handle`, or null when it is gone.
Element* FindElement(int handle);

// A dialog's window from its template: the window, its controls placed in the fixed dialog
// units (the original font's base units at 96 DPI), and the font that fits every caption.
std::unique_ptr<Element> NewDialogWindow(CWnd* dialog, const DialogTemplate& t, Element* owner);
// Shows a window at its position, or hides it; the window shown last takes the input.
void Show(Element* window);
void Hide(Element* window);
// The window that takes input now: the last one shown, while no message box is open.
const Element* InputWindow();
void SetMessageBoxOpen(bool open);

// Where a window goes: centred over its owner's frame, or on the page (DialogRules.h).
CPoint CentredOnOwner(const Element& window);

} // namespace yox::web
