// The layer's interfaces for its widgets, chosen by the kind of the template row each was built
// from. The toolkit's own would take a hand-painted widget for a bare window or filler.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace yox::qt::a11y {
// The factory the toolkit asks for each object: an interface for the dialog and each control
// but the list, whose interface (rows, Table interface) stays the toolkit's; null for the rest.
QAccessibleInterface* LayerInterface(const QString& className, QObject* object);
} // namespace yox::qt::a11y
