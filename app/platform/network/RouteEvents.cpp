/*
 * Turns rtnetlink messages into calls of `changed_`. The constructor opens a netlink socket and an
 * eventfd and starts the thread last, once both exist; `run` polls the two together, and the
 * destructor writes to the eventfd to end that loop. The destructor joins before it closes either
 * descriptor, so the thread does not poll a closed one.
 */
#include "app/platform/network/RouteEvents.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tolvane::app::platform {

RouteEvents::RouteEvents(std::function<void()> changed) : changed_(std::move(changed)) {
    socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    // After a failure here the destructor still runs and closes whichever descriptor was opened.
    if (socket_ < 0 || wake_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

RouteEvents::~RouteEvents() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
        // Waits for a `changed_` call in progress, so the callback must not destroy this object:
        // the thread would be joining itself.
        thread_.join();
    }
    if (socket_ >= 0) ::close(socket_);
    if (wake_ >= 0) ::close(wake_);
}

void RouteEvents::run() {
    std::array<char, 16384> buffer{};
    while (true) {
        std::array<pollfd, 2> watched{{{socket_, POLLIN, 0}, {wake_, POLLIN, 0}}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if (watched[0].revents & (POLLERR | POLLNVAL)) return;
        // Drain what is queued (an overrun, ENOBUFS, still means something changed), then report once.
        bool any = false;
        while (true) {
            const ssize_t received = ::recv(socket_, buffer.data(), buffer.size(), 0);
            if (received > 0 || (received < 0 && errno == ENOBUFS)) {
                any = true;
                continue;
            }
            if (received < 0 && errno == EINTR) continue;
            // An empty queue (EAGAIN) ends the drain: three waiting messages give one call.
            break;
        }
        if (any) changed_();
    }
}

}  // namespace tolvane::app::platform
