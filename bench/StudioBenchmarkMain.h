// The main of the studio's benchmark programs: a private home, so the store reads and writes nothing of the
// user's, the application's names, so its settings land where the studio keeps them, then Google Benchmark's run.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>

namespace tolvane::bench {

// `Application` is the application class the program needs (QCoreApplication, QGuiApplication or one of its
// own); `run` runs the registered benchmarks inside whatever the program builds around them.
template <typename Application>
int runStudioBenchmarks(
    int argc, char** argv, const std::function<void()>& run = [] { benchmark::RunSpecifiedBenchmarks(); }) {
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    Application application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane Studio"));
    benchmark::Initialize(&argc, argv);
    run();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tolvane::bench
