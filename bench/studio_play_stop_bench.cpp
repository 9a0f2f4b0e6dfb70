// GUI-thread time of the store's play and stop paths while 1,000 other processes run, beside one
// `ps -axo pid=,command=` listing of the same process table in the same run, so the figures compare. The
// CrossOver tree and its bottle are fakes (its launcher exits at once); the process table is the machine's own.
// Play and stop go on on the GUI thread once their background answers are back: the time of each is the call's
// plus every event the GUI thread handled until the launch was handed over or the stop answered, and `longest_ms`
// is the longest single stretch.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/platform/process/ChildProcesses.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

namespace fs = std::filesystem;
using tolvane::app::SteamGame;
using tolvane::app::TolvaneStore;
using tolvane::app::platform::ChildProcesses;

constexpr int kOtherProcesses = 1000;

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Times every event the GUI thread handles, so work queued back to it counts as much as the call that queued it.
class TimedApplication final : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (QThread::currentThread() != thread()) return QGuiApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const bool handled = QGuiApplication::notify(receiver, event);
        const qint64 spent = clock.nsecsElapsed();
        busyNanoseconds += spent;
        longestNanoseconds = std::max(longestNanoseconds, spent);
        return handled;
    }

    void resetTimes() {
        busyNanoseconds = 0;
        longestNanoseconds = 0;
    }

    qint64 busyNanoseconds = 0;
    qint64 longestNanoseconds = 0;
};

void waitForHandOver(TolvaneStore& store) {
    while (!store.launchCountdown()->isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TimedApplication& application() { return *static_cast<TimedApplication*>(QCoreApplication::instance()); }

void runEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A fake CrossOver tree with a bottle holding Steam and one game, the machine's table grown by 1,000 idle
// processes, and a store that has detected the engine and scanned the bottle.
class World {
public:
    World() {
        const fs::path root = fs::path(folder_.path().toStdString());
        writeFile(root / "cxoffice/bin/wine", "#!/bin/sh\nexit 0\n");
        fs::permissions(root / "cxoffice/bin/wine", fs::perms::owner_all);
        const fs::path steam = root / "bottles/Bench/drive_c/Program Files (x86)/Steam";
        writeFile(root / "bottles/Bench/cxbottle.conf", "[EnvironmentVariables]\n");
        writeFile(steam / "steam.exe", "MZ");
        writeFile(steam / "steamapps/appmanifest_4242.acf",
                  "\"AppState\"\n{\n\t\"appid\"\t\"4242\"\n\t\"name\"\t\"Bench Game\"\n\t\"StateFlags\"\t\"4\"\n"
                  "\t\"installdir\"\t\"Bench Game\"\n}\n");
        writeFile(steam / "steamapps/common/Bench Game/BenchGame.exe", std::string(4096, 'x'));
        namespace prefs = tolvane::app::prefs;
        tolvane::app::Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((root / "cxoffice").string()));
        tolvane::app::Defaults::write(prefs::kCrossOverBottlesRoot,
                                      QString::fromStdString((root / "bottles").string()));
        tolvane::app::Defaults::write(prefs::kSelectedCrossOverBottle, QStringLiteral("Bench"));

        // One shell of ours whose 1,000 children are not: the table is full of strangers to look past.
        const auto crowd = ChildProcesses::shared().spawn(
            {"/bin/bash",
             {"-c", "for i in $(seq " + std::to_string(kOtherProcesses) + "); do sleep 3600 & done; wait"},
             {{"PATH", "/usr/bin:/bin"}}});
        crowd_ = crowd.pid;
        runEvents(3000);

        store_ = std::make_unique<TolvaneStore>();
        bool detected = false;
        store_->appModel()->bootstrap([&detected] { detected = true; });
        while (!detected) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        store_->refreshEverything(false);
        while (store_->isRefreshing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ~World() {
        store_.reset();
        // The shell leads its own process group: the crowd goes with it.
        if (crowd_ > 0) ::kill(-crowd_, SIGTERM);
    }

    TolvaneStore& store() { return *store_; }
    std::optional<SteamGame> game() const {
        for (const SteamGame& game : store_->steamLibrary()->games()) {
            if (game.appID == 4242) return game;
        }
        return std::nullopt;
    }
    bool ready() const { return crowd_ > 0 && store_->appModel()->isCrossOver() && game().has_value(); }

private:
    QTemporaryDir folder_;
    std::int32_t crowd_ = 0;
    std::unique_ptr<TolvaneStore> store_;
};

// Made in main, between the application object and its end.
World* theWorld = nullptr;

World& world() { return *theWorld; }

void BM_PlayOnTheGuiThread(benchmark::State& state) {
    World& w = world();
    if (!w.ready()) return state.SkipWithError("the fake bottle was not detected");
    const SteamGame game = *w.game();
    qint64 longest = 0;
    for (auto _ : state) {
        application().resetTimes();
        QElapsedTimer clock;
        clock.start();
        w.store().play(game, false);
        const qint64 call = clock.nsecsElapsed();
        // Handed over: the countdown runs once the answer whether Steam runs is back.
        waitForHandOver(w.store());
        state.SetIterationTime(static_cast<double>(call + application().busyNanoseconds) / 1e9);
        longest = std::max({longest, call, application().longestNanoseconds});
        w.store().stopRunningGame();
        runEvents(20);
    }
    state.counters["longest_ms"] = static_cast<double>(longest) / 1e6;
}

void BM_StopOnTheGuiThread(benchmark::State& state) {
    World& w = world();
    if (!w.ready()) return state.SkipWithError("the fake bottle was not detected");
    const SteamGame game = *w.game();
    qint64 longest = 0;
    for (auto _ : state) {
        w.store().play(game, false);
        waitForHandOver(w.store());
        runEvents(20);
        application().resetTimes();
        bool answered = false;
        QElapsedTimer clock;
        clock.start();
        w.store().stopRunningGame([&answered](const tolvane::app::launch::StopResult&) { answered = true; });
        const qint64 call = clock.nsecsElapsed();
        // The processes are listed and signalled off the GUI thread; the answer comes back to it.
        while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(call + application().busyNanoseconds) / 1e9);
        longest = std::max({longest, call, application().longestNanoseconds});
    }
    state.counters["longest_ms"] = static_cast<double>(longest) / 1e6;
}

// The yardstick: one listing of the whole table by the system's own tool.
void BM_PsListing(benchmark::State& state) {
    if (!world().ready()) return state.SkipWithError("the fake bottle was not detected");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto ps = ChildProcesses::shared().spawn({"ps", {"-axo", "pid=,command="}, {{"PATH", "/usr/bin:/bin"}}});
        ChildProcesses::shared().waitForExit(ps.pid, std::chrono::seconds(10));
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}

BENCHMARK(BM_PsListing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlayOnTheGuiThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StopOnTheGuiThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return tolvane::bench::runStudioBenchmarks<TimedApplication>(argc, argv, [] {
        World world;
        theWorld = &world;
        benchmark::RunSpecifiedBenchmarks();
        theWorld = nullptr;
    });
}
