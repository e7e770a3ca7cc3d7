// A multiline push button's caption, drawn by the layer through the platform's text call. The
// platform's button wraps such a caption onto more lines than its own measure gave, the last
// one cut ("Restart and Clear Log" on three lines), so the button draws its face, frame and
// focus and the caption is drawn here, wrapped at the width of the button's label. Public so
// that the suites judge a caption against the same label as the drawing and the font's fit.
#pragma once

#include "AfxNative.h"

#include <commctrl.h>

namespace yox::win32 {
// Takes part in a button's custom drawing, with the answer for the dialog in *result; false
// for every other notification, which goes on as before.
bool DrawButtonCaption(const NMHDR* header, LRESULT* result);

// Whether `control` is a push button, by what it answers the dialog manager.
bool IsPushButton(HWND control);

// Where a push button's label lies inside its face (its client rectangle), as its caption is
// drawn and the dialog's font is fitted: the default button's outline takes a pixel more.
RECT ButtonLabel(HWND button, RECT face);
} // namespace yox::win32
