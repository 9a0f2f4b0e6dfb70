// For benchmark sides that run the studio or a window in their own process: a step taken once the first window
// has drawn.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace tolvane::bench {

// Calls `then` once the first top-level Quick window has swapped its first frame; ends the program with status 1
// when there is no such window.
inline void afterFirstFrame(std::function<void()> then) {
    QTimer::singleShot(0, [then = std::move(then)] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick == nullptr) continue;
            // The render thread may queue several swaps before the first reaches this thread.
            auto done = std::make_shared<bool>(false);
            QObject::connect(quick, &QQuickWindow::frameSwapped, quick, [done, then] {
                if (*done) return;
                *done = true;
                then();
            });
            return;
        }
        std::printf("no window\n");
        QCoreApplication::exit(1);
    });
}

}  // namespace tolvane::bench
