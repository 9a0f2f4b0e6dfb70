#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tolvane::testing {

// A wall clock that only moves when the test moves it; copies of `clock()` read the same instant.
class VirtualClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    explicit VirtualClock(TimePoint start = TimePoint(std::chrono::seconds(1'797'000'000)))
        : now_(std::make_shared<TimePoint>(start)) {}

    TimePoint now() const { return *now_; }
    void advance(std::chrono::duration<double> by) {
        *now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
    }
    std::function<TimePoint()> clock() const {
        return [now = now_] { return *now; };
    }

private:
    std::shared_ptr<TimePoint> now_;
};

}  // namespace tolvane::testing
