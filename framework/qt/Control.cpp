/*
 * Recovers the layer's interfaces from plain Qt widgets by run-time cross-casts.
 */
#include "Control.h"

#include <QWidget>

#include <vector>

namespace yox::qt {

Control* AsControl(QWidget* widget) {
    return dynamic_cast<Control*>(widget);
}

const std::vector<DialogItem>& ItemsOf(const QWidget* window) {
    // Static, so the reference returned for a null or foreign window stays valid.
    static const std::vector<DialogItem> none;
    const auto* owner = dynamic_cast<const ControlOwner*>(window);
    return owner ? owner->Items() : none;
}

} // namespace yox::qt
