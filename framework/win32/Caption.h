// A multiline push button's caption, drawn by the layer through the platform's text call. The
// platform's button wraps such a caption onto more lines than its own measure gave, the last
// one cut ("Restart and Clear Log" on three lines), so the button draws its face, frame and
// focus and the caption is drawn here, wrapped at the width of the button's label.
#pragma once

#include "AfxNative.h"

#include <commctrl.h>

namespace yox::win32 {
// Takes part in a button's custom drawing, with the answer for the dialog in *result; false
// for every other notification, which goes on as before.
bool DrawButtonCaption(const NMHDR* header, LRESULT* result);
} // namespace yox::win32
