#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace tolvane::app {

// A value kept with the time it was taken, fresh while younger than its lifetime. It ages on the monotonic clock, so
// a wall clock set back never keeps it fresh for good; a time taken later than the clock now reads counts as fresh.
// Not guarded: its owner reads and stores it under its own lock.
template <typename Value>
class AgingValue {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    AgingValue(std::chrono::milliseconds lifetime, Clock clock) : lifetime_(lifetime), clock_(std::move(clock)) {}

    // The value stored last, fresh or not; null before the first store.
    const Value* kept() const { return value_ ? &*value_ : nullptr; }
    bool isFresh() const { return value_ && clock_() - takenAt_ < lifetime_; }
    void store(Value value) {
        value_ = std::move(value);
        takenAt_ = clock_();
    }

private:
    std::chrono::milliseconds lifetime_;
    Clock clock_;
    std::optional<Value> value_;
    std::chrono::steady_clock::time_point takenAt_;
};

}  // namespace tolvane::app
