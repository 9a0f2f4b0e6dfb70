#include "app/platform/threads/WorkerEventLoops.h"

#include <QByteArray>
#include <QtGlobal>

namespace tolvane::app::platform {

void useQtEventLoopsOnWorkerThreads() {
    if (!qEnvironmentVariableIsSet("QT_NO_THREADED_GLIB")) qputenv("QT_NO_THREADED_GLIB", QByteArrayLiteral("1"));
}

}  // namespace tolvane::app::platform
