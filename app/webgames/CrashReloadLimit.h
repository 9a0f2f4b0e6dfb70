#pragma once

#include <chrono>
#include <deque>
#include <functional>

namespace tolvane::app::webgames {

// How often a page whose renderer died is reloaded without being asked: at most three times within a minute.
// A page that keeps killing its renderer would otherwise be reloaded for ever; once the limit is reached no
// automatic reload happens at all until the user reloads the page or opens an entry.
class CrashReloadLimit {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kReloads = 3;
    static constexpr std::chrono::seconds kWindow{60};

    explicit CrashReloadLimit(Clock clock = &std::chrono::steady_clock::now);

    // Whether the page may be reloaded now after a crash; a granted reload counts toward the limit.
    bool takeReload();
    // The user reloaded or opened an entry: automatic reloads are allowed again.
    void reset();

private:
    Clock clock_;
    std::deque<std::chrono::steady_clock::time_point> reloads_;
    bool exhausted_ = false;
};

}  // namespace tolvane::app::webgames
