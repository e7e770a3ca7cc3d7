// What the Qt backend gives the core's declarations: the platform's types and values (this
// platform has none of its own, so the layer's portable definitions), and the native handles
// of a window, a painter and a menu, which are Qt's objects.
#pragma once

#include "AfxValues.h"

class QWidget;
class QPainter;
class QMenu;

using HWND = QWidget*;
using HDC = QPainter*;
using HMENU = QMenu*;

int GetSystemMetrics(int index);
