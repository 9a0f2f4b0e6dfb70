#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/optimize/steam/SteamRootFacts.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/optimize/BottleFixture.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::readFile;

const QStringList kStoreKeys = {"tolvane.pictureMode", "tolvane.enableMetalFX", "tolvane.enableMetal4",
                                "tolvane.enableSpatialUpscale", "tolvane.savedGameKeys"};

// The preferences as another program may have left them: raw values, texts included.
void storeRaw(const QString& key, const QVariant& value) {
    QSettings settings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio"));
    settings.setValue(key, value);
    settings.sync();
}

void clearStoreKeys() {
    for (const QString& key : kStoreKeys) Defaults::remove(key);
}

SteamGame game(std::uint32_t appID, const char* name) {
    SteamGame result;
    result.appID = appID;
    result.name = name;
    result.installDir = name;
    result.installState = steam::InstallState::Installed;
    result.sourceEngine = "CrossOver";
    return result;
}

// A scan that can be held until the test releases it, counting how often it ran.
class ScanGate {
public:
    ScanResult run() {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        return result_;
    }
    void hold() { const std::lock_guard lock(mutex_); open_ = false; }
    void release() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int started() { const std::lock_guard lock(mutex_); return started_; }
    void setResult(ScanResult result) { const std::lock_guard lock(mutex_); result_ = std::move(result); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int started_ = 0;
    ScanResult result_;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { clearStoreKeys(); }
    void TearDown() override { clearStoreKeys(); }

    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [folder = support.path() / "Tolvane"] { return folder; };
        result.hostSnapshot = [] {
            model::HostSnapshot host;
            host.model = "Initial Box";
            return host;
        };
        result.scan = [this] { return gate.run(); };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [this] { return bottleConfig(); };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices::system(); };
        result.hudSettings = &hud;
        return result;
    }

    fs::path supportFile(const char* name) const { return support.path() / "Tolvane" / name; }
    fs::path bottleConfig() const { return support.path() / "bottle/cxbottle.conf"; }

    TempDir support;
    ScanGate gate;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime = std::make_shared<optimize::testing::ScriptedRuntime>();
    // The HUD settings write their own copy in the background; the store reads `bottleConfig()`.
    optimize::HUDSettings hud{[this] { return support.path() / "hud/cxbottle.conf"; }};
};

TEST_F(StoreTest, FreshStoreShowsItsInitialValues) {
    const TolvaneStore store(sources());
    EXPECT_EQ(store.selectedSectionRaw(), "home");
    EXPECT_EQ(store.selectedSectionTitle(), "Command Center");
    EXPECT_FALSE(store.selectedGameID().has_value());
    EXPECT_EQ(store.panelPixelResolution(), "3456x2234");
    EXPECT_EQ(store.panelRefreshHz(), 120);
    EXPECT_EQ(store.refreshRevision(), 0);
    EXPECT_FALSE(store.isRefreshing());
    EXPECT_EQ(store.hostModel(), "Initial Box");
    EXPECT_EQ(store.gameCount(), 0);
    EXPECT_TRUE(store.benchmarkHistory().empty());
    EXPECT_FALSE(fs::exists(support.path() / "Tolvane")) << "nothing is written before the first change";
}

struct DefaultsRow {
    const char* name;
    std::vector<std::pair<QString, QVariant>> stored;
    QString pictureMode;
    bool metalFX;
    bool metal4;
    bool spatialUpscale;
    QStringList savedGameKeys;
};

