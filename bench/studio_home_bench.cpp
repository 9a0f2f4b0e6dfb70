// The home page's model over 10,000 Steam games and 1,000 imported games: a change of the shelf or of a discovery
// filter picks the page's lists anew, beside a QCollator sort of the same 10,000 names in the same run, so the two
// figures compare. The store's publish (the one derivation that reads and orders everything) is measured too.
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/home/HomeDashboardModel.h"
#include "app/store/TolvaneStore.h"
#include "bench/BareStore.h"
#include "bench/StudioBenchmarkMain.h"

namespace {

using namespace tolvane::app;

constexpr int kSteamGames = 10000;
constexpr int kImportedGames = 1000;

std::vector<SteamGame> syntheticGames() {
    static constexpr std::array<const char*, 8> first = {"Shadow", "iron",   "Crimson", "silent",
                                                         "Runner", "Hollow", "star",    "Echo"};
    static constexpr std::array<const char*, 8> second = {"Legends", "Valley", "Protocol", "Raid",
                                                          "Kingdom", "Drift",  "Odyssey",  "Racing"};
    std::vector<SteamGame> games;
    for (int i = 0; i < kSteamGames; ++i) {
        SteamGame game;
        game.appID = static_cast<std::uint32_t>(100000 + i * 7);
        game.name = QString::fromLatin1(first[static_cast<std::size_t>(i) % first.size()]) + QLatin1Char(' ') +
                    QString::fromLatin1(second[static_cast<std::size_t>(i / 8) % second.size()]) + QLatin1Char(' ') +
                    QString::number(i);
        game.sizeBytes = static_cast<std::uint64_t>(i % 97) * 1'000'000'000;
        game.sourceEngine = QStringLiteral("CrossOver");
        game.installState =
            i % 11 == 0 ? tolvane::steam::InstallState::Downloading : tolvane::steam::InstallState::Installed;
        games.push_back(std::move(game));
    }
    return games;
}

std::vector<importer::ImportedGame> syntheticImportedGames() {
    std::vector<importer::ImportedGame> games;
    for (int i = 0; i < kImportedGames; ++i) {
        importer::ImportedGame game;
        game.title = "Classic Co-op Shooter " + std::to_string(i);
        game.kind = i % 5 == 0 ? importer::ImportedGameKind::windowsInstaller : importer::ImportedGameKind::windowsGame;
        game.targetPath = "/games/classic/" + std::to_string(i) + "/game.exe";
        game.sourceExtension = "exe";
        games.push_back(std::move(game));
    }
    return games;
}

struct Workspace : tolvane::bench::BareStore {
    Workspace() : BareStore("tolvane-home-bench") {
        store->steamLibrary()->setGames(syntheticGames());
        store->setImportedGames(syntheticImportedGames());
    }
};

// One change of the page's state per iteration, cycling through the shelves and the filters a user would pick.
void BM_HomeShelfOrFilterChange(benchmark::State& state) {
    Workspace workspace;
    home::HomeDashboardModel model(*workspace.store, false, home::ShelfFilter::all);
    QCoreApplication::processEvents();
    const std::vector<std::function<void()>> changes = {
        [&model] { model.setSelectedGenre(QStringLiteral("Racing")); },
        [&model] { model.setShelfModeText(QStringLiteral("Installed")); },
        [&model] { model.setSelectedCollection(QStringLiteral("Co-op")); },
        [&model] { model.setShelfModeText(QStringLiteral("All")); },
        [&model] { model.setSelectedControl(QStringLiteral("Controller")); },
        [&model] { model.clearFilters(); },
    };
    const int before = model.derivations();
    double slowest = 0;
    std::size_t step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        changes[step % changes.size()]();
        benchmark::DoNotOptimize(model.shelfTotal());
        slowest = std::max(slowest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++step;
    }
    if (model.derivations() - before != static_cast<int>(step)) state.SkipWithError("a change did not derive once");
    state.counters["max_change_ms"] = slowest;
    state.counters["derivations_per_change"] =
        static_cast<double>(model.derivations() - before) / static_cast<double>(step);
}

// The store's publish: every list read from the store and ordered again.
void BM_HomeStorePublish(benchmark::State& state) {
    Workspace workspace;
    for (auto _ : state) {
        const home::HomeLists lists = home::deriveHomeLists(*workspace.store);
        benchmark::DoNotOptimize(lists.galleryCount(home::ShelfFilter::all));
    }
}

// The same 10,000 names sorted by a case-insensitive QCollator, the plain way.
void BM_CollatorSortBaseline(benchmark::State& state) {
    const std::vector<SteamGame> games = syntheticGames();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        std::vector<QString> names;
        names.reserve(games.size());
        for (const SteamGame& game : games) names.push_back(game.name);
        std::sort(names.begin(), names.end(),
                  [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
}

}  // namespace

BENCHMARK(BM_HomeShelfOrFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeStorePublish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollatorSortBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tolvane::bench::runStudioBenchmarks<QCoreApplication>(argc, argv); }
