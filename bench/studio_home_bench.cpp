// The home page's model over 10,000 Steam games and 1,000 imported games: a change of the shelf or of a discovery
// filter picks the page's lists anew, beside a QCollator sort of the same 10,000 names in the same run, so the two
// figures compare. The store's publish (the one derivation that reads and orders everything) is measured too.
// Then the page itself in a window: from building its model until its first frame is on screen, over 1,000 Steam
// games beside an empty library in the same run, and how many derivations a hover change costs (none).
// Run it under a display: `xvfb-run -a build/bench/studio_home_bench`.
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/home/HomeDashboardModel.h"
#include "app/shell/HomePageInputs.h"
#include "app/shell/StudioShell.h"
#include "app/store/TolvaneStore.h"
#include "bench/BareStore.h"
#include "bench/StudioBenchmarkMain.h"
#include "bench/WallTimeComparison.h"

namespace {

using namespace tolvane::app;

constexpr int kSteamGames = 10000;
constexpr int kImportedGames = 1000;
constexpr int kFirstFrameGames = 1000;

std::vector<SteamGame> syntheticGames(int count = kSteamGames) {
    static constexpr std::array<const char*, 8> first = {"Shadow", "iron",   "Crimson", "silent",
                                                         "Runner", "Hollow", "star",    "Echo"};
    static constexpr std::array<const char*, 8> second = {"Legends", "Valley", "Protocol", "Raid",
                                                          "Kingdom", "Drift",  "Odyssey",  "Racing"};
    std::vector<SteamGame> games;
    for (int i = 0; i < count; ++i) {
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
    explicit Workspace(int steamGames) : BareStore("tolvane-home-bench-" + std::to_string(steamGames)) {
        store->steamLibrary()->setGames(syntheticGames(steamGames));
    }
};

// One change of the page's state per iteration, cycling through the shelves and the filters a user would pick.
void BM_HomeShelfOrFilterChange(benchmark::State& state) {
    Workspace workspace;
    home::HomeDashboardModel model(home::homeInputs(*workspace.store), false, home::ShelfFilter::all);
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
    const home::HomeInputs inputs = home::homeInputs(*workspace.store);
    for (auto _ : state) {
        const home::HomeLists lists = home::deriveHomeLists(inputs);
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

// Runs the event loop until `window` has swapped its next frame; false after 20 s.
bool waitForNextFrame(QQuickWindow& window) {
    QEventLoop loop;
    bool swapped = false;
    const QMetaObject::Connection done = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    window.update();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(done);
    return swapped;
}

const char kPageWindow[] =
    "import QtQuick\nimport Tolvane.Home\n"
    "Window { id: window; required property var model; width: 1180; height: 740; visible: true\n"
    " HomeDashboardView { objectName: \"page\"; anchors.fill: parent; model: window.model } }\n";

// The page built over `store` in a window of the studio's size, from its model on.
struct ShownPage {
    std::unique_ptr<home::HomeDashboardModel> model;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    ShownPage(QQmlEngine& engine, TolvaneStore& store)
        : model(std::make_unique<home::HomeDashboardModel>(home::homeInputs(store), false, home::ShelfFilter::all)) {
        QQmlComponent component(&engine);
        component.setData(kPageWindow, QUrl());
        root.reset(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model.get())}}));
        window = qobject_cast<QQuickWindow*>(root.get());
    }
    ~ShownPage() {
        root.reset();
        model.reset();
    }
};

// Each iteration builds the page anew and waits for its first frame. The first page is built untimed, so the
// module is loaded and the figure is a user's later visits to the home section.
void timeFirstFrames(benchmark::State& state, int steamGames) {
    Workspace workspace(steamGames);
    QQmlEngine engine;
    engine.addImportPath(StudioShell::qmlImportFolder());
    {
        ShownPage warmUp(engine, *workspace.store);
        if (warmUp.window == nullptr || !waitForNextFrame(*warmUp.window))
            return state.SkipWithError("the page showed no frame");
    }
    int shelfCells = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ShownPage page(engine, *workspace.store);
        if (page.window == nullptr || !waitForNextFrame(*page.window))
            return state.SkipWithError("the page showed no frame");
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        shelfCells = page.model->shelfTotal();
    }
    state.counters["shelf_cells"] = shelfCells;
}

void BM_HomeFirstFrameWithGames(benchmark::State& state) { timeFirstFrames(state, kFirstFrameGames); }

void BM_HomeFirstFrameEmptyLibrary(benchmark::State& state) { timeFirstFrames(state, 0); }

// The pointer moving from card to card: the page's hovered card changes and the model derives nothing.
void BM_HomeHoverChange(benchmark::State& state) {
    Workspace workspace(kFirstFrameGames);
    QQmlEngine engine;
    engine.addImportPath(StudioShell::qmlImportFolder());
    ShownPage page(engine, *workspace.store);
    if (page.window == nullptr || !waitForNextFrame(*page.window)) return state.SkipWithError("no frame");
    QQuickItem* view = page.window->findChild<QQuickItem*>(QStringLiteral("page"));
    if (view == nullptr) return state.SkipWithError("no page");
    const int before = page.model->derivations();
    std::int64_t changes = 0;
    for (auto _ : state) {
        view->setProperty("hoveredCardID", QStringLiteral("steam-%1").arg(100000 + 7 * (changes % 16)));
        QCoreApplication::processEvents();
        ++changes;
    }
    state.counters["derivations_per_hover"] =
        static_cast<double>(page.model->derivations() - before) / static_cast<double>(changes);
}

}  // namespace

BENCHMARK(BM_HomeShelfOrFilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeStorePublish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollatorSortBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeFirstFrameWithGames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HomeFirstFrameEmptyLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HomeHoverChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return tolvane::bench::runStudioBenchmarks<QGuiApplication>(argc, argv, [] {
        tolvane::bench::WallTimeReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const auto games = reporter.wallTimes.find("BM_HomeFirstFrameWithGames");
        const auto empty = reporter.wallTimes.find("BM_HomeFirstFrameEmptyLibrary");
        if (games != reporter.wallTimes.end() && empty != reporter.wallTimes.end()) {
            using tolvane::text::fixedNotation;
            std::cout << "first frame with " << kFirstFrameGames << " games " << fixedNotation(games->second, 1)
                      << " ms, empty library " << fixedNotation(empty->second, 1)
                      << " ms: " << fixedNotation(games->second - empty->second, 1)
                      << " ms more (target at most 100 ms)" << std::endl;
        }
    });
}
