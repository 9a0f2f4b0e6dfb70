/*
 * Chains two lambdas: the first does the work on the writer's thread, the second carries the
 * result back as a queued event.
 */
#include "app/crossover/SerialBottleWrites.h"

#include "app/threads/SerialWriter.h"

namespace tolvane::app {

void submitBottleWrite(SerialWriter& writer, QObject& owner, std::function<BottleStates()> write,
                       std::function<void(BottleStates)> publish) {
    writer.submit([&owner, write = std::move(write), publish = std::move(publish)] {
        // `write()` runs in the capture, before the event is posted; the event itself only moves
        // the finished states into `publish`.
        QMetaObject::invokeMethod(
            &owner, [publish, states = write()]() mutable { publish(std::move(states)); }, Qt::QueuedConnection);
    });
}

}  // namespace tolvane::app
