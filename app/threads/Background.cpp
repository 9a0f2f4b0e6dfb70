/*
 * Holds two separate thread pools, each created on first use, so long waits for games take no
 * threads from background work.
 */
#include "app/threads/Background.h"
#include "app/threads/BackgroundSettle.h"

namespace tolvane::app {

QThreadPool& backgroundPool() {
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool();
        created->setMaxThreadCount(32);
        created->setExpiryTimeout(kIdleWorkerMilliseconds);
        return created;
    }();
    return *pool;
}

QThreadPool& gameWaitPool() {
    // Never destroyed: a pool's destructor would wait for the games.
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool();
        // A ninth task queues until one of the eight ends.
        created->setMaxThreadCount(8);
        return created;
    }();
    return *pool;
}

bool settleBackgroundWork(std::chrono::milliseconds limit) {
    // Drops tasks that have not started, so the limit is spent only on running ones; false means
    // some still run.
    backgroundPool().clear();
    return backgroundPool().waitForDone(static_cast<int>(limit.count()));
}

}  // namespace tolvane::app
