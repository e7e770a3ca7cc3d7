// The web backend (framework/web/): the layer in a browser, compiled to WebAssembly. It keeps
// its own model of every control and the page only draws it and queues the user's events, which
// the modal loops read in one wait (emscripten's asyncify); the keyboard interface and the
// system menu are the core's rules; the log lives in the origin's private file system, written
// by a worker that flushes each record before it answers, tabs taking turns under a lock.
// Where it differs: the page lays the window out, so Move, Size and Maximize are greyed and
// Minimize folds the window to its title bar; the program's end offers to start again (a
// reload); the browser keeps its own Ctrl and Meta shortcuts; diagnostics are notices on the
// page.
//
// What it gives the core's declarations: the layer's portable types and values (the browser
// has none of its own), and the native handles of a window, a paint cycle and a menu, which are
// the backend's models of what the page draws.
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
