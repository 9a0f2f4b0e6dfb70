// Time from nothing to the first frame on screen, in two rows measured in the same run so their figures compare.
// The first row is what a user waits: the studio's program started as a process, over an empty library and over a
// bottle of 10,000 Steam games, beside a bare Qt Quick program of the same window (bare_quick_window, which links
// nothing else), each timed from its start to its "first frame shown" line, the two sides taking turns. The second
// row is in-process: the studio's main window (store construction included) beside a bare QML window, both in
// this program, with the libraries, plugins and fonts they share already loaded.
// Run it under a display (for example `xvfb-run -a build/bench/studio_startup_bench`).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "bench/SteamBottleFixture.h"
#include "bench/StudioBenchmarkMain.h"
#include "bench/WallTimeComparison.h"

namespace {

// Runs the event loop until `window` has swapped its first frame and answers when, on `clock`; nothing after 20 s.
// The moment is taken where the swap is announced, on whichever thread renders: a frame the window draws next may
// already be waiting in the event queue, and is not part of the first.
std::optional<qint64> waitForFirstFrame(QQuickWindow* window, const QElapsedTimer& clock) {
    if (window == nullptr) return std::nullopt;
    QEventLoop loop;
    std::atomic<qint64> swappedAt{-1};
    const QMetaObject::Connection swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            qint64 none = -1;
            if (!swappedAt.compare_exchange_strong(none, clock.nsecsElapsed())) return;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(swapped);
    if (swappedAt < 0) return std::nullopt;
    return swappedAt.load();
}

// One window shown from nothing; it is closed when this goes away, after the clock has stopped.
struct Showing {
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<tolvane::app::TolvaneStore> store;
    std::unique_ptr<tolvane::app::StudioShell> shell;
    // When the first frame was swapped, on the clock of the showing.
    std::optional<qint64> framedAt;

    ~Showing() {
        shell.reset();
        store.reset();
        engine.reset();
    }
};

void showBareWindow(Showing& showing, const QElapsedTimer& clock) {
    showing.engine = std::make_unique<QQmlApplicationEngine>();
    showing.engine->loadData(
        "import QtQuick\nWindow { visible: true; width: 1180; height: 740; color: \"#1e1e1e\" }\n");
    showing.framedAt = waitForFirstFrame(qobject_cast<QQuickWindow*>(showing.engine->rootObjects().value(0)), clock);
}

void showStudioWindow(Showing& showing, const QElapsedTimer& clock) {
    showing.store = std::make_unique<tolvane::app::TolvaneStore>();
    showing.shell = std::make_unique<tolvane::app::StudioShell>(*showing.store);
    if (showing.shell->show()) {
        showing.framedAt = waitForFirstFrame(qobject_cast<QQuickWindow*>(showing.shell->window()), clock);
    }
}

// The first showing in the process also loads what every later window shares (plugins, fonts, the scene
// graph): it runs once untimed before the timed ones, on each side, so neither figure carries it.
void timeShowings(benchmark::State& state, void (*show)(Showing&, const QElapsedTimer&)) {
    {
        Showing warmUp;
        QElapsedTimer clock;
        clock.start();
        show(warmUp, clock);
        if (!warmUp.framedAt) state.SkipWithError("the window showed no frame");
    }
    for (auto _ : state) {
        Showing showing;
        QElapsedTimer clock;
        clock.start();
        show(showing, clock);
        if (!showing.framedAt) {
            state.SkipWithError("the window showed no frame");
            break;
        }
        state.SetIterationTime(static_cast<double>(*showing.framedAt) / 1e9);
    }
}

void BM_BareQmlWindowFirstFrame(benchmark::State& state) { timeShowings(state, showBareWindow); }

void BM_StudioWindowFirstFrame(benchmark::State& state) { timeShowings(state, showStudioWindow); }

// The store's share of the studio's figure: everything it reads when built (settings, host facts, launchers,
// persisted files, the bottle's HUD state).
void BM_StoreConstruction(benchmark::State& state) {
    std::make_unique<tolvane::app::TolvaneStore>().reset();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto store = std::make_unique<tolvane::app::TolvaneStore>();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        store.reset();
    }
}

