/*
 * Runs delayed actions on single-shot QTimers, held by id until they fire or are cancelled. Either
 * way the entry leaves the map, so cancelling a spent id finds nothing.
 */
#include "app/cinema/Ticker.h"

#include <QTimer>

namespace tolvane::app::cinema {

EventLoopTicker::EventLoopTicker(QObject* parent) : QObject(parent) {}

EventLoopTicker::~EventLoopTicker() {
    // Deleting a timer also takes it off its parent's child list, so QObject won't delete it
    // again.
    for (auto& [id, timer] : pending_) delete timer;
}

Ticker::Id EventLoopTicker::after(std::chrono::milliseconds delay, std::function<void()> action) {
    const Id id = next_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, action = std::move(action)] {
        // Forget the timer before acting: the action may schedule or cancel others.
        if (auto it = pending_.find(id); it != pending_.end()) {
            // Deferred because this timer is still emitting its timeout.
            it->second->deleteLater();
            pending_.erase(it);
        }
        action();
    });
    pending_[id] = timer;
    timer->start(delay);
    return id;
}

void EventLoopTicker::cancel(Id id) {
    const auto it = pending_.find(id);
    if (it == pending_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    pending_.erase(it);
}

}  // namespace tolvane::app::cinema
