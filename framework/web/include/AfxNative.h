// What the web backend gives the core's declarations: the layer's portable types and values
// (the browser has none of its own), and the native handles of a window, a paint cycle and a
// menu, which are the backend's models of what the page draws.
#pragma once

#include "AfxValues.h"

namespace yox::web {
class Element;
class Popup;
struct Paint;
} // namespace yox::web

using HWND = yox::web::Element*;
using HDC = yox::web::Paint*;
using HMENU = yox::web::Popup*;

int GetSystemMetrics(int index);
