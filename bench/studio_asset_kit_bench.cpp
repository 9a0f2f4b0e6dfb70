// Asset kit: one imported game's kit built from a texture pack in its folder (a 1920 x 1080 splash, a 512 x 256
// logo with a transparent border and a 128 x 64 badge), its facts gathered, five pictures composed, written as
// PNG files with the record, and mirrored into the game's folder; beside it, PNG-encoding the same five pictures
// alone, the floor any kit builder pays. Both run in the same program so the figures compare.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "WallTimeComparison.h"
#include "app/import/ImportedGame.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePackWriter.h"

namespace {

namespace fs = std::filesystem;
using tolvane::app::importer::ImportedGame;
using tolvane::testing::Bytes;
using tolvane::testing::PackedTexture;

constexpr int kSplashWidth = 1920;
constexpr int kSplashHeight = 1080;
constexpr int kLogoWidth = 512;
constexpr int kLogoHeight = 256;
constexpr int kBadgeWidth = 128;
constexpr int kBadgeHeight = 64;

std::uint16_t rgb565(double r, double g, double b) {
    const auto level = [](double value, int top) {
        return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * top));
    };
    return static_cast<std::uint16_t>((level(r, 31) << 11) | (level(g, 63) << 5) | level(b, 31));
}

void putU16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The colour half of a block: a diagonal gradient with two shades a block and random texel picks, so the
// pictures have the fine detail game art has and PNG cannot squeeze away.
void putColourBlock(Bytes& bytes, double u, double v, std::mt19937& random) {
    putU16(bytes, rgb565(0.2 + 0.7 * u, 0.15 + 0.5 * v, 0.6 - 0.4 * u));
    putU16(bytes, rgb565(0.1 + 0.6 * u, 0.1 + 0.4 * v, 0.5 - 0.3 * v));
    tolvane::testing::putU32(bytes, static_cast<std::uint32_t>(random()));
}

// DXT1 blocks of a width x height picture.
Bytes opaqueBlocks(int width, int height, std::mt19937& random) {
    Bytes bytes;
    for (int by = 0; by < height / 4; ++by) {
        for (int bx = 0; bx < width / 4; ++bx) {
            putColourBlock(bytes, bx * 4.0 / width, by * 4.0 / height, random);
        }
    }
    return bytes;
}

// DXT5 blocks of an opaque ellipse on a transparent field, as a logo cut out of its background.
Bytes ellipseBlocks(int width, int height, std::mt19937& random) {
    Bytes bytes;
    for (int by = 0; by < height / 4; ++by) {
        for (int bx = 0; bx < width / 4; ++bx) {
            const double u = (bx * 4.0 + 2) / width - 0.5;
            const double v = (by * 4.0 + 2) / height - 0.5;
            const std::uint8_t alpha = u * u / 0.16 + v * v / 0.09 <= 1 ? 255 : 0;
            bytes.push_back(alpha);
            bytes.push_back(alpha);
            bytes.insert(bytes.end(), 6, 0);
            putColourBlock(bytes, u + 0.5, v + 0.5, random);
        }
    }
    return bytes;
}

// A Windows game folder whose front-end pack holds the splash, the logo and the badge.
struct GameFolder {
    tolvane::testing::TempDir folder;
    ImportedGame game;

    GameFolder() {
        std::mt19937 random(20261217);
        const Bytes splash = opaqueBlocks(kSplashWidth, kSplashHeight, random);
        const Bytes logo = ellipseBlocks(kLogoWidth, kLogoHeight, random);
        const Bytes badge = opaqueBlocks(kBadgeWidth, kBadgeHeight, random);
        const auto at = [](std::size_t offset) { return static_cast<std::uint32_t>(offset); };
        const Bytes pack = tolvane::testing::texturePack(
            {PackedTexture{"SPLASH_SCREEN", kSplashWidth, kSplashHeight, 0x22, 0, at(splash.size())},
             PackedTexture{"TITLE_LOGO", kLogoWidth, kLogoHeight, 0x26, at(splash.size()), at(logo.size())},
             PackedTexture{"EA_GAMES_LOGO", kBadgeWidth, kBadgeHeight, 0x22, at(splash.size() + logo.size()),
                           at(badge.size())}},
            tolvane::testing::joined({splash, logo, badge}));
        folder.write("Games/Night Racer/FRONTEND/FrontB.lzc", std::string(pack.begin(), pack.end()));
        const fs::path target = folder.write("Games/Night Racer/racer.exe", std::string(4096, '\0'));
        game.title = "Night Racer";
        game.kind = tolvane::app::importer::ImportedGameKind::windowsGame;
        game.sourceExtension = "exe";
        game.targetPath = target.string();
    }
};

GameFolder& gameFolder() {
    static GameFolder folder;
    return folder;
}

// A first build each time: the pictures the last build wrote are removed before the clock runs, since a
// rebuild finding its saved pictures unchanged writes none of them again.
void BM_BuildAssetKit(benchmark::State& state) {
    std::vector<std::string> written;
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& file : written) std::filesystem::remove(file);
        state.ResumeTiming();
        const tolvane::kit::LocalGameMetadata record = tolvane::app::kit::buildPack(gameFolder().game, true);
        if (!record.iconPath || !record.coverPath || !record.heroPath || !record.posterPath || !record.logoPath) {
            state.SkipWithError("the kit lacks a picture");
            return;
        }
        written = {*record.iconPath, *record.coverPath, *record.heroPath, *record.posterPath, *record.logoPath};
    }
}
BENCHMARK(BM_BuildAssetKit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The five pictures of the kit, as its canvases hand them over.
std::vector<QImage> kitPictures() {
    const tolvane::kit::LocalGameMetadata record = tolvane::app::kit::buildPack(gameFolder().game, true);
    std::vector<QImage> pictures;
    for (const auto& path : {record.iconPath, record.coverPath, record.heroPath, record.posterPath, record.logoPath}) {
        if (!path) return {};
        pictures.push_back(QImage(QString::fromStdString(*path)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return pictures;
}

void BM_EncodeFivePngs(benchmark::State& state) {
    const std::vector<QImage> pictures = kitPictures();
    if (pictures.size() != 5) {
        state.SkipWithError("the kit lacks a picture");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const QImage& picture : pictures) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            bytes += png.size();
        }
    }
    state.counters["png_bytes"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}
BENCHMARK(BM_EncodeFivePngs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    tolvane::testing::TempDir home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    return tolvane::bench::runAndCompare(argc, argv, "BM_BuildAssetKit", "asset kit", "BM_EncodeFivePngs",
                                         "five PNG encodings", 2.0);
}
