/*
 * Runs a real TolvaneStore over a bottle in a temporary folder and checks how its switches, menu
 * calls and Steam requests reach the bottle's configuration, the signals, the log and the banner.
 * The fixture clears the stored preferences, writes two copies of the configuration and hands the
 * store its fakes through StoreSources. Graphics writes finish off the GUI thread, so those tests
 * change a switch, call settle() and then read the file and the published state. Preferences and
 * files must be in place before the store is built, because it takes its starting values from
 * them.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/crossover/BottleGraphicsWrite.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/crossover/BottleSwitchKeys.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/platform/windows/FakeWindowService.h"
#include "tests/app/support/RawPreferences.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using catalogue::PictureQualityMode;
using model::GraphicsBackendID;
using patchers::BottleConfigPatcher;
using testing::kBottleSwitchKeys;
using testing::readFile;
using testing::TempDir;

// A configuration with the HUD shown and none of the graphics variables.
constexpr const char* kPlainConfig =
    "[Bottle]\n\"Description\" = \"Steam\"\n[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n";

// Reads the file again at each call, so the answer is what is on disk now and not what the store
// has published. The result is an optional, so comparing it with a string also fails when the key
// is absent.
std::optional<std::string> configValue(const fs::path& config, const char* key) {
    return BottleConfigPatcher::value(key, readFile(config));
}

// A store over a bottle in a temporary folder, whose Steam executable a test may leave out. The HUD settings
// write their own copy of the configuration, so a test can tell their writes from the store's.
class SwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences outlive a single fixture, so a value left behind by an earlier test
        // would change what the next store starts with.
        for (const std::string_view key : kBottleSwitchKeys) Defaults::removeName(key);
        // Both copies begin with the HUD shown while the settings below end up hidden. A later "0"
        // in either file therefore proves that a write happened.
        bottle.write("bottle/cxbottle.conf", kPlainConfig);
        bottle.write("hud/cxbottle.conf", kPlainConfig);
        // Once a toggle has changed, the settings' own start-up write can no longer land after the test's.
        hud.setVisible(true);
        // Going to shown and back makes two real changes and leaves the settings hidden, which is
        // the state the tests build on.
        hud.setVisible(false);
    }
    void TearDown() override {
        for (const std::string_view key : kBottleSwitchKeys) Defaults::removeName(key);
    }

    // The callbacks capture the fixture, and the tests keep their stores as locals, so a store is
    // gone before the members it reads. A test that needs other services changes its own copy of
    // the result before building the store.
    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return bottle.path() / "support"; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        result.scan = [] { return ScanResult{}; };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [this] { return config(); };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices{}; };
        // The store gets a pointer to the fixture's settings, so a change made through the store
        // can be checked directly on hud.
        result.hudSettings = &hud;
        // The path is returned whether or not the file exists. Calling installSteam() is what
        // makes it point at something.
        result.steamExecutable = [this] { return bottle.path() / "bottle/drive_c/Steam/steam.exe"; };
        // The request is recorded before the answer is given, so a refused request still shows up
        // in steamActions. The flag is read at call time, which lets a test change it while the
        // store lives.
        result.openSteamAction = [this](const steam::SteamAction& action) {
            steamActions.push_back(action);
            return steamReachable;
        };
        return result;
    }

    // A graphics write needs this file to exist in the bottle; without it the store leaves the
    // configuration untouched.
    void installSteam() const { bottle.write("bottle/drive_c/Steam/steam.exe", "MZ"); }
    fs::path config() const { return bottle.path() / "bottle/cxbottle.conf"; }
    fs::path hudConfig() const { return bottle.path() / "hud/cxbottle.conf"; }

    // Waits for the writes the store has started and for their results to reach it.
    static void settle(TolvaneStore& store) {
        // The order matters: flushing first lets the writes finish and post their results, and
        // only then is there something to deliver. The other way round, the results would still be
        // queued when the test looks. Only events addressed to this store are delivered.
        store.flushWrites();
        QCoreApplication::sendPostedEvents(&store);
    }

    // Declared before hud, whose callback builds its path from this folder. Members are destroyed
    // in reverse order, so the folder outlives the settings that write into it.
    TempDir bottle;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    // Points at the second copy of the configuration, so a change in this file comes from the
    // settings and a change in config() from the store.
    HUDSettings hud{[this] { return hudConfig(); }};
    std::vector<steam::SteamAction> steamActions;
    bool steamReachable = true;  // whether CrossOver's Wine takes the Steam requests
};

// The first three rows pair the other modes with panels of 144, 120 and 60 Hz and expect 60 each
// time. The 120 Hz mode takes the panel's rate up to its own limit: 60 stays 60, 100 stays 100 and
// 144 becomes 120.
TEST(BottleRefreshRate, OnlyThe120HzModeFollowsThePanel) {
    struct Row {
        PictureQualityMode mode;
        int panelHz;
        std::int64_t expected;
    };
    const std::vector<Row> rows = {
        {PictureQualityMode::maximumVisuals, 144, 60}, {PictureQualityMode::balanced60, 120, 60},
        {PictureQualityMode::batteryQuiet, 60, 60},    {PictureQualityMode::proMotion120, 60, 60},
        {PictureQualityMode::proMotion120, 100, 100},  {PictureQualityMode::proMotion120, 144, 120},
    };
    for (const Row& row : rows) {
        // Names the mode and panel in a failure message, since the rows share one assertion.
        SCOPED_TRACE(std::string(catalogue::textForm(row.mode)) + " at " + std::to_string(row.panelHz));
        EXPECT_EQ(bottleRefreshRate(row.mode, row.panelHz), row.expected);
    }
}

// One starting situation and the graphics state expected after a single write. The expected values
// are compared with the state the store publishes, which it has read back by then.
struct GraphicsRow {
    const char* name;
    std::vector<std::pair<std::string_view, QVariant>> stored;  // preferences the store starts from
    // Passed on to the call as it is; with none given, the write falls back to D3DMetal.
    std::optional<GraphicsBackendID> backend;
    const char* backendText;
    const char* dxmtConfig;
    bool metalFX;
    bool metal4;
    bool spatialUpscale;
};

// Covers the values a graphics write derives from the preferences: the frame limit follows the
// picture mode, and the upscale factor is added to the same string only when spatial upscaling is
// on. With nothing stored, MetalFX and Metal 4 are on, upscaling is off and the limit is 60.
TEST_F(SwitchesTest, GraphicsWritePutsTheSwitchesIntoTheBottle) {
    installSteam();
    const std::vector<GraphicsRow> rows = {
        {"no backend means D3DMetal at 60 Hz",
         {},
         std::nullopt,
         "d3dmetal",
         "d3d11.preferredMaxFrameRate=60;",
         true,
         true,
         false},
        {"the given backend",
         {},
         GraphicsBackendID::dxvk,
         "dxvk",
         "d3d11.preferredMaxFrameRate=60;",
         true,
         true,
         false},
        {"the 120 Hz mode on the 120 Hz panel the store starts with",
         {{prefs::kPictureMode.name, "proMotion120"}},
         GraphicsBackendID::dxmt,
         "dxmt",
         "d3d11.preferredMaxFrameRate=120;",
         true,
         true,
         false},
        {"switches as stored",
         {{prefs::kEnableMetalFX.name, false},
          {prefs::kEnableMetal4.name, false},
          {prefs::kEnableSpatialUpscale.name, true}},
         std::nullopt,
         "d3dmetal",
         "d3d11.preferredMaxFrameRate=60;d3d11.metalSpatialUpscaleFactor=1.33;",
         false,
         false,
         true},
    };
    for (const GraphicsRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the 120 Hz mode planted for the third row would still be stored in the
        // fourth, which expects a limit of 60.
        for (const std::string_view key : kBottleSwitchKeys) Defaults::removeName(key);
        // Has to come before the store is built, because these values are meant to be found at
        // start-up and not to arrive as a change.
        for (const auto& [key, value] : row.stored) tolvane::testing::plantPreference(key, value);
        // Starts each row from a file without graphics variables, so nothing written for the
        // previous row can satisfy this one.
        bottle.write("bottle/cxbottle.conf", kPlainConfig);
        TolvaneStore store(sources());
        store.applyGraphicsSettingsToBottle(row.backend);
        settle(store);
        // Stops the row here if nothing was published, since the next line dereferences the
        // optional.
        ASSERT_TRUE(store.bottles()->bottleGraphicsState().has_value());
        const patchers::GraphicsState& state = *store.bottles()->bottleGraphicsState();
        EXPECT_EQ(state.backend, row.backendText);
        EXPECT_EQ(state.dxmtConfig, row.dxmtConfig);
        EXPECT_EQ(state.metalFXEnabled, row.metalFX);
        EXPECT_EQ(state.metal4Enabled, row.metal4);
        EXPECT_EQ(state.spatialUpscaleEnabled, row.spatialUpscale);
        EXPECT_FALSE(state.advertiseAVX) << "never advertised by this write";
        EXPECT_TRUE(state.msyncEnabled);
        // Looks for the section header and its entry as one run of bytes, so reordering or
        // reformatting them would fail as well.
        EXPECT_NE(readFile(config()).find("[Bottle]\n\"Description\" = \"Steam\"\n"), std::string::npos)
            << "other sections are left alone";
    }
}

// The file says the HUD is shown while the saved choice is hidden. One graphics write has to
// settle that difference in the file and then announce both states in a fixed order.
TEST_F(SwitchesTest, GraphicsWriteCarriesTheSavedHUDChoicesAndPublishesGraphicsFirst) {
    installSteam();
    TolvaneStore store(sources());
    // The HUD state is already there before any write, so the later check on it shows a change and
    // not a first reading.
    ASSERT_TRUE(store.bottles()->bottleHUDState().has_value());
    ASSERT_TRUE(store.bottles()->bottleHUDState()->overlayEnabled) << "the file as the test wrote it";
    // Both signals append to one list, which keeps their relative order; two separate spies would
    // only give a count for each.
    std::vector<std::string> order;
    QObject::connect(store.bottles(), &EngineBottles::bottleGraphicsStateChanged, &store,
                     [&] { order.emplace_back("graphics"); });
    QObject::connect(store.bottles(), &EngineBottles::bottleHUDStateChanged, &store,
                     [&] { order.emplace_back("hud"); });

    store.applyGraphicsSettingsToBottle(std::nullopt);
    EXPECT_TRUE(order.empty()) << "published on the GUI thread after the write, not during the call";
    settle(store);
    EXPECT_EQ(order, (std::vector<std::string>{"graphics", "hud"}));
    ASSERT_TRUE(store.bottles()->bottleHUDState().has_value());
    EXPECT_FALSE(store.bottles()->bottleHUDState()->overlayEnabled) << "the saved choice (hidden) went into the bottle";
    EXPECT_TRUE(store.bottles()->bottleHUDState()->loggingEnabled) << "logging stays on";
    EXPECT_EQ(configValue(config(), "MTL_HUD_ENABLED"), "0");
}

// Tries both ways into the graphics write, the direct call and a switch assignment, with no Steam
// executable in the bottle. Neither may touch the file or announce a state.
TEST_F(SwitchesTest, GraphicsWriteIsSkippedWithoutSteamInTheBottle) {
    TolvaneStore store(sources());
    // Taken after the store is built, so the comparison covers just the two calls below.
    const std::string before = readFile(config());
    QSignalSpy graphics(store.bottles(), &EngineBottles::bottleGraphicsStateChanged);
    QSignalSpy hudState(store.bottles(), &EngineBottles::bottleHUDStateChanged);
    store.applyGraphicsSettingsToBottle(GraphicsBackendID::dxmt);
    store.bottleSwitches()->setEnableMetal4(false);
    settle(store);
    EXPECT_EQ(readFile(config()), before);
    EXPECT_FALSE(store.bottles()->bottleGraphicsState().has_value());
    EXPECT_EQ(graphics.count(), 0);
    EXPECT_EQ(hudState.count(), 0);
}

TEST_F(SwitchesTest, UnwritableBottleShowsWhatTheFileHolds) {
    installSteam();
    TolvaneStore store(sources());
    // Removed after the store has started, so the store has to notice the loss during the write.
    // The HUD state it may have read at start-up must then give way to none.
    fs::remove(config());
    store.applyGraphicsSettingsToBottle(std::nullopt);
    settle(store);
    EXPECT_FALSE(fs::exists(config())) << "a missing configuration is not created";
    EXPECT_FALSE(store.bottles()->bottleGraphicsState().has_value());
    EXPECT_FALSE(store.bottles()->bottleHUDState().has_value()) << "an unreadable file gives none";
}

TEST_F(SwitchesTest, LastSwitchChangeIsWhatTheBottleKeeps) {
    installSteam();
    TolvaneStore store(sources());
    // Even rounds switch on and odd rounds off, so round 19 leaves the switch off. The final
    // assignment is thus a real change, and an older write landing late would leave "0" in the
    // file.
    for (int round = 0; round < 20; ++round) store.bottleSwitches()->setEnableMetalFX(round % 2 == 0);
    store.bottleSwitches()->setEnableMetalFX(true);
    settle(store);
    EXPECT_EQ(configValue(config(), "D3DM_ENABLE_METALFX"), "1");
    EXPECT_TRUE(store.bottles()->bottleGraphicsState()->metalFXEnabled);
}

TEST_F(SwitchesTest, ResultsOfAWriteOutlivingTheStoreAreDropped) {
    installSteam();
    {
        // The inner scope destroys the store right after the call, with no settle() in between, so
        // the write may still be under way when the destructor runs.
        TolvaneStore store(sources());
        store.applyGraphicsSettingsToBottle(GraphicsBackendID::dxvk);
    }  // the store drains its writes as it goes; their results find no store
    // Gives anything still queued the chance to run now that the store is gone. The file check
    // afterwards shows that the write itself was completed and not abandoned.
    QCoreApplication::processEvents();
    EXPECT_EQ(configValue(config(), "CX_GRAPHICS_BACKEND"), "dxvk");
}

// One switch with its stored key, its setter, its change signal and the variable in which its new
// value becomes visible. The signal is a member pointer, so the same spy code serves the four
// rows.
struct SwitchRow {
    const char* name;
    std::string_view key;
    std::function<void(TolvaneStore&, bool)> assign;  // true: the value the store starts with
    void (BottleSwitches::*changed)();
    const char* variable;  // what the write puts into the bottle for the new value
    const char* newValue;
};

TEST_F(SwitchesTest, EveryAssignmentStoresAndWritesButOnlyChangesAnnounce) {
    installSteam();
    // The flag passed to assign means "same as at the start", not "on". Spatial upscaling starts
    // off, so its row negates the flag: true passes false to the setter, and false passes true.
    const std::vector<SwitchRow> rows = {
        {"MetalFX", prefs::kEnableMetalFX.name,
         [](TolvaneStore& s, bool same) { s.bottleSwitches()->setEnableMetalFX(same); },
         &BottleSwitches::enableMetalFXChanged, "D3DM_ENABLE_METALFX", "0"},
        {"Metal 4", prefs::kEnableMetal4.name,
         [](TolvaneStore& s, bool same) { s.bottleSwitches()->setEnableMetal4(same); },
         &BottleSwitches::enableMetal4Changed, "D3DM_MTL4", "0"},
        {"spatial upscaling", prefs::kEnableSpatialUpscale.name,
         [](TolvaneStore& s, bool same) { s.bottleSwitches()->setEnableSpatialUpscale(!same); },
         &BottleSwitches::enableSpatialUpscaleChanged, "DXMT_METALFX_SPATIAL_SWAPCHAIN", "1"},
        {"picture mode", prefs::kPictureMode.name,
         [](TolvaneStore& s, bool same) {
             // The new mode gives a limit of 120 because the store starts with a 120 Hz panel; the
             // starting mode would give 60.
             s.bottleSwitches()->setPictureModeText(same ? "maximumVisuals" : "proMotion120");
         },
         &BottleSwitches::pictureModeChanged, "DXMT_CONFIG", "d3d11.preferredMaxFrameRate=120;"},
    };
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string_view key : kBottleSwitchKeys) Defaults::removeName(key);
        bottle.write("bottle/cxbottle.conf", kPlainConfig);
        TolvaneStore store(sources());
        // Created after the store, so the count holds what the assignments below announce.
        QSignalSpy changed(store.bottleSwitches(), row.changed);

        // The unchanged value goes first, while the key is still absent and the file has no
        // graphics variables. Whatever turns up in either place must come from this assignment.
        row.assign(store, true);
        settle(store);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(Defaults::containsName(row.key)) << "stored although nothing changed";
        EXPECT_EQ(configValue(config(), "CX_GRAPHICS_BACKEND"), "d3dmetal") << "and written into the bottle";
        ASSERT_TRUE(store.bottles()->bottleGraphicsState().has_value());

        row.assign(store, false);
        settle(store);
        // The spy has been counting since before the first assignment, so one in total means that
        // the unchanged one was silent and the changed one announced once.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(configValue(config(), row.variable), row.newValue);
    }
    // Preferences are cleared at the start of a row and not at its end, so the last row's choice
    // is still stored here.
    EXPECT_EQ(Defaults::read(prefs::kPictureMode), "proMotion120");
}

// One press of a HUD switch. sameAsShown decides who writes the bottle: on a real change the
// settings do it, otherwise the store does.
struct HUDRow {
    const char* name;
    bool compactSwitch;  // false: the visibility switch
    bool pressTo;
    bool sameAsShown;
    const char* logLine;
};

// Nothing here waits with settle(): the files, states and log are checked as soon as the call
// returns. Steam is not installed either, so unlike a graphics write, a HUD write does not depend
// on it.
TEST_F(SwitchesTest, HUDSwitchRewritesTheBottleOnceAndLogs) {
    // The settings start hidden and compact.
    const std::vector<HUDRow> rows = {
        {"show", false, true, false, "Frame counter enabled in cxbottle.conf (background FPS logging remains on)."},
        {"hide while hidden", false, false, true,
         "Frame counter hidden in cxbottle.conf (background FPS logging remains on)."},
        {"full overlay", true, false, false, "MangoHud layout set to full overlay."},
        {"compact while compact", true, true, true, "MangoHud layout set to compact corner."},
    };
    for (const HUDRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row may have changed the settings, so they go back to hidden and compact.
        // This comes before the keys are removed and the files rewritten, because a change here
        // stores its key and writes the HUD copy again.
        hud.setVisible(false);
        hud.setCompact(true);
        Defaults::remove(prefs::kHUDVisible);
        Defaults::remove(prefs::kHUDCompact);
        bottle.write("bottle/cxbottle.conf", kPlainConfig);
        bottle.write("hud/cxbottle.conf", kPlainConfig);
        TolvaneStore store(sources());
        const prefs::FlagKey& key = row.compactSwitch ? prefs::kHUDCompact : prefs::kHUDVisible;
        // The settings are already at their starting values, so the spy sees just the press below.
        QSignalSpy flagChanged(store.bottleSwitches(), row.compactSwitch ? &BottleSwitches::hudCompactChanged
                                                                         : &BottleSwitches::hudVisibleChanged);

        if (row.compactSwitch) {
            store.setHUDCompact(row.pressTo);
        } else {
            store.setHUDVisible(row.pressTo);
        }
        EXPECT_EQ(row.compactSwitch ? store.bottleSwitches()->hudCompact() : store.bottleSwitches()->hudVisible(),
                  row.pressTo);
        EXPECT_EQ(row.compactSwitch ? hud.isCompact() : hud.isVisible(), row.pressTo);
        EXPECT_EQ(flagChanged.count(), row.sameAsShown ? 0 : 1);
        EXPECT_TRUE(store.appModel()->log().endsWith(QString::fromUtf8(row.logLine) + "\n"));
        if (row.sameAsShown) {
            EXPECT_FALSE(Defaults::contains(key)) << "the settings did nothing";
            // An unchanged value never reaches the second copy, so the store's write has to be
            // looked for in the bottle's own file.
            EXPECT_EQ(readFile(hudConfig()), kPlainConfig);
            // The store's own write: hidden and compact, logging kept on.
            EXPECT_EQ(configValue(config(), "MTL_HUD_ENABLED"), "0");
            EXPECT_EQ(configValue(config(), "MTL_HUD_LOG_ENABLED"), "1");
            ASSERT_TRUE(store.bottles()->bottleHUDState().has_value());
            EXPECT_FALSE(store.bottles()->bottleHUDState()->overlayEnabled) << "read back after the write";
            EXPECT_EQ(store.bottles()->bottleHUDState()->compact, true);
        } else {
            EXPECT_EQ(Defaults::storedFlag(key), row.pressTo) << "stored by the settings";
            EXPECT_NE(readFile(hudConfig()), kPlainConfig) << "written by the settings";
            // The untouched file shows that the store left the writing to the settings; in the
            // app, where both use one bottle, a second write would be redundant.
            EXPECT_EQ(readFile(config()), kPlainConfig) << "and not a second time by the store";
        }
    }
}

TEST_F(SwitchesTest, HUDSwitchOnAMissingBottleStillLogsAndShowsNoState) {
    TolvaneStore store(sources());
    ASSERT_TRUE(store.bottles()->bottleHUDState().has_value());
    fs::remove(config());
    // The HUD is already hidden, so this press takes the path on which the store writes the bottle
    // itself. The write finds no file, creates none and still logs the choice.
    store.setHUDVisible(false);
    EXPECT_FALSE(fs::exists(config()));
    EXPECT_FALSE(store.bottles()->bottleHUDState().has_value());
    EXPECT_TRUE(store.appModel()->log().contains("Frame counter hidden in cxbottle.conf"));
}

// CrossOver with Steam in the bottle; a started game keeps running.
EngineServices crossOverWithSteam(const fs::path& steamExecutable) {
    // The callbacks hold their own copy of the path, because the callers pass a temporary that is
    // gone once this function returns.
    EngineServices services;
    services.crossOverInstalled = [] { return true; };
    services.steamExecutable = [steamExecutable] { return steamExecutable; };
    services.discoverBottleName = [] { return QStringLiteral("Steam"); };
    services.bottleFolder = [steamExecutable] { return steamExecutable.parent_path(); };
    services.crossOverGames = [] { return std::vector<SteamGame>{}; };
    // The same process name is given for whichever game is asked about, and the next callback
    // reports it as running, so a game started with play() stays the running one.
    services.processNames = [](const SteamGame&) { return std::vector<std::string>{"Game.exe"}; };
    services.isAnyRunning = [](const std::vector<std::string>&) { return true; };
    // Accepts any arguments and starts nothing, so playing a game changes just the app's own
    // state.
    services.launchSteamGame = [](auto&&...) {};
    return services;
}

// The running game's title comes first, then its executable and that name without .exe, then the
// running name, then the generic names. The title appears twice because duplicates are kept.
TEST_F(SwitchesTest, WindowTokensNameTheRunningGameBeforeTheGenericNames) {
    installSteam();
    StoreSources withEngine = sources();
    withEngine.engineServices = [this] { return crossOverWithSteam(bottle.path() / "bottle/drive_c/Steam/steam.exe"); };
    TolvaneStore store(withEngine);
    const std::vector<std::string> generic = {"Steam", "Rockstar", "CrossOver", "wine"};
    EXPECT_EQ(store.activeGameWindowTokens(), generic) << "nothing running";

    // The spy must exist before bootstrap() is called, or a signal sent early would be missed and
    // the wait would time out.
    QSignalSpy detected(store.appModel(), &AppModel::bootstrapFinished);
    store.appModel()->bootstrap();
    ASSERT_TRUE(detected.wait(10000));
    ASSERT_TRUE(store.appModel()->isCrossOver());

    struct Row {
        const char* name;
        std::optional<QString> executable;
        std::vector<std::string> expected;
    };
    // Removing .exe ignores case and repeats: "Launch.exe.Exe" loses both endings and gives
    // "Launch", while the full name stays in the list beside it.
    const std::vector<Row> rows = {
        {"no executable detected", std::nullopt, {"Red Ridge", "Red Ridge"}},
        {"executable in capitals", "RR2.EXE", {"Red Ridge", "RR2.EXE", "RR2", "Red Ridge"}},
        {"every .exe goes", "Launch.exe.Exe", {"Red Ridge", "Launch.exe.Exe", "Launch", "Red Ridge"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SteamGame game;
        game.appID = 4321;
        game.name = "Red Ridge";
        game.installState = steam::InstallState::Installed;
        game.detectedExecutable = row.executable;
        store.appModel()->play(game);
        ASSERT_EQ(store.appModel()->runningName(), "Red Ridge");
        // The rows hold just the game's part; the generic names are appended here since they close
        // the list in each case.
        std::vector<std::string> expected = row.expected;
        expected.insert(expected.end(), generic.begin(), generic.end());
        EXPECT_EQ(store.activeGameWindowTokens(), expected);
    }
}

// Steam's window covers 1600 by 1000 and the game's 1280 by 720, so choosing by size alone would
// pick Steam. The game has to win through its tokens.
TEST_F(SwitchesTest, BringForwardPrefersTheRunningGameOverSteam) {
    installSteam();
    auto desktop = std::make_shared<testing::FakeWindowService>();
    desktop->add(1, 100, "steam.exe", "Steam", {0, 0, 1600, 1000});
    desktop->add(2, 200, "rr2.exe", "Red Ridge", {0, 0, 1280, 720});
    StoreSources withDesktop = sources();
    withDesktop.windows = desktop;
    withDesktop.engineServices = [this] {
        return crossOverWithSteam(bottle.path() / "bottle/drive_c/Steam/steam.exe");
    };
    TolvaneStore store(withDesktop);
    EXPECT_TRUE(store.bringGameWindowForward());
    EXPECT_EQ(desktop->activated, std::vector<std::uint64_t>{1}) << "nothing running: Steam's window";

    QSignalSpy detected(store.appModel(), &AppModel::bootstrapFinished);
    store.appModel()->bootstrap();
    ASSERT_TRUE(detected.wait(10000));
    SteamGame game;
    game.appID = 4321;
    game.name = "Red Ridge";
    game.installState = steam::InstallState::Installed;
    // No executable is set on the game, so rr2.exe is not among the tokens and the window is
    // matched through its title.
    store.appModel()->play(game);
    // Drops the activation from the first call, so the list compared below holds the second one
    // alone.
    desktop->activated.clear();
    EXPECT_TRUE(store.bringGameWindowForward());
    EXPECT_EQ(desktop->activated, std::vector<std::uint64_t>{2}) << "the game, though Steam's window is larger";

    StoreSources noDesktop = sources();
    noDesktop.windows = nullptr;
    EXPECT_FALSE(TolvaneStore(noDesktop).bringGameWindowForward());
}

// The id is a QVariant because that is how script hands it over, including values that are no id
// at all.
struct StoreRow {
    const char* name;
    QVariant appID;
    std::optional<steam::SteamAction> action;  // none: the request is ignored
    QString banner;
    QString logLine;
};

TEST_F(SwitchesTest, SteamStoreOpensThePageWithItsBannerAndLogLine) {
    // An unknown id still opens its own page, but the banner falls back to the store's name. The
    // fraction 730.5 must be ignored and not cut down to 730, which would open some other page.
    const std::vector<StoreRow> rows = {
        {"no id: the store's home", QVariant(), steam::SteamAction::storeHome(), "Opening Steam Store in Steam…",
         "Opened steam://store in CrossOver Steam."},
        {"a catalogue game", QVariant(1174180), steam::SteamAction::store(1174180),
         "Opening Red Dead Redemption 2 in Steam…", "Opened steam://store/1174180 in CrossOver Steam."},
        {"an id outside the catalogue", QVariant(987654), steam::SteamAction::store(987654),
         "Opening Steam Store in Steam…", "Opened steam://store/987654 in CrossOver Steam."},
        {"not an id", QVariant("store"), std::nullopt, "", ""},
        {"a fraction", QVariant(730.5), std::nullopt, "", ""},
    };
    for (const StoreRow& row : rows) {
        SCOPED_TRACE(row.name);
        steamActions.clear();
        TolvaneStore store(sources());
        store.openInSteamStoreValue(row.appID);
        // An ignored request leaves no trace: no action, no banner and no line claiming that
        // something was opened.
        if (!row.action) {
            EXPECT_TRUE(steamActions.empty());
            EXPECT_TRUE(store.bannerNotice().isEmpty());
            EXPECT_FALSE(store.appModel()->log().contains("Opened"));
            continue;
        }
        EXPECT_EQ(steamActions, std::vector{*row.action});
        EXPECT_EQ(store.bannerNotice(), row.banner);
        EXPECT_TRUE(store.appModel()->log().endsWith(row.logLine + "\n"));
    }
}

TEST_F(SwitchesTest, SteamStoreWithoutCrossOverSaysSoInsteadOfClaimingTheOpen) {
    // Set before the call because the fixture's callback reads it when the request is made.
    steamReachable = false;
    TolvaneStore store(sources());
    store.openInSteamStore(1174180);
    // The request is still made once; its refusal is what selects the failure texts.
    EXPECT_EQ(steamActions, std::vector{steam::SteamAction::store(1174180)});
    EXPECT_EQ(store.bannerNotice(), "Could not open Red Dead Redemption 2 in Steam: CrossOver is not available.");
    EXPECT_TRUE(store.appModel()->log().endsWith(
        "Could not open steam://store/1174180 in CrossOver Steam: CrossOver is not available.\n"));
    EXPECT_FALSE(store.appModel()->log().contains("Opened"));

    // The install dialog (the home page's "Get on Steam") is no different.
    store.installFromSteamStore(570, QStringLiteral("Dota 2"));
    EXPECT_EQ(steamActions.back(), steam::SteamAction::install(570));
    EXPECT_EQ(store.bannerNotice(),
              "Could not send one-click install for Dota 2 (App ID 570) to Steam: CrossOver is not available.");
    EXPECT_TRUE(store.appModel()->log().endsWith(
        "Could not trigger Steam install for Dota 2 (570): CrossOver is not available.\n"));
    EXPECT_FALSE(store.appModel()->log().contains("Triggered"));

    // The same store gets another try, so this also shows that an earlier refusal is not
    // remembered.
    steamReachable = true;
    store.installFromSteamStore(570, QStringLiteral("Dota 2"));
    EXPECT_EQ(store.bannerNotice(), "Sent one-click install for Dota 2 (App ID 570) to Steam.");
    EXPECT_TRUE(store.appModel()->log().endsWith("Triggered Steam install for Dota 2 (570).\n"));
}

// The Game menu's calls, made the way QML makes them, on the real store.
TEST_F(SwitchesTest, MenuCallsReachTheStoreFromScript) {
    auto desktop = std::make_shared<testing::FakeWindowService>();
    desktop->add(1, 100, "steam.exe", "Steam");
    StoreSources withDesktop = sources();
    withDesktop.windows = desktop;
    TolvaneStore store(withDesktop);
    QJSEngine engine;
    // The store lives on the stack and has no parent, so the engine would otherwise treat the
    // wrapped object as its own and could delete it. This has to be set before the object is
    // handed over.
    QJSEngine::setObjectOwnership(&store, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("store", engine.newQObject(&store));
    // Reports a script error with its text as a failure, so a method or property that script
    // cannot reach shows up even where the result is unused.
    const auto run = [&engine](const char* script) {
        const QJSValue result = engine.evaluate(QString::fromUtf8(script));
        EXPECT_FALSE(result.isError()) << result.toString().toStdString();
        return result;
    };

    // null and undefined arrive as different variants, yet both have to mean the store's home
    // page.
    run("store.openInSteamStoreValue(null)");
    run("store.openInSteamStoreValue(undefined)");
    run("store.openInSteamStoreValue(730)");
    EXPECT_EQ(steamActions, (std::vector{steam::SteamAction::storeHome(), steam::SteamAction::storeHome(),
                                         steam::SteamAction::store(730)}));
    // The HUD starts hidden, so the negation passes true. The expression also needs the switches
    // object and its property to be readable from script.
    run("store.setHUDVisible(!store.bottleSwitches.hudVisible)");
    EXPECT_TRUE(store.bottleSwitches()->hudVisible());
    EXPECT_TRUE(run("store.bottleSwitches.hudVisible").toBool());
    run("store.setHUDCompact(false)");
    EXPECT_FALSE(hud.isCompact());
    EXPECT_TRUE(run("store.bringGameWindowForward()").toBool());
    EXPECT_EQ(desktop->activated, std::vector<std::uint64_t>{1});
}

}  // namespace
}  // namespace tolvane::app
