#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "core/model/EngineEvent.h"

namespace tolvane::engine {

// The events of one run, buffered without bound. The engine yields and finishes; a consumer on any thread takes
// the events in order with `next`, which waits for the next event and gives absent once the stream has finished
// and every event was taken.
class EngineEventStream {
public:
    void yield(model::EngineEvent event);
    void finish();
    std::optional<model::EngineEvent> next();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<model::EngineEvent> buffered_;
    bool finished_ = false;
};

}  // namespace tolvane::engine
