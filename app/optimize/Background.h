#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <thread>
#include <utility>

namespace tolvane::app::optimize {

// Runs `then` on the GUI thread while `owner` still exists; dropped silently once it is gone. Safe from any
// thread: the owner is checked only on the GUI thread.
inline void postToOwner(QPointer<QObject> owner, std::function<void()> then) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [owner = std::move(owner), then = std::move(then)] {
            if (owner) then();
        },
        Qt::QueuedConnection);
}

// Runs `work` on a worker thread of its own, then `then` with its result on the GUI thread while `owner` still
// exists. `work` must not throw.
template <typename Work, typename Then>
void runInBackground(QObject* owner, Work work, Then then) {
    std::thread([owner = QPointer<QObject>(owner), work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        postToOwner(owner, [then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); });
    }).detach();
}

}  // namespace tolvane::app::optimize
