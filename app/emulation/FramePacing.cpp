/*
 * Supplies the steady clock and the arithmetic that pace a frame loop: a rate becomes an interval,
 * the interval moves the deadline on, and the time left is cut into short waits.
 */
#include "app/emulation/FramePacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tolvane::app::emulation {
namespace {

class SteadyClock final : public PacingClock {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void waitFor(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, double seconds) override {
        wake.wait_for(lock, std::chrono::duration<double>(seconds));
    }
};

}  // namespace

std::shared_ptr<PacingClock> PacingClock::steady() { return std::make_shared<SteadyClock>(); }

double clampedFrameRate(double fps) {
    // Checked first because std::clamp hands a NaN back, its comparisons with NaN being false.
    if (std::isnan(fps)) return 30.0;
    return std::clamp(fps, 30.0, 120.0);
}

double frameInterval(double fps) {
    if (fps > 120.0) return 1.0 / 120.0;
    if (std::isnan(fps)) return 1.0 / 30.0;
    return 1.0 / std::max(fps, 30.0);
}

double nextFrameDeadline(double previousDeadline, double now, double interval) {
    const double next = previousDeadline + interval;
    // With an interval of 10 ms and a previous deadline of 100, a step ending at 115 keeps 110,
    // while one ending at 125 gets 127.5.
    if (next < now - interval) return now + interval * 0.25;
    return next;
}

double frameWaitSlice(double untilDeadline) { return std::max(std::min(untilDeadline, 0.05), 0.0005); }

int millisecondsToNextTick(double& deadline, double now, double interval) {
    deadline = nextFrameDeadline(deadline, now, interval);
    // Taking off 1e-9 stops rounding noise just above a whole millisecond from adding another; a
    // deadline already past gives 0.
    return std::max(0, static_cast<int>(std::ceil((deadline - now) * 1000.0 - 1e-9)));
}

}  // namespace tolvane::app::emulation
