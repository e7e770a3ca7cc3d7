// The layer's drawing of a push button and of a group box, open to plain Qt widgets that must
// look exactly like the layer's controls (the benchmarks' floor).
#pragma once

class QString;
class QStyleOptionButton;
class QWidget;

// Paints `button` from its style option, with `caption` centred (wrapped when multiline).
void AfxPaintPushButton(QWidget* button, const QStyleOptionButton& option, const QString& caption,
                        bool multiline);
// Paints an etched frame over the whole of `box` with `caption` on its top edge.
void AfxPaintGroupBox(QWidget* box, const QString& caption);