TEST_F(StoreTest, PreferencesGiveTheDefaultTable) {
    const std::vector<DefaultsRow> rows = {
        {"no keys at all", {}, "maximumVisuals", true, true, false, {}},
        {"booleans stored as booleans",
         {{"tolvane.enableMetalFX", false}, {"tolvane.enableMetal4", false}, {"tolvane.enableSpatialUpscale", true}},
         "maximumVisuals", false, false, true, {}},
        {"booleans stored as the texts true and false",
         {{"tolvane.enableMetalFX", "false"}, {"tolvane.enableMetal4", "false"}, {"tolvane.enableSpatialUpscale", "true"}},
         "maximumVisuals", false, false, true, {}},
        {"other texts are not booleans",
         {{"tolvane.enableMetalFX", "no"}, {"tolvane.enableMetal4", "0"}, {"tolvane.enableSpatialUpscale", "yes"}},
         "maximumVisuals", true, true, false, {}},
        {"numbers are not booleans",
         {{"tolvane.enableMetalFX", 0}, {"tolvane.enableSpatialUpscale", 1}}, "maximumVisuals", true, true, false, {}},
        {"known picture mode", {{"tolvane.pictureMode", "proMotion120"}}, "proMotion120", true, true, false, {}},
        {"picture mode in other letter case", {{"tolvane.pictureMode", "ProMotion120"}}, "maximumVisuals", true, true, false, {}},
        {"unknown picture mode", {{"tolvane.pictureMode", "cinematic"}}, "maximumVisuals", true, true, false, {}},
        {"saved game keys", {{"tolvane.savedGameKeys", R"(["steam:730","local:abc","steam:730"])"}},
         "maximumVisuals", true, true, false, {"steam:730", "local:abc"}},
    };
    for (const DefaultsRow& row : rows) {
        SCOPED_TRACE(row.name);
        clearStoreKeys();
        for (const auto& [key, value] : row.stored) storeRaw(key, value);
        const TolvaneStore store(sources());
        EXPECT_EQ(store.pictureModeText(), row.pictureMode);
        EXPECT_EQ(store.enableMetalFX(), row.metalFX);
        EXPECT_EQ(store.enableMetal4(), row.metal4);
        EXPECT_EQ(store.enableSpatialUpscale(), row.spatialUpscale);
        EXPECT_EQ(store.savedGameKeys(), row.savedGameKeys);
    }
}

TEST_F(StoreTest, SettersStoreOnEveryAssignmentAndAnnounceOnlyChanges) {
    TolvaneStore store(sources());
    QSignalSpy metalFX(&store, &TolvaneStore::enableMetalFXChanged);
    QSignalSpy picture(&store, &TolvaneStore::pictureModeChanged);
    ASSERT_FALSE(Defaults::contains("tolvane.enableMetalFX"));
    store.setEnableMetalFX(true);  // the value it already has
    EXPECT_EQ(metalFX.count(), 0);
    EXPECT_EQ(Defaults::flag("tolvane.enableMetalFX"), true) << "stored although nothing changed";
    store.setEnableMetalFX(false);
    EXPECT_EQ(metalFX.count(), 1);
    EXPECT_EQ(Defaults::flag("tolvane.enableMetalFX"), false);

    store.setPictureModeText("maximumVisuals");
    EXPECT_EQ(picture.count(), 0);
    EXPECT_EQ(Defaults::text("tolvane.pictureMode"), "maximumVisuals");
    store.setPictureModeText("batteryQuiet");
    store.setPictureModeText("Battery");  // no such mode: ignored
    EXPECT_EQ(picture.count(), 1);
    EXPECT_EQ(TolvaneStore(sources()).pictureModeText(), "batteryQuiet");

    QSignalSpy section(&store, &TolvaneStore::selectedSectionChanged);
    store.setSelectedSectionRaw("webGames");
    store.setSelectedSectionRaw("webGames");
    store.setSelectedSectionRaw("WebGames");
    EXPECT_EQ(section.count(), 1);
    EXPECT_EQ(store.selectedSectionTitle(), "Instant Web Games");
}

TEST_F(StoreTest, SelectedGameFollowsTheIdAndTheGames) {
    TolvaneStore store(sources());
    QSignalSpy selected(&store, &TolvaneStore::selectedGameChanged);
    store.setSelectedGameIDValue(730);
    EXPECT_FALSE(store.hasSelectedGame()) << "no such game yet";
    ScanResult result;
    result.games = {game(570, "Lane Wars"), game(730, "Counter Arena")};
    result.games[1].installState = steam::InstallState::Downloading;
    gate.setResult(result);
    store.refreshEverything(false);
    QTRY_VERIFY(!store.isRefreshing());
    EXPECT_EQ(store.selectedGameName(), "Counter Arena") << "a selection the user made is kept";
    EXPECT_FALSE(store.selectedGamePlayable());
    EXPECT_GE(selected.count(), 2);
    for (const QVariant& rejected : {QVariant(-1), QVariant(4294967296LL), QVariant(1.5), QVariant("x")}) {
        store.setSelectedGameIDValue(rejected);
        EXPECT_EQ(store.selectedGameID(), 730U);
    }
    store.setSelectedGameIDValue(QVariant());
    EXPECT_FALSE(store.selectedGameID().has_value());
}

