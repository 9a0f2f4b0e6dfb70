#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tolvane::app::emulation {

// The clock the emulation thread paces frames on, in seconds of a steady clock. The thread waits through
// it as well, so a test clock can jump to the deadline instead of sleeping.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual double now() = 0;
    // Waits on `wake` (whose mutex `lock` holds) for at most `seconds`, or until it is signalled.
    virtual void waitFor(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, double seconds) = 0;

    static std::shared_ptr<PacingClock> steady();
};

// The frame rate a session is paced to: the core's rate kept within 30 to 120; a rate that is not a
// number counts as 30.
double clampedFrameRate(double fps);

// The time between two frames at a paced rate: 1/120 s above 120, else 1/max(fps, 30).
double frameInterval(double fps);

// The deadline after a step that finished at `now`: one interval after the previous deadline, unless that
// lies more than an interval in the past; then the loop does not catch up but starts again a quarter
// interval after `now`.
double nextFrameDeadline(double previousDeadline, double now, double interval);

// How long one wait before a deadline lasts: cut to 0.5-50 ms, so a wait neither spins nor oversleeps.
double frameWaitSlice(double untilDeadline);

// The whole milliseconds a timer waits from `now` for the next deadline of a repeating tick of `interval`
// (nextFrameDeadline), which it updates: each is rounded up, so ticks of 1/60 s wait 17, 17 and 16 ms and keep 60
// a second.
int millisecondsToNextTick(double& deadline, double now, double interval);

}  // namespace tolvane::app::emulation
