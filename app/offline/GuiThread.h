#pragma once

#include <QCoreApplication>

namespace tolvane::app {

// A once-per-process object made wherever it is first used (the status document reads the offline catalogue on
// the background pool), handed to the GUI thread so that its signals, timers and requests run there.
template <typename Object>
Object* onGuiThread(Object* object) {
    if (QCoreApplication* application = QCoreApplication::instance()) object->moveToThread(application->thread());
    return object;
}

}  // namespace tolvane::app