TEST_F(StoreTest, RescanPublishesInItsFixedOrder) {
    TolvaneStore store(sources());
    ScanResult result;
    result.games = {game(220, "Half Orbit"), game(440, "Team Fort")};
    result.cxBottles = {"Steam", "Games"};
    result.host.model = "Scanned Box";
    result.externalGames = {stores::ExternalStoreGame{"epic-1", stores::ExternalStoreKind::epic, "Rift", "/x", {}, {}, {}}};
    result.vmInstalled = true;
    result.freeGB = 321.5;
    gate.setResult(result);

    std::vector<std::string> order;
    const auto record = [&](const char* name, auto signal) {
        QObject::connect(&store, signal, &store, [&order, name] { order.emplace_back(name); });
    };
    record("host", &TolvaneStore::hostSnapshotChanged);
    record("games", &TolvaneStore::gamesChanged);
    record("bottles", &TolvaneStore::crossOverBottlesChanged);
    record("externalGames", &TolvaneStore::externalStoreGamesChanged);
    record("vm", &TolvaneStore::steamOSVMInstalledChanged);
    record("freeDisk", &TolvaneStore::freeDiskGBChanged);
    record("selection", &TolvaneStore::selectedGameIDChanged);
    record("lastRefreshedAt", &TolvaneStore::lastRefreshedAtChanged);
    record("isRefreshing", &TolvaneStore::isRefreshingChanged);

    store.refreshEverything(false);
    EXPECT_TRUE(store.isRefreshing());
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    ASSERT_TRUE(finished.wait(10000));
    const std::vector<std::string> expected = {"isRefreshing", "host", "games", "bottles", "externalGames", "vm",
                                               "freeDisk", "selection", "lastRefreshedAt", "isRefreshing"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(store.selectedGameID(), 220U) << "the first game is selected when none was";
    EXPECT_EQ(store.hostModel(), "Scanned Box");
    EXPECT_EQ(store.crossOverBottles(), (QStringList{"Steam", "Games"}));
    EXPECT_EQ(store.freeDiskGBValue().toDouble(), 321.5);
    EXPECT_EQ(store.refreshRevision(), 0) << "a background rescan leaves the revision";
    EXPECT_TRUE(store.lastRefreshedAt().isValid());

    QTest::qWait(20);  // a later end time
    order.clear();
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(order, (std::vector<std::string>{"isRefreshing", "lastRefreshedAt", "isRefreshing"}))
        << "an unchanged scan announces nothing but the rescan itself";
}

TEST_F(StoreTest, RescanOverAFakeBottleTreePublishesWhatTheBottleHolds) {
    const optimize::testing::BottleFixture fixture;
    const fs::path home = fixture.path("home");
    const testing::ScopedEnv homeVariable("HOME", home.string());
    const testing::ScopedEnv bottleVariable("TOLVANE_CX_BOTTLE", std::nullopt);
    StoreSources real = StoreSources::system();
    real.supportFolder = sources().supportFolder;
    TolvaneStore store(real);
    EXPECT_EQ(store.activeCrossOverBottle(), "Steam");

    std::vector<std::string> order;
    const auto record = [&](const char* name, auto signal) {
        QObject::connect(&store, signal, &store, [&order, name] { order.emplace_back(name); });
    };
    record("games", &TolvaneStore::gamesChanged);
    record("bottles", &TolvaneStore::crossOverBottlesChanged);
    record("account", &TolvaneStore::signedInSteamAccountChanged);
    record("cloud", &TolvaneStore::steamCloudStatesChanged);
    record("playtime", &TolvaneStore::steamPlaytimeChanged);
    record("appInfo", &TolvaneStore::steamAppInfoChanged);
    record("achievements", &TolvaneStore::steamAchievementsChanged);
    record("level", &TolvaneStore::steamPlayerLevelChanged);
    record("selection", &TolvaneStore::selectedGameIDChanged);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(order, (std::vector<std::string>{"games", "bottles", "account", "cloud", "playtime", "appInfo",
                                               "achievements", "level", "selection"}));

    std::vector<std::uint32_t> ids;
    for (const SteamGame& found : store.games()) ids.push_back(found.appID);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{292030, 800, 1174180, 500})) << "playable first, then by name";
    EXPECT_EQ(store.selectedGameID(), 292030U);
    EXPECT_EQ(store.crossOverBottles(), QStringList{"Steam"});
    ASSERT_TRUE(store.signedInSteamAccount().has_value());
    EXPECT_EQ(store.signedInSteamAccount()->accountName, "bravo");
    EXPECT_EQ(store.steamCloudStates(), (SteamCloudStates{{292030, true}, {1174180, false}}));
    const optimize::SteamRoots roots{fixture.root(0)};
    EXPECT_EQ(store.steamPlaytime(), optimize::steamPlaytimeRecords(roots));
    EXPECT_FALSE(store.steamPlaytime().empty());
    EXPECT_EQ(store.steamPlayerLevel(), optimize::steamPlayerLevel(roots));
    EXPECT_EQ(store.steamAppInfo().at(1174180).name, "Red Dead Redemption 2");
    EXPECT_EQ(store.steamAchievements().at(1174180).unlockedCount, 3);
}