// The environment the program was started with, before this program's own scene-graph choice was added to it: each
// started side makes its own.
QProcessEnvironment& givenEnvironment() {
    static QProcessEnvironment environment;
    return environment;
}

constexpr int kSteamGames = 10000;
constexpr std::string_view kPrepareSwitch = "--prepare-steam-library";

// Starts `program` in `home` and answers how long it took from the start to its "first frame shown" line, in
// milliseconds; nothing when the line did not come within 60 s. The program is asked to quit afterwards.
std::optional<double> startToFirstFrame(const QString& program, const QString& home) {
    QProcessEnvironment environment = givenEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    // The studio says it on its shell's log, which is quiet unless asked.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvane.shell.info=true"));
    environment.insert(QStringLiteral("TOLVANE_SKIP_TUTORIAL"), QStringLiteral("1"));
    QProcess side;
    side.setProcessEnvironment(environment);
    side.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    side.start(program, {});
    std::optional<double> shownAfter;
    QByteArray output;
    while (!shownAfter && clock.elapsed() < 60000 && side.waitForReadyRead(60000 - static_cast<int>(clock.elapsed()))) {
        output += side.readAll();
        if (output.contains("first frame shown")) shownAfter = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    side.terminate();
    if (!side.waitForFinished(30000)) {
        side.kill();
        side.waitForFinished();
    }
    return shownAfter;
}

QString programBesideThis(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// Rounds of the studio's program and the bare one, in turns, in one private home; `steamGames` games in its
// bottle. Each program starts once untimed first, so that neither round pays for loading it from disc.
void timeProcessStarts(benchmark::State& state, int steamGames) {
    const QTemporaryDir home;
    if (steamGames > 0) {
        QProcessEnvironment environment = givenEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        QProcess prepare;
        prepare.setProcessEnvironment(environment);
        prepare.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrepareSwitch.data())});
        if (!prepare.waitForFinished(120000) || prepare.exitCode() != 0) {
            state.SkipWithError("the Steam library could not be written");
            return;
        }
    }
    const QString studio = programBesideThis("../app/tolvane-studio");
    const QString bare = programBesideThis("bare_quick_window");
    if (!startToFirstFrame(studio, home.path()) || !startToFirstFrame(bare, home.path())) {
        state.SkipWithError("a program showed no first frame");
        return;
    }
    tolvane::bench::AlternatingRounds rounds;
    for (auto _ : state) {
        std::optional<double> ours;
        std::optional<double> theirs;
        if (rounds.oursFirst()) {
            ours = startToFirstFrame(studio, home.path());
            theirs = startToFirstFrame(bare, home.path());
        } else {
            theirs = startToFirstFrame(bare, home.path());
            ours = startToFirstFrame(studio, home.path());
        }
        if (!ours || !theirs) {
            state.SkipWithError("a program showed no first frame");
            return;
        }
        rounds.add(*ours, *theirs);
        state.SetIterationTime(*ours / 1000.0);
    }
    state.counters["bare_ms"] = rounds.theirsMedian();
    state.counters["added_ms"] = rounds.addedMedian();
    std::cout << rounds.addedSummary("studio", "bare window", steamGames > 0 ? "at most 400 ms" : "at most 300 ms", 0)
              << std::endl;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) { timeProcessStarts(state, 0); }

void BM_ProcessStartToFirstFrameOverSteamLibrary(benchmark::State& state) { timeProcessStarts(state, kSteamGames); }

BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ProcessStartToFirstFrameOverSteamLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_BareQmlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StudioWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StoreConstruction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The Steam library of the second process row, written by this program in the home it is started in.
int prepareSteamLibrary(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane Studio"));
    const std::filesystem::path root = std::filesystem::path(QDir::homePath().toStdString()) / "crossover";
    tolvane::bench::writeSteamBottle(root, kSteamGames);
    tolvane::bench::chooseSteamBottle(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == kPrepareSwitch) return prepareSteamLibrary(argc, argv);
    givenEnvironment() = QProcessEnvironment::systemEnvironment();
    // Both in-process windows render with the loop the studio picks for this machine.
    return tolvane::bench::runStudioBenchmarks<QGuiApplication>(argc, argv, [] {
        tolvane::app::platform::fitSceneGraphToSoftwareRasterizer();
        benchmark::RunSpecifiedBenchmarks();
    });
}
