/*
 * Sets one environment variable for this process, which Qt consults when creating worker-thread
 * event loops.
 */
#include "app/platform/threads/WorkerEventLoops.h"

#include "app/platform/process/SelfSetVariables.h"

namespace tolvane::app::platform {

void useQtEventLoopsOnWorkerThreads() { setForThisProcessOnly("QT_NO_THREADED_GLIB", "1"); }

}  // namespace tolvane::app::platform
