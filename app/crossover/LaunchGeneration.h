#pragma once

#include <cstdint>
#include <mutex>

namespace tolvane::app::CrossOverEngine {

// Orders launches and stops: each adds 1, and a launch worker whose generation is no longer the current
// value has been superseded. The counter also remembers what moved it last, so a superseded worker can tell
// a stop from a newer launch when it reports its end.
class LaunchGeneration {
public:
    enum class Cause { launch, stop };

    std::uint64_t advance(Cause cause) {
        std::lock_guard guard(lock_);
        lastCause_ = cause;
        return ++value_;
    }
    std::uint64_t current() const {
        std::lock_guard guard(lock_);
        return value_;
    }
    // The cause of the newest advance, read together with the value it produced.
    Cause lastCause() const {
        std::lock_guard guard(lock_);
        return lastCause_;
    }

private:
    mutable std::mutex lock_;
    std::uint64_t value_ = 0;
    Cause lastCause_ = Cause::launch;
};

// The one counter of the process, shared by every launch and stop.
LaunchGeneration& launchGeneration();

}  // namespace tolvane::app::CrossOverEngine
