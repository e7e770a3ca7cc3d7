#include "Headless.h"

#include "startup/RuntimeDir.h"

#include <QByteArray>
#include <QtGlobal>

namespace yox::qt {

void PrepareHeadless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MakeRuntimeDirIfNone();
}

} // namespace yox::qt