TEST_F(StoreTest, BootstrapDetectsTheEngineThenRescans) {
    TolvaneStore store(sources());
    QSignalSpy detected(store.appModel(), &AppModel::bootstrapFinished);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.bootstrap();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(detected.count(), 1) << "the engine detection ran first";
    EXPECT_FALSE(finished.at(0).at(0).toBool()) << "not started by the user";
    EXPECT_EQ(gate.started(), 1);
    EXPECT_EQ(store.refreshRevision(), 0);
}

TEST_F(StoreTest, OptimizerFollowsTheGamesAndTheSelection) {
    TolvaneStore store(sources());
    ScanResult result;
    result.games = {game(220, "Half Orbit"), game(440, "Team Fort")};
    gate.setResult(result);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(store.optimizer()->games(), result.games);
    ASSERT_TRUE(store.optimizer()->selectedGame().has_value());
    EXPECT_EQ(store.optimizer()->selectedGame()->appID, 220U);
    store.setSelectedGameID(440);
    EXPECT_EQ(store.optimizer()->selectedGame()->appID, 440U);
    store.setSelectedGameID(999);  // no such game: the optimizer keeps its choice
    EXPECT_EQ(store.optimizer()->selectedGame()->appID, 440U);
}

TEST_F(StoreTest, CompletedBenchmarkGoesIntoTheHistory) {
    TolvaneStore store(sources());
    model::BenchmarkReport report;
    report.psi = 0.42;
    report.machineModel = "Bench Box";
    store.optimizer()->onBenchmarkCompleted(report, model::GameProfile{});
    store.flushWrites();
    ASSERT_EQ(store.benchmarkCount(), 1);
    EXPECT_EQ(storefiles::loadBenchmarkHistory(supportFile("benchmark-history.json")), std::vector{report});
}

TEST_F(StoreTest, HudFlagsMirrorTheSharedSettingsAndRereadTheBottle) {
    support.write("bottle/cxbottle.conf", "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n");
    TolvaneStore store(sources());
    EXPECT_EQ(store.hudVisible(), hud.isVisible());
    EXPECT_EQ(store.hudCompact(), hud.isCompact());
    ASSERT_TRUE(store.bottleHUDState().has_value()) << "read at construction";
    EXPECT_TRUE(store.bottleHUDState()->overlayEnabled);
    QSignalSpy visible(&store, &TolvaneStore::hudVisibleChanged);
    QSignalSpy hudState(&store, &TolvaneStore::bottleHUDStateChanged);
    support.write("bottle/cxbottle.conf", "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"0\"\n");
    hud.setVisible(hud.isVisible());
    EXPECT_EQ(visible.count(), 0) << "the same value delivers nothing";
    EXPECT_TRUE(store.bottleHUDState()->overlayEnabled) << "and reads nothing";
    hud.setVisible(!hud.isVisible());
    EXPECT_EQ(visible.count(), 1);
    EXPECT_EQ(store.hudVisible(), hud.isVisible());
    EXPECT_EQ(hudState.count(), 1);
    EXPECT_FALSE(store.bottleHUDState()->overlayEnabled) << "the bottle was read again";
    fs::remove(bottleConfig());
    hud.setCompact(!hud.isCompact());
    EXPECT_EQ(store.hudCompact(), hud.isCompact());
    EXPECT_FALSE(store.bottleHUDState().has_value()) << "an unreadable configuration gives none";
}

