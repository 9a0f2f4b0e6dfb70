// The least a Qt Quick program does before its window shows: a window of the studio's size and colour, built by a
// program that links Qt Quick and nothing else. It says "first frame shown" on its error output once its first
// frame has been swapped, in the way the studio says it, so a benchmark that starts both programs can time each
// from its start to that line.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1180; height: 740; color: \"#1e1e1e\" }\n");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (window == nullptr) return 1;
    bool shown = false;
    // Queued, as the studio's: the line is written by the main thread once it has seen the swap.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&shown] {
            if (shown) return;
            shown = true;
            std::fputs("first frame shown\n", stderr);
            std::fflush(stderr);
        },
        Qt::QueuedConnection);
    return QGuiApplication::exec();
}
