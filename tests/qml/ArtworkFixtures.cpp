/*
 * Gives Qt Quick tests control over the process-wide artwork stores, with picture files in a
 * temporary folder and a local server standing in for the Steam image hosts. Tests write or serve
 * pictures, let the real loaders work, and wait with settle or waitForPrefetch before looking at
 * results. The stores are shared by the whole process, so what one test leaves stays until reset
 * is called.
 */
#include "tests/qml/ArtworkFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlEngine>

#include <cstdint>
#include <vector>

#include "app/artwork/ArtImageProvider.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalCoverLoader.h"
#include "app/artwork/SteamArtFetchProvider.h"
#include "app/artwork/SteamArtwork.h"
#include "core/json/JsonValue.h"
#include "tests/app/artwork/FakeArtServer.h"
#include "tests/app/support/OutsideAddresses.h"

using tolvane::app::artwork::ArtImageProvider;
using tolvane::app::artwork::BoundedLocalArtStore;
using tolvane::app::artwork::CustomArtworkStore;
using tolvane::app::artwork::LocalCoverLoader;
using tolvane::app::artwork::SteamArtFetchProvider;
using tolvane::app::artwork::SteamArtwork;
using tolvane::app::artwork::fixtures::FakeArtServer;
using tolvane::json::JsonValue;

ArtworkFixtures::ArtworkFixtures() = default;
// Defined here because the header only forward-declares FakeArtServer, and unique_ptr needs the
// complete type to delete it. prefetch_ is the last member and so is destroyed first: its jthread
// asks for a stop and joins while the server still exists.
ArtworkFixtures::~ArtworkFixtures() = default;

void ArtworkFixtures::install(QQmlEngine& engine) {
    // The engine takes ownership of image providers, so they are not deleted here.
    engine.addImageProvider(QLatin1String(ArtImageProvider::kName), new ArtImageProvider);
    engine.addImageProvider(QLatin1String(SteamArtFetchProvider::kName), new SteamArtFetchProvider);
    // Static because the registered instance must outlive the engines that use it.
    static ArtworkFixtures fixtures;
    qmlRegisterSingletonInstance("Tolvane.ArtworkFixtures", 1, 0, "ArtworkFixtures", &fixtures);
}

QObject* ArtworkFixtures::customArtwork() const { return &CustomArtworkStore::shared(); }

QObject* ArtworkFixtures::localCovers() const { return &LocalCoverLoader::shared(); }

QString ArtworkFixtures::writePicture(const QString& relativePath, int width, int height, const QColor& color) const {
    const QString path = QDir(folder_.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    // The format is given explicitly, so the file is a PNG whatever its extension. An empty string
    // means saving failed.
    return picture.save(path, "PNG") ? path : QString();
}

void ArtworkFixtures::settle() const {
    CustomArtworkStore::shared().drain();
    // Waited for second, so loads begun while the store drains are covered too.
    LocalCoverLoader::shared().waitForLoads();
}

bool ArtworkFixtures::isKnownToLocalMemory(const QString& targetPath) const {
    return BoundedLocalArtStore::shared().hasKnownOutcome(targetPath);
}

bool ArtworkFixtures::hasLocalPicture(const QString& targetPath) const {
    return BoundedLocalArtStore::shared().cachedArt(targetPath).has_value();
}

void ArtworkFixtures::reset(const QStringList& artKeys) {
    // A prefetch still running could fill the caches again after they are emptied, so it has to
    // end first.
    waitForPrefetch();
    for (const QString& key : artKeys) CustomArtworkStore::shared().removeCustomImage(key);
    CustomArtworkStore::shared().drain();
    BoundedLocalArtStore::shared().clear(std::nullopt);
    server_.reset();
    tolvane::testing::pointArtworkHostsNowhere();
    SteamArtwork::setOfflineRuleForTesting({});
    SteamArtwork::resetCaches();
    // App 0 serves only to find the folder; the whole folder goes, whether or not that file
    // exists.
    QDir(QString::fromStdString(SteamArtwork::diskHeaderFile(0).parent_path().string())).removeRecursively();
}

bool ArtworkFixtures::serveSteamHeaders(const QVariantList& appIDs, const QColor& color, double delay) {
    // A download must hold at least 1024 bytes; the picture is padded with zeros past its end. A white band across
    // its top quarter shows how a view crops it.
    QImage header(460, 215, QImage::Format_RGB32);
    header.fill(color);
    // 215 / 4 rounds down, so the band is 53 rows high.
    for (int y = 0; y < header.height() / 4; ++y) {
        for (int x = 0; x < header.width(); ++x) header.setPixelColor(x, y, Qt::white);
    }
    const QString file = QDir(folder_.path()).filePath(QStringLiteral("served-header.png"));
    header.save(file, "PNG");
    // Resizing would also cut a longer file, so the picture must stay plain enough for its PNG to
    // fit in 4096 bytes.
    QFile(file).resize(4096);
    JsonValue routes = JsonValue::object();
    for (const QVariant& appID : appIDs) {
        JsonValue answer = JsonValue::object();
        answer.add("file", file.toStdString());
        routes.add("/store_item_assets/steam/apps/" + appID.toString().toStdString() + "/header.jpg",
                   std::move(answer));
    }
    server_ = std::make_unique<FakeArtServer>(routes, delay);
    // The hosts are redirected only once the server runs; after a failure they point where they
    // did before.
    if (!server_->isRunning()) return false;
    tolvane::testing::pointArtworkHostsAt(server_->origin());
    return true;
}

int ArtworkFixtures::steamRequestCount() const {
    // Counts belong to the current server, so they begin again with each serveSteamHeaders call
    // and are 0 after reset.
    return server_ != nullptr ? static_cast<int>(server_->requests().size()) : 0;
}

void ArtworkFixtures::setForcedOffline(bool offline) const {
    // The flag is captured by value because the rule is called long after this method returns.
    SteamArtwork::setOfflineRuleForTesting([offline] { return offline; });
}

bool ArtworkFixtures::hasSteamHeaderInMemory(int appID) const {
    return !SteamArtwork::cached(SteamArtwork::Kind::header, static_cast<std::uint32_t>(appID)).isNull();
}

// QML numbers are doubles, which hold whole counts exactly up to 2^53.
double ArtworkFixtures::steamDiskSearches() const { return static_cast<double>(SteamArtwork::diskSearches()); }

void ArtworkFixtures::prefetchSteamArt(const QVariantList& appIDs) {
    // Assigning to a running jthread would ask it to stop; waiting first lets the earlier prefetch
    // finish its work.
    waitForPrefetch();
    std::vector<std::uint32_t> ids;
    for (const QVariant& appID : appIDs) ids.push_back(appID.toUInt());
    // The thread gets its own copy of the IDs, since the caller's list may be gone before it runs.
    prefetch_ = std::jthread([ids](std::stop_token stop) { SteamArtwork::prefetchMissing(ids, 6, std::move(stop)); });
}

void ArtworkFixtures::waitForPrefetch() {
    // Joins without asking for a stop. Nothing is joinable before the first prefetch or after an
    // earlier wait.
    if (prefetch_.joinable()) prefetch_.join();
}
