// The Qt backend's drawing of a push button and of a group box, open to plain Qt widgets that
// must look exactly like the layer's controls (the benchmarks' floor). A public header of the
// backend, like AfxNative.h; its other headers are its own.
#pragma once

class QString;
class QStyleOptionButton;
class QWidget;

namespace yox::qt {
// Paints `button` from its style option, with `caption` centred (wrapped when multiline).
void PaintPushButton(QWidget* button, const QStyleOptionButton& option, const QString& caption,
                     bool multiline);
// Paints an etched frame over the whole of `box` with `caption` on its top edge.
void PaintGroupBox(QWidget* box, const QString& caption);
} // namespace yox::qt
