// The rescan's background task (every reader of the bottle, Steam's files and the host) over a bottle of 1,000
// and of 10,000 Steam games whose account has played each game, and the cloud states alone, the reader that asks
// one file about every game. A rescan linear in the games shows about the same time per game on both rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/Bottles.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/store/MachineScan.h"
#include "bench/SteamBottleFixture.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

namespace fs = std::filesystem;

// The bottle of `games` games, written once for each size and chosen before each benchmark.
void useBottleOf(int games) {
    const fs::path root = fs::path(QDir::homePath().toStdString()) / ("crossover-" + std::to_string(games));
    if (!fs::exists(root)) tolvane::bench::writeSteamBottle(root, games);
    tolvane::bench::chooseSteamBottle(root);
}

void reportPerGame(benchmark::State& state, int games) {
    // Seconds per game, shown with an SI prefix ("1.5u" is 1.5 microseconds).
    state.counters["per_game"] = benchmark::Counter(
        static_cast<double>(games), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RescanTask(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    useBottleOf(games);
    std::size_t found = 0;
    for (auto _ : state) {
        const tolvane::app::ScanResult result =
            tolvane::app::scanMachine([] { return tolvane::model::HostSnapshot{}; });
        found = result.games.size();
        if (result.cloudStates.size() != found) state.SkipWithError("a game's cloud setting was not read");
    }
    if (found != static_cast<std::size_t>(games)) state.SkipWithError("the scan did not find every game");
    reportPerGame(state, games);
}

void BM_SteamCloudStates(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    useBottleOf(games);
    std::vector<std::uint32_t> appIDs;
    for (int i = 0; i < games; ++i)
        appIDs.push_back(static_cast<std::uint32_t>(std::stoul(tolvane::bench::benchAppID(i))));
    const fs::path steamRoot = tolvane::app::bottlesteam::steamRootInBottle(tolvane::app::CrossOverEngine::bottleURL());
    for (auto _ : state) {
        const auto states = tolvane::app::bottlesteam::steamCloudStates(steamRoot, appIDs);
        if (states.size() != appIDs.size()) state.SkipWithError("a game's cloud setting was not read");
    }
    reportPerGame(state, games);
}

BENCHMARK(BM_RescanTask)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SteamCloudStates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return tolvane::bench::runStudioBenchmarks<QCoreApplication>(argc, argv); }
