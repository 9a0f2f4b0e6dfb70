#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <type_traits>
#include <utility>

namespace tolvane::app {

// The pool for the application's blocking work (scans, tool runs, bottle reads, process checks, benchmarks).
// Its own pool, so long waits never starve Qt's global one.
QThreadPool& backgroundPool();

// The pool for waits that last as long as a game: a launch tool that returns when the game (or Steam) it started
// has ended.
// The quit does not wait for them (the game may run on for hours after we are gone); such a wait ends with the
// process, and one ending during the quit posts to an application object that no longer answers.
QThreadPool& gameWaitPool();

// How long a pooled thread with nothing to do waits for more before it ends. The start's burst of scans, reads
// and picture loads leaves no idle threads behind for long in a launcher that stays open.
inline constexpr int kIdleWorkerMilliseconds = 2000;

// Runs `apply` on the GUI thread, later, while `owner` still exists: as `apply(owner)` when it takes the owner,
// else as `apply()`. Callable from any thread; calls posted from one thread run in the order posted.
template <typename Owner, typename Apply>
void postToOwner(const QPointer<Owner>& owner, Apply apply) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner, apply = std::move(apply)]() mutable {
            if (!owner) return;
            if constexpr (std::is_invocable_v<Apply&, Owner&>) {
                apply(*owner);
            } else {
                apply();
            }
        },
        Qt::QueuedConnection);
}

// Runs `work()` on `pool`, then `then` with its result on the GUI thread while `owner` exists: as
// `then(owner, result)` when it takes the owner, else as `then(result)`. `work` must not throw.
template <typename Owner, typename Work, typename Then>
void inBackground(QThreadPool& pool, Owner* owner, Work work, Then then) {
    QPointer<Owner> guard(owner);
    pool.start([guard, work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        postToOwner(guard, [then = std::move(then), result = std::move(result)](Owner& o) mutable {
            if constexpr (std::is_invocable_v<Then&, Owner&, decltype(result)>) {
                then(o, std::move(result));
            } else {
                then(std::move(result));
            }
        });
    });
}

// The same on the background pool.
template <typename Owner, typename Work, typename Then>
void inBackground(Owner* owner, Work work, Then then) {
    inBackground(backgroundPool(), owner, std::move(work), std::move(then));
}

}  // namespace tolvane::app
