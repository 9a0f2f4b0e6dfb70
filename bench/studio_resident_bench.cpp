// What the studio holds once it has settled: resident memory and threads 10 s after the first frame, beside a
// bare QML window of the same size measured in the same run. Each side is a process of its own, started afresh
// in a private home: the studio runs its whole start (the store, the window, the start-up routine with its
// bootstrap and first rescan, the web games' extension) as the program does. Further rows show the studio over a
// bottle of 10,000 Steam games and after every page has been visited once.
// Run it under a display (for example `xvfb-run -a build/bench/studio_resident_bench`).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/platform/graphics/SoftwareRasterizerScene.h"
#include "app/sections/StudioSection.h"
#include "app/shell/StudioMain.h"
#include "app/store/TolvaneStore.h"
#include "app/webgames/WebGamesStudio.h"
#include "bench/AfterFirstFrame.h"
#include "bench/SteamBottleFixture.h"
#include "core/files/WholeFile.h"
#include "core/host/ProcessStatus.h"

namespace {

namespace fs = std::filesystem;
using namespace tolvane::app;
using tolvane::bench::afterFirstFrame;

constexpr int kSettleMilliseconds = 10000;
// Between two pages of the visiting side: long enough for each page to be built and drawn.
constexpr int kPageMilliseconds = 1500;
constexpr int kSteamGames = 10000;

// The child's last word: "resident <kB> threads <count>", then the process ends.
void reportAndQuit() {
    std::printf("resident %ld threads %ld\n", tolvane::host::ownStatusFigure("VmRSS:").value_or(-1),
                tolvane::host::ownStatusFigure("Threads:").value_or(-1));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

int runBareSide(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    // The loop the studio picks for this machine.
    tolvane::app::platform::fitSceneGraphToSoftwareRasterizer();
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1180; height: 740; color: \"#1e1e1e\" }\n");
    afterFirstFrame([] { QTimer::singleShot(kSettleMilliseconds, reportAndQuit); });
    return QGuiApplication::exec();
}

// The studio as the program starts it, with one more step: after the first frame it waits (visiting each page
// first when asked), then reports.
int runStudioSide(char** argv, bool visitPages, int steamGames) {
    StudioExtension extension = webgames::studioExtension();
    const auto attachWebGames = extension.attach;
    extension.attach = [attachWebGames, visitPages, steamGames](TolvaneStore& store, PageModels& pageModels) {
        attachWebGames(store, pageModels);
        if (steamGames > 0) {
            const fs::path root = fs::path(QDir::homePath().toStdString()) / "crossover";
            tolvane::bench::writeSteamBottle(root, steamGames);
            tolvane::bench::chooseSteamBottle(root);
        }
        afterFirstFrame([&store, visitPages] {
            int delay = 0;
            if (visitPages) {
                for (const StudioSection section : kAllStudioSections) {
                    QTimer::singleShot(delay, &store, [&store, section] { store.setSelectedSection(section); });
                    delay += kPageMilliseconds;
                }
                QTimer::singleShot(delay, &store, [&store] { store.setSelectedSection(StudioSection::home); });
            }
            QTimer::singleShot(delay + kSettleMilliseconds, reportAndQuit);
        });
    };
    // The side's own switches are not files for the studio to open.
    return runStudio(1, argv, extension);
}

// Starts this program as one side in a fresh private home and reads its report.
void measureSide(benchmark::State& state, const QStringList& arguments) {
    for (auto _ : state) {
        const QTemporaryDir home;
        QProcess side;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        side.setProcessEnvironment(environment);
        side.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        side.start(QCoreApplication::applicationFilePath(), arguments);
        if (!side.waitForFinished(120000)) {
            side.kill();
            side.waitForFinished();
            state.SkipWithError("the side did not report in time");
            return;
        }
        const QStringList words =
            QString::fromLocal8Bit(side.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (words.size() < 4 || words.first() != QStringLiteral("resident")) {
            state.SkipWithError("the side reported nothing");
            return;
        }
        state.counters["resident_MB"] = words.at(1).toDouble() / 1024.0;
        state.counters["threads"] = words.at(3).toDouble();
    }
}

void BM_BareWindowSettled(benchmark::State& state) { measureSide(state, {QStringLiteral("--side=bare")}); }

void BM_StudioSettled(benchmark::State& state) { measureSide(state, {QStringLiteral("--side=studio")}); }

void BM_StudioSettledOverSteamLibrary(benchmark::State& state) {
    measureSide(state, {QStringLiteral("--side=studio"), QStringLiteral("--steam-games")});
}

void BM_StudioSettledAfterEveryPage(benchmark::State& state) {
    measureSide(state, {QStringLiteral("--side=studio"), QStringLiteral("--visit-pages")});
}

BENCHMARK(BM_BareWindowSettled)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StudioSettled)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StudioSettledOverSteamLibrary)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StudioSettledAfterEveryPage)->Iterations(1)->Unit(benchmark::kSecond);

bool hasArgument(int argc, char** argv, std::string_view wanted) {
    for (int i = 1; i < argc; ++i) {
        if (wanted == argv[i]) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (hasArgument(argc, argv, "--side=bare")) return runBareSide(argc, argv);
    if (hasArgument(argc, argv, "--side=studio")) {
        return runStudioSide(argv, hasArgument(argc, argv, "--visit-pages"),
                             hasArgument(argc, argv, "--steam-games") ? kSteamGames : 0);
    }
    // The parent only starts the sides and reads their reports: it needs no display of its own.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
