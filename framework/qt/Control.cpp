#include "Control.h"

#include <QWidget>

namespace yox::qt {

NativeControl* AsNativeControl(QWidget* widget) {
    return dynamic_cast<NativeControl*>(widget);
}

} // namespace yox::qt
