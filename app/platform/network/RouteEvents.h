#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace tolvane::app::platform {

// Follows the kernel's link, address and route changes (rtnetlink) on a thread of its own and calls `changed`
// there after each batch of them. When the routing socket cannot be opened it does nothing, and `isWatching()`
// says so. Stopping (the destructor) wakes and joins the thread.
class RouteEvents {
public:
    explicit RouteEvents(std::function<void()> changed);
    ~RouteEvents();
    RouteEvents(const RouteEvents&) = delete;
    RouteEvents& operator=(const RouteEvents&) = delete;

    bool isWatching() const { return thread_.joinable(); }

private:
    void run();

    std::function<void()> changed_;
    int socket_ = -1;
    int wake_ = -1;
    std::thread thread_;
};

}  // namespace tolvane::app::platform
