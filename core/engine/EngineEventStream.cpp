/*
 * Passes events from producer to consumer through one mutex-guarded queue and a finished flag,
 * with a condition variable to wake a waiting consumer.
 */
#include "core/engine/EngineEventStream.h"

namespace tolvane::engine {

void EngineEventStream::yield(model::EngineEvent event) {
    {
        const std::lock_guard lock(mutex_);
        if (finished_) return;
        buffered_.push_back(std::move(event));
    }
    changed_.notify_all();
}

void EngineEventStream::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

std::optional<model::EngineEvent> EngineEventStream::next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !buffered_.empty() || finished_; });
    // An empty queue here means finished, so events yielded before finish are still handed out.
    if (buffered_.empty()) return std::nullopt;
    model::EngineEvent event = std::move(buffered_.front());
    buffered_.pop_front();
    return event;
}

}  // namespace tolvane::engine
