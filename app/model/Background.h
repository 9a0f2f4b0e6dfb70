#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <type_traits>
#include <utility>

namespace tolvane::app {

// The pool for the application models' blocking work (tool runs, bottle reads, process checks). Its own pool,
// so long waits (a launch tool that returns when the game ends) never starve Qt's global one.
QThreadPool& backgroundPool();

// Runs `apply(owner)` on the GUI thread, later, while `owner` still exists. Callable from any thread; calls
// posted from one thread run in the order posted.
template <typename Owner, typename Apply>
void postToOwner(const QPointer<Owner>& owner, Apply apply) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner, apply = std::move(apply)]() mutable {
            if (owner) apply(*owner);
        },
        Qt::QueuedConnection);
}

// Runs `work()` on the background pool, then `then(owner, result)` on the GUI thread while `owner` exists.
template <typename Owner, typename Work, typename Then>
void inBackground(Owner* owner, Work work, Then then) {
    QPointer<Owner> guard(owner);
    backgroundPool().start([guard, work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        postToOwner(guard, [then = std::move(then), result = std::move(result)](Owner& o) mutable { then(o, std::move(result)); });
    });
}

}  // namespace tolvane::app
