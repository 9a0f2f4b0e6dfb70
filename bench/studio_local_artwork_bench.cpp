// Local artwork: our DXT5 decoder beside libsquish's on a 2048 x 1024 texture, and a cover grid of 1,000 local
// games read through the artwork layer (saved covers, the bounded memory, the image provider's scaling to 176-pixel
// tiles) beside plain QImageReader loading with the same scaling, then the last 90 games again from memory. Each pair
// runs in the same program so the figures compare; `cache_bytes` reports the most the local artwork memory held.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalCoverLoader.h"
#include "bench/CoverGridBench.h"
#include "core/artwork/Dxt.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using tolvane::app::artwork::ArtImageProvider;
using tolvane::app::artwork::BoundedLocalArtStore;
using tolvane::app::artwork::LocalCoverLoader;

constexpr int kTextureWidth = 2048;
constexpr int kTextureHeight = 1024;
constexpr int kGames = 1000;
constexpr int kWarmGames = 90;
const QSize kTile(176, 82);

// Random DXT5 blocks: every colour and alpha mode of the format shows up.
const std::vector<std::uint8_t>& dxt5Blocks() {
    static const std::vector<std::uint8_t> blocks = [] {
        std::mt19937 random(20261217);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kTextureWidth / 4) * (kTextureHeight / 4) * 16);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return blocks;
}

std::vector<std::uint8_t> squishDecode() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kTextureWidth) * kTextureHeight * 4);
    squish::DecompressImage(rgba.data(), kTextureWidth, kTextureHeight, dxt5Blocks().data(), squish::kDxt5);
    return rgba;
}

void BM_DxtDecodeOurs(benchmark::State& state) {
    const std::vector<std::uint8_t> ours =
        tolvane::artwork::decodeDxt(tolvane::artwork::DxtFormat::dxt5, dxt5Blocks(), kTextureWidth, kTextureHeight);
    const std::vector<std::uint8_t> reference = squishDecode();
    int worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - reference[i]));
    if (worst > 2) state.SkipWithError("the decoder differs from libsquish by more than 2 levels");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolvane::artwork::decodeDxt(tolvane::artwork::DxtFormat::dxt5, dxt5Blocks(),
                                                             kTextureWidth, kTextureHeight));
    }
    state.counters["largest_difference"] = worst;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTextureWidth * kTextureHeight * 4);
}
BENCHMARK(BM_DxtDecodeOurs)->Unit(benchmark::kMillisecond);

void BM_DxtDecodeSquish(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(squishDecode());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTextureWidth * kTextureHeight * 4);
}
BENCHMARK(BM_DxtDecodeSquish)->Unit(benchmark::kMillisecond);

// 1,000 game folders, each with its saved cover (460 x 215, a little noise so PNG has work to do).
struct CoverGrid {
    tolvane::testing::TempDir folder;
    std::vector<QString> targets;
    std::vector<QString> covers;

    CoverGrid() {
        std::mt19937 random(7);
        for (int game = 0; game < kGames; ++game) {
            const fs::path gameFolder = folder.path() / ("game" + std::to_string(game));
            fs::create_directories(gameFolder);
            QImage cover(460, 215, QImage::Format_RGB32);
            cover.fill(QColor::fromHsv(game % 360, 160, 200));
            for (int dot = 0; dot < 400; ++dot) {
                cover.setPixel(static_cast<int>(random() % 460), static_cast<int>(random() % 215), random());
            }
            const QString file = QString::fromStdString((gameFolder / ".tolvane-cover.png").string());
            cover.save(file, "PNG");
            covers.push_back(file);
            targets.push_back(QString::fromStdString((gameFolder / "game.exe").string()));
        }
    }
};

const CoverGrid& grid() {
    static const CoverGrid covers;
    return covers;
}

// One tile as the cover view gets it: the provider's picture of the game at the tile's size.
QImage tile(ArtImageProvider& provider, const QString& target) {
    const QString prefix = QStringLiteral("image://") + QLatin1String(ArtImageProvider::kName) + QLatin1Char('/');
    QSize size;
    return provider.requestImage(LocalCoverLoader::localSource(target, {}, 0).mid(prefix.size()), &size, kTile);
}

void BM_LocalCoversCold(benchmark::State& state) {
    const std::vector<QString>& targets = grid().targets;  // the covers are written before the clock runs
    ArtImageProvider provider;
    std::size_t mostBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BoundedLocalArtStore::shared().clear(std::nullopt);
        state.ResumeTiming();
        for (const QString& target : targets) {
            benchmark::DoNotOptimize(tile(provider, target));
            mostBytes = std::max(mostBytes, BoundedLocalArtStore::shared().cachedBytes());
        }
    }
    tolvane::bench::reportCoverCounters(state, mostBytes, kGames);
}
BENCHMARK(BM_LocalCoversCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainQImageCovers(benchmark::State& state) {
    for (auto _ : state) tolvane::bench::decodeAndFillTiles(grid().covers, kTile);
}
BENCHMARK(BM_PlainQImageCovers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LocalCoversWarm(benchmark::State& state) {
    ArtImageProvider provider;
    BoundedLocalArtStore::shared().clear(std::nullopt);
    const std::vector<QString>& targets = grid().targets;
    const std::vector<QString> last(targets.end() - kWarmGames, targets.end());
    for (const QString& target : last) tile(provider, target);
    // What a tile of a game shown before does on the GUI thread: decide what it draws, from memory.
    LocalCoverLoader loader;
    std::size_t mostBytes = BoundedLocalArtStore::shared().cachedBytes();
    for (auto _ : state) {
        for (const QString& target : last) {
            benchmark::DoNotOptimize(loader.displayedArt(target, {}, {}, false, false, 0));
        }
        mostBytes = std::max(mostBytes, BoundedLocalArtStore::shared().cachedBytes());
    }
    tolvane::bench::reportCoverCounters(state, mostBytes, kWarmGames);
}
BENCHMARK(BM_LocalCoversWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
