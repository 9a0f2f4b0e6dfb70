/*
 * Builds the pool at its first use, capped at 32 threads; it is never deleted, so no destructor
 * waits at exit for running work.
 */
#include "app/model/Background.h"

namespace tolvane::app {

QThreadPool& backgroundPool() {
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool();
        created->setMaxThreadCount(32);
        return created;
    }();
    return *pool;
}

}  // namespace tolvane::app
