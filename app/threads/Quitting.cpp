/*
 * Counts the live holds of each kind and makes the quit wait for them, beside one process-wide
 * stop source that says whether the quit has begun. A hold raises its count when built and lowers
 * it when destroyed; the waiting loop rereads the counts after each wake. The mutex guards the
 * counts, while the stop source does its own synchronising.
 */
#include "app/threads/Quitting.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace tolvane::app {

namespace {

// Sizes the counts, which are indexed by the enumerator's value, so a new fourth kind needs an
// entry here: its slot 3 would lie past the end.
constexpr std::array kQuitHolds{QuitHold::stateFileWrite, QuitHold::bottlesTool, QuitHold::pendingLaunch};

struct QuitState {
    std::stop_source quit;
    std::mutex mutex;
    std::condition_variable released;
    std::array<int, kQuitHolds.size()> held{};
};

QuitState& quitState() {
    // Never destroyed: jobs on threads that outlive the application still let go of their holds.
    static auto* state = new QuitState;
    return *state;
}

std::size_t slotOf(QuitHold hold) { return static_cast<std::size_t>(hold); }

}  // namespace

void beginQuitting() { quitState().quit.request_stop(); }

bool isQuitting() { return quitState().quit.stop_requested(); }

std::stop_token quitToken() { return quitState().quit.get_token(); }

QuitHolding::QuitHolding(QuitHold hold) : hold_(hold) {
    QuitState& state = quitState();
    const std::lock_guard lock(state.mutex);
    ++state.held[slotOf(hold_)];
}

QuitHolding::~QuitHolding() {
    QuitState& state = quitState();
    {
        const std::lock_guard lock(state.mutex);
        --state.held[slotOf(hold_)];
    }
    state.released.notify_all();
}

bool waitForQuitHolds() {
    QuitState& state = quitState();
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(state.mutex);
    while (true) {
        // The nearest bound among the kinds still held and not yet past theirs.
        std::optional<std::chrono::steady_clock::time_point> until;
        bool anyHeld = false;
        for (const QuitHold hold : kQuitHolds) {
            if (state.held[slotOf(hold)] == 0) continue;
            anyHeld = true;
            const auto bound = start + quitHoldBound(hold);
            // A bound already past is not waited for again: with a state write and a pending
            // launch both stuck, the loop sleeps until 1000 ms, then until 2000 ms, then returns
            // false.
            if (bound > std::chrono::steady_clock::now() && (!until || bound < *until)) until = bound;
        }
        if (!anyHeld) return true;
        if (!until) return false;
        state.released.wait_until(lock, *until);
    }
}

}  // namespace tolvane::app
