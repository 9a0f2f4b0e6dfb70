// Steam artwork: a cover grid of 1,000 Steam games whose headers lie in a bottle's library cache, read through the
// cover view's picture (the memory, the library-cache folders, the image provider's scaling to 176-pixel tiles)
// beside plain QImageReader loading with the same scaling, then covers still in memory again. Both run in the same
// program so the figures compare; `cache_bytes` reports the most the Steam artwork memory held.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/SteamArtViews.h"
#include "app/artwork/SteamArtwork.h"
#include "bench/CoverGridBench.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using tolvane::app::artwork::ArtImageProvider;
using tolvane::app::artwork::SteamArtView;
using tolvane::app::artwork::SteamArtwork;

constexpr int kGames = 1000;
constexpr std::uint32_t kFirstAppID = 10;
// Fewer than the memory's 220 pictures, so every one of them is still there.
constexpr int kWarmGames = 200;
const QSize kTile(176, 82);

// A bottle's Steam folder with a 460 x 215 header (a little noise so JPEG has work to do) for each game.
struct SteamFolder {
    tolvane::testing::TempDir folder;
    fs::path steam = folder.path() / "bottle" / "Steam";
    std::vector<QString> headers;

    SteamFolder() {
        std::mt19937 random(11);
        for (int game = 0; game < kGames; ++game) {
            const fs::path appFolder = steam / "appcache" / "librarycache" / std::to_string(kFirstAppID + game);
            fs::create_directories(appFolder);
            QImage header(460, 215, QImage::Format_RGB32);
            header.fill(QColor::fromHsv(game % 360, 170, 190));
            for (int dot = 0; dot < 400; ++dot) {
                header.setPixel(static_cast<int>(random() % 460), static_cast<int>(random() % 215), random());
            }
            const QString file = QString::fromStdString((appFolder / "header.jpg").string());
            header.save(file, "JPG", 90);
            headers.push_back(file);
        }
        SteamArtwork::setSourcesForTesting([steam = steam] { return std::vector<fs::path>{steam}; }, {});
    }
};

const SteamFolder& steamFolder() {
    static const SteamFolder folder;
    return folder;
}

QString coverAddress(std::uint32_t appID) {
    return QStringLiteral("steam?app=") + QString::number(appID) + QStringLiteral("&view=cover&revision=0");
}

void BM_SteamCoversCold(benchmark::State& state) {
    steamFolder();  // the headers are written before the clock runs
    ArtImageProvider provider;
    std::size_t mostBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SteamArtwork::resetCaches();
        state.ResumeTiming();
        for (int game = 0; game < kGames; ++game) {
            QSize size;
            benchmark::DoNotOptimize(provider.requestImage(coverAddress(kFirstAppID + game), &size, kTile));
            mostBytes = std::max(mostBytes, SteamArtwork::cachedBytes());
        }
    }
    tolvane::bench::reportCoverCounters(state, mostBytes, kGames);
}
BENCHMARK(BM_SteamCoversCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainQImageHeaders(benchmark::State& state) {
    for (auto _ : state) tolvane::bench::decodeAndFillTiles(steamFolder().headers, kTile);
}
BENCHMARK(BM_PlainQImageHeaders)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a cover view of a game shown before costs to find its picture: the custom cover and the memory only.
void BM_SteamCoversWarm(benchmark::State& state) {
    steamFolder();
    SteamArtwork::resetCaches();
    const std::uint32_t firstWarm = kFirstAppID + kGames - kWarmGames;
    for (int game = 0; game < kGames; ++game) {
        tolvane::app::artwork::steamViewPicture(SteamArtView::cover, kFirstAppID + game);
    }
    std::size_t mostBytes = SteamArtwork::cachedBytes();
    const std::uint64_t searches = SteamArtwork::diskSearches();
    for (auto _ : state) {
        for (std::uint32_t appID = firstWarm; appID < firstWarm + kWarmGames; ++appID) {
            benchmark::DoNotOptimize(tolvane::app::artwork::steamViewPicture(SteamArtView::cover, appID));
        }
        mostBytes = std::max(mostBytes, SteamArtwork::cachedBytes());
    }
    if (SteamArtwork::diskSearches() != searches) state.SkipWithError("a warm cover searched the folders");
    tolvane::bench::reportCoverCounters(state, mostBytes, kWarmGames);
}
BENCHMARK(BM_SteamCoversWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SteamArtwork::setSourcesForTesting({}, {});
    return 0;
}
