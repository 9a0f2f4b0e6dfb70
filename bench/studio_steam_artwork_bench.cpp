// Steam artwork: a cover grid of 1,000 Steam games whose headers lie in a bottle's library cache, read through the
// cover view's picture (the memory, the library-cache folders, the image provider's scaling to 176-pixel tiles)
// beside plain QImageReader loading with the same scaling, then covers still in memory again. Both run in the same
// program so the figures compare; `cache_bytes` reports the most the Steam artwork memory held. Then a prefetch of
// 1,000 games' headers from an image host on the loopback, six at a time, beside a bare loop of one
// QNetworkAccessManager keeping six of the same downloads in flight. The run's peak memory is heaptrack's to
// measure: heaptrack build/bench/studio_steam_artwork_bench, then heaptrack_print -f on the file it names.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/SteamArtViews.h"
#include "app/artwork/SteamArtwork.h"
#include "bench/CoverGridBench.h"
#include "bench/StudioBenchmarkMain.h"
#include "core/json/JsonValue.h"
#include "tests/app/artwork/FakeArtServer.h"
#include "tests/app/support/OutsideAddresses.h"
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

constexpr int kPrefetchedGames = 1000;
constexpr std::uint32_t kFirstPrefetchedAppID = 100000;
constexpr int kInFlight = 6;

// The loopback image host with one header for every prefetched game.
struct ImageHost {
    tolvane::testing::TempDir folder;
    std::unique_ptr<tolvane::app::artwork::fixtures::FakeArtServer> server;
    std::vector<QUrl> headers;

    ImageHost() {
        const QString file = QString::fromStdString((folder.path() / "header.jpg").string());
        QFile::copy(steamFolder().headers.front(), file);
        tolvane::json::JsonValue routes = tolvane::json::JsonValue::object();
        for (int game = 0; game < kPrefetchedGames; ++game) {
            const std::string path =
                "/store_item_assets/steam/apps/" + std::to_string(kFirstPrefetchedAppID + game) + "/header.jpg";
            tolvane::json::JsonValue answer = tolvane::json::JsonValue::object();
            answer.add("file", file.toStdString());
            routes.add(path, std::move(answer));
        }
        server = std::make_unique<tolvane::app::artwork::fixtures::FakeArtServer>(routes);
        for (int game = 0; game < kPrefetchedGames; ++game) {
            headers.emplace_back(server->origin() + QStringLiteral("/store_item_assets/steam/apps/") +
                                 QString::number(kFirstPrefetchedAppID + game) + QStringLiteral("/header.jpg"));
        }
    }
};

// Made on first use, and gone with its server before the application object.
std::unique_ptr<ImageHost>& imageHostSlot() {
    static std::unique_ptr<ImageHost> host;
    return host;
}
const ImageHost& imageHost() {
    if (!imageHostSlot()) imageHostSlot() = std::make_unique<ImageHost>();
    return *imageHostSlot();
}

void BM_SteamPrefetch(benchmark::State& state) {
    const ImageHost& host = imageHost();
    if (!host.server->isRunning()) {
        state.SkipWithError("python3 is needed for the loopback image host");
        return;
    }
    tolvane::testing::pointArtworkHostsAt(host.server->origin());
    SteamArtwork::setOfflineRuleForTesting([] { return false; });
    std::vector<std::uint32_t> appIDs;
    for (int game = 0; game < kPrefetchedGames; ++game) appIDs.push_back(kFirstPrefetchedAppID + game);
    for (auto _ : state) {
        state.PauseTiming();
        SteamArtwork::resetCaches();
        std::error_code error;
        fs::remove_all(SteamArtwork::diskHeaderFile(0).parent_path(), error);
        state.ResumeTiming();
        SteamArtwork::prefetchMissing(appIDs, kInFlight);
    }
    int fetched = 0;
    for (const std::uint32_t appID : appIDs) fetched += fs::exists(SteamArtwork::diskHeaderFile(appID)) ? 1 : 0;
    if (fetched != kPrefetchedGames) state.SkipWithError("not every header was fetched");
    state.counters["games"] = kPrefetchedGames;
    SteamArtwork::setOfflineRuleForTesting({});
}
BENCHMARK(BM_SteamPrefetch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same downloads with nothing around them: one manager, six requests in flight, each body read whole.
void BM_BareNetworkLoop(benchmark::State& state) {
    const ImageHost& host = imageHost();
    QNetworkAccessManager manager;
    for (auto _ : state) {
        QEventLoop loop;
        std::size_t next = 0;
        int running = 0;
        qint64 bytes = 0;
        std::function<void()> startNext = [&] {
            while (running < kInFlight && next < host.headers.size()) {
                QNetworkReply* reply = manager.get(QNetworkRequest(host.headers[next++]));
                ++running;
                QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                    bytes += reply->readAll().size();
                    reply->deleteLater();
                    --running;
                    startNext();
                    if (running == 0) loop.quit();
                });
            }
        };
        startNext();
        loop.exec();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["games"] = kPrefetchedGames;
}
BENCHMARK(BM_BareNetworkLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = tolvane::bench::runStudioBenchmarks<QCoreApplication>(argc, argv, [] {
        benchmark::RunSpecifiedBenchmarks();
        imageHostSlot().reset();
    });
    SteamArtwork::setSourcesForTesting({}, {});
    return status;
}
