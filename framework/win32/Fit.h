// A dialog's fit to the work area: a window that the work area cannot hold at the platform's
// units gets smaller ones and a font to match, fitted again when the work area or the display
// changes (Fit.cpp).
#pragma once

#include "AfxNative.h"
#include "DialogRules.h"

struct DialogTemplate;

namespace yox::win32 {

// What a dialog's window keeps of its fit, from its first layout until it goes.
class WorkAreaFit {
public:
    // The window's first layout, for the work area it opens in.
    void Fit(HWND hWnd, const DialogTemplate& t);
    // The work area or the display has changed: the window fits it again, smaller or back to
    // its normal size, and is kept inside it. A minimized or maximized window is the system's:
    // it fits once it is restored.
    void Refit(HWND hWnd, const DialogTemplate& t);
    // The window is back in its normal state: it takes a fit it was owed.
    void Restored(HWND hWnd, const DialogTemplate& t);
    // The smaller font of a window shrunk to fit, or null while it has its own.
    HFONT Font() const { return m_font; }
    // The window has gone: so does its font.
    void Forget();

private:
    void FitAndKeepInside(HWND hWnd, const DialogTemplate& t);

    HFONT m_font = nullptr;
    yox::WorkAreaRefit m_refit;
};

// Centres the window over its owner, or on the work area when it has none; a window larger
// than the work area goes to the area's left and top edges.
void Centre(HWND hWnd, HWND owner);

} // namespace yox::win32
