// The dialog procedure through which the platform's dialog manager reaches a dialog object,
// and the key filter that keeps the window's keyboard rules where the manager's differ.
#pragma once

#include "Dialog.h"

#include <vector>

struct CDialog::NativeDialogState {
    bool modal = false;
    std::vector<unsigned char> templ; // the in-memory dialog template while it exists
    HFONT fittedFont = nullptr;       // the smaller font of a window shrunk to fit, while it exists
    // The work area changed while the window was minimized or maximized: it fits at the restore.
    bool refitOnRestore = false;

    static INT_PTR CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Attach(CDialog* dialog, HWND hWnd);
};

namespace yox::win32 {
// The dialog's property that names the control it holds the focus for: one that disabled
// itself while it had the focus.
inline constexpr const wchar_t* kFocusHeld = L"YoxFocusHeld";
// The dialog that this window is, or null.
CDialog* DialogFromHandle(HWND hWnd);
// Sets the key filter for the dialogs of this thread (help key, focus corrections), once.
void InstallDialogKeyFilter();
// Lets the message being handled go on to the platform's dialog processing.
void WantDefaultProcessing();
// True while a dialog's message runs through the layer: texts set meanwhile wait for its end.
bool InDialogHandler();
// Gives each window the text that the handlers set on it since (defined with the windows).
void ShowPendingTexts();
// Held around a modal loop that a handler runs (a dialog, a message box): the texts set so
// far show first, and the handlers of the loop's messages are outermost.
class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

private:
    bool* m_outer;
};
} // namespace yox::win32
