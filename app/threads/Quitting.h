#pragma once

#include <chrono>
#include <stop_token>

namespace tolvane::app {

// The process's quit. Once it has begun nothing new starts, and every wait that can be given up ends: downloads
// and their lookups are aborted, a launch still waiting for Steam is abandoned, a bottle being made is cancelled.
// The process then ends as soon as the work that keeps the user's data has finished: the quit's own steps (the
// last play time written, the emulation session closed within 2.5 s, the queued writes drained) and the jobs
// named here, each for at most its bound. Nothing else is waited for.
enum class QuitHold {
    // A state file being replaced: its temporary copy written, synced and renamed over the old one.
    stateFileWrite,
    // A run of the bottles tool for its own work (a listing, a bottle being made): the tool is asked to end and
    // ends that work first; a bottle being made has its wineboot ended, the prefix's server stopped and the
    // half-made folder removed, so the next start makes the bottle again.
    bottlesTool,
    // A launch still waiting for Steam: it ends the Steam it started, as a stop before the game was seen does.
    pendingLaunch,
};

inline constexpr std::chrono::milliseconds quitHoldBound(QuitHold hold) {
    switch (hold) {
    case QuitHold::stateFileWrite: return std::chrono::milliseconds(2000);
    case QuitHold::bottlesTool: return std::chrono::milliseconds(3000);
    case QuitHold::pendingLaunch: return std::chrono::milliseconds(1000);
    }
    return std::chrono::milliseconds(0);
}

// Begins the quit; later calls do nothing. Any thread.
void beginQuitting();
bool isQuitting();
// Stopped once the quit has begun: a wait that can be given up listens to it.
std::stop_token quitToken();

// Holds the quit while it lives. Taken before the work starts, so a quit beginning meanwhile sees it.
class QuitHolding {
public:
    explicit QuitHolding(QuitHold hold);
    ~QuitHolding();
    QuitHolding(const QuitHolding&) = delete;
    QuitHolding& operator=(const QuitHolding&) = delete;

private:
    QuitHold hold_;
};

// Waits, once the quit has begun, until no job holds it, each kind for at most its bound from this call. True
// when none holds it any more.
bool waitForQuitHolds();

}  // namespace tolvane::app
