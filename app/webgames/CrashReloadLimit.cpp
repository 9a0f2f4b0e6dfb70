/*
 * Grants or refuses reloads over a sliding window of past grants, until a refusal latches and only
 * reset() lifts it.
 */
#include "app/webgames/CrashReloadLimit.h"

namespace tolvane::app::webgames {

CrashReloadLimit::CrashReloadLimit(Clock clock) : clock_(std::move(clock)) {}

bool CrashReloadLimit::takeReload() {
    if (exhausted_) return false;
    const auto now = clock_();
    while (!reloads_.empty() && now - reloads_.front() >= kWindow) reloads_.pop_front();
    // With grants at 0, 10 and 20 s, a crash at 59 s is refused; at 60 s the first has expired and
    // it is granted.
    if (static_cast<int>(reloads_.size()) >= kReloads) {
        exhausted_ = true;
        return false;
    }
    reloads_.push_back(now);
    return true;
}

void CrashReloadLimit::reset() {
    reloads_.clear();
    exhausted_ = false;
}

}  // namespace tolvane::app::webgames