TEST_F(StoreTest, RescanAskedForDuringARescanRunsExactlyOnceMore) {
    TolvaneStore store(sources());
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    gate.hold();
    store.refreshEverything(false);
    QTRY_COMPARE(gate.started(), 1);
    store.refreshEverything(false);
    store.refreshEverything(true);
    store.refreshEverything(false);
    EXPECT_EQ(gate.started(), 1) << "no second scan while one runs";
    gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(gate.started(), 2);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(finished.at(1).at(0).toBool()) << "one of the waiting requests came from the user";
    EXPECT_EQ(store.refreshRevision(), 1);
    EXPECT_FALSE(store.isRefreshing());
}

TEST_F(StoreTest, UserStartedRescanLastsAtLeastItsMinimum) {
    TolvaneStore store(sources());
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    QElapsedTimer clock;
    clock.start();
    store.refreshEverything(true);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_EQ(store.refreshRevision(), 1);
}

TEST_F(StoreTest, OverridesRoundTripThroughTheFile) {
    {
        TolvaneStore store(sources());
        catalogue::PerGameOverride entry;
        entry.resolution = "2560x1600";
        entry.customLaunchArguments = "-dx11 -windowed";
        store.setGameOverride(730, entry);
        catalogue::PerGameOverride other;
        other.fillScreen = false;
        store.setGameOverride(570, other);
        store.persistOverrides();
        store.setGameOverride(570, catalogue::PerGameOverride{});  // emptied: removed
        store.persistOverrides();
    }  // the store's writes are drained when it goes
    const std::string text = readFile(supportFile("game-overrides.json"));
    EXPECT_EQ(text, R"([730,{"resolution":"2560x1600","customLaunchArguments":"-dx11 -windowed"}])");
    const TolvaneStore reloaded(sources());
    ASSERT_EQ(reloaded.gameOverrides().size(), 1U);
    EXPECT_EQ(reloaded.gameOverrides().at(730).customLaunchArguments, "-dx11 -windowed");
}

TEST_F(StoreTest, UnreadableHistoryIsMovedAsideAndANewOneWritten) {
    const TempDir& folder = support;
    folder.write("Tolvane/telemetry-history.json", "[{\"id\":\"not-a-uuid\"");
    TolvaneStore store(sources());
    EXPECT_TRUE(store.runHistory().empty());
    EXPECT_FALSE(fs::exists(supportFile("telemetry-history.json")));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(support.path() / "Tolvane")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_NE(aside[0].filename().string().find("telemetry-history.json.unreadable-"), std::string::npos);

    telemetry::RunSessionRecord run{model::Uuid::random()};
    run.appID = 730;
    run.gameName = "Counter Arena";
    store.setRunHistory({run});
    store.persistRunHistory();
    store.flushWrites();
    EXPECT_EQ(storefiles::loadRunHistory(supportFile("telemetry-history.json")), std::vector{run});
    EXPECT_EQ(readFile(aside[0]), "[{\"id\":\"not-a-uuid\"");
}

TEST_F(StoreTest, BenchmarkHistoryKeepsTheNewest25) {
    TolvaneStore store(sources());
    for (int index = 0; index < 26; ++index) {
        model::BenchmarkReport report;
        report.psi = index / 100.0;
        report.machineModel = "Box";
        store.recordBenchmark(report);
    }
    store.flushWrites();
    ASSERT_EQ(store.benchmarkCount(), 25);
    EXPECT_EQ(store.benchmarkHistory().front().psi, 0.25);
    EXPECT_EQ(store.benchmarkHistory().back().psi, 0.01);
    EXPECT_EQ(storefiles::loadBenchmarkHistory(supportFile("benchmark-history.json")), store.benchmarkHistory());
}

TEST_F(StoreTest, TransientBannerClearsOnlyItsOwnText) {
    TolvaneStore store(sources());
    QElapsedTimer clock;
    clock.start();
    store.showTransientBanner("Short", 0.2);
    QTRY_VERIFY_WITH_TIMEOUT(store.bannerNotice().isEmpty(), 3000);
    EXPECT_GE(clock.elapsed(), 950) << "at least one second";

    store.showTransientBanner("First", 1.0);
    QTest::qWait(500);
    store.showTransientBanner("Second", 1.0);
    QTest::qWait(700);
    EXPECT_EQ(store.bannerNotice(), "Second") << "the first one's clearing was cancelled";
    QTRY_VERIFY_WITH_TIMEOUT(store.bannerNotice().isEmpty(), 3000);

    store.showTransientBanner("Pending", 1.0);
    store.setBannerNotice("Set directly");
    QTest::qWait(1300);
    EXPECT_EQ(store.bannerNotice(), "Set directly");
}

}  // namespace
}  // namespace tolvane::app
