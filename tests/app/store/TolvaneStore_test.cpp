/*
 * Exercises the store as a whole: starting values, preferences, rescans, state files, banners and
 * batch imports. StoreTest hands it replaceable sources, chiefly a scan the test can hold and
 * release, a scripted runtime and a fake desktop, so a test decides what a rescan finds; two tests
 * use the system's sources over a made-up home folder instead. Signals are counted with spies or
 * collected by name to check their order. Rescans and writes end later than the calls that start
 * them, so tests wait for a signal, poll, or call flushWrites first. Preferences outlive a store,
 * so the fixture clears them around each test.
 */
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/bottlesteam/SteamRootFacts.h"
#include "app/import/ArchiveImport.h"
#include "app/import/GameExtractRoots.h"
#include "app/import/ImportedGamesFile.h"
#include "app/launch/RunHistoryFile.h"
#include "app/launchers/PCLauncherHub.h"
#include "app/paths/Paths.h"
#include "app/performance/BenchmarkHistoryFile.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/optimize/BottleFixture.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/platform/windows/FakeWindowService.h"
#include "tests/app/support/LoggedWarnings.h"
#include "tests/app/support/RawPreferences.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;

// The preferences that are removed around each test. A test that makes the store write a further
// key has to add it here, or its value is still there when the next test builds a store.
const std::string_view kStoreKeys[] = {prefs::kPictureMode.name,      prefs::kEnableMetalFX.name,
                                       prefs::kEnableMetal4.name,     prefs::kEnableSpatialUpscale.name,
                                       prefs::kSavedGameKeys.name,    prefs::kWhiskyToolPath.name,
                                       prefs::kSelectedGameAppID.name};

void clearStoreKeys() {
    for (const std::string_view key : kStoreKeys) Defaults::removeName(key);
}

// The install folder simply takes the game's name. The game comes out installed; a test that needs
// another state changes installState afterwards, as the one with a downloading game does.
SteamGame installedSteamGame(std::uint32_t appID, const char* name) {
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
    // Runs on the scan's own thread. It counts and announces itself before it waits, so a test can
    // tell that a held scan has begun. The result is copied after the wait and under the lock, so
    // a setResult made while the scan is held is still what that scan returns.
    ScanResult run() {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        // Waiting gives up the mutex, which is what lets release, started and setResult take it
        // meanwhile. The predicate covers wake-ups without cause and lets a scan through at once
        // when the gate is already open.
        changed_.wait(lock, [this] { return open_; });
        return result_;
    }
    void hold() {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void release() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    void setResult(ScanResult result) {
        const std::lock_guard lock(mutex_);
        result_ = std::move(result);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Open from the start, so a test that does not call hold gets its scan result without delay.
    bool open_ = true;
    int started_ = 0;
    ScanResult result_;
};

// The names of the store's published changes in the order they were announced.
class PublishOrder {
public:
    explicit PublishOrder(TolvaneStore& store) : store_(store) {}
    // The store is the context object of the connection, so the connection ends with it. The
    // lambda takes no arguments, which lets signals with different parameters go through one
    // template. The name is kept as a pointer until the signal fires, so it has to outlive the
    // connection, as the literals passed here do.
    template <typename Sender, typename Signal>
    void watch(const Sender* sender, const char* name, Signal signal) {
        QObject::connect(sender, signal, &store_, [this, name] { names.emplace_back(name); });
    }
    // Repeats are kept, since a flag that goes up and down again is announced twice. Clearing the
    // list between two rescans leaves just the second one's announcements.
    std::vector<std::string> names;

private:
    TolvaneStore& store_;
};

class StoreTest : public ::testing::Test {
protected:
    // Clearing beforehand as well covers keys left by a run that broke off before its TearDown.
    // The stores are locals of the test bodies, so they are gone by the time TearDown clears the
    // keys again.
    void SetUp() override { clearStoreKeys(); }
    void TearDown() override { clearStoreKeys(); }

    // The sources that capture this read the fixture when the store calls them, so a test may
    // change the launchers, the full resolution flag or the gate's result after building a store.
    // The desktop and the HUD settings are handed over right here; the latter as a plain pointer,
    // so hud has to outlive the store.
    StoreSources sources() {
        StoreSources result;
        // The path is copied into the lambda, but the folder itself is not created. That it is
        // missing is how the first test sees that a new store has written nothing.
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
        result.launchers = [this] { return launchers; };
        result.windows = desktop;
        result.fullResolutionBottle = [this] { return fullResolution; };
        return result;
    }

    fs::path supportFile(const char* name) const { return support.path() / "Tolvane" / name; }
    fs::path bottleConfig() const { return support.path() / "bottle/cxbottle.conf"; }

    // Declared first and therefore destroyed last: hud, which writes below this folder in the
    // background, is gone before the folder is.
    TempDir support;
    ScanGate gate;
    // Read when a store is built. A rescan publishes the launchers of its ScanResult instead, so a
    // test that wants them to stay the same has to fill in both.
    std::vector<PCLauncherStatus> launchers;
    std::shared_ptr<testing::FakeWindowService> desktop = std::make_shared<testing::FakeWindowService>();
    bool fullResolution = false;
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    // The HUD settings write their own copy in the background; the store reads `bottleConfig()`.
    HUDSettings hud{[this] { return support.path() / "hud/cxbottle.conf"; }};
};

TEST_F(StoreTest, FreshStoreShowsItsInitialValues) {
    // On a const store steamLibrary() gives a reference, while the other tests, with a mutable
    // store, get a pointer from it. That is why the calls below use a dot there.
    const TolvaneStore store(sources());
    EXPECT_EQ(store.selectedSectionRaw(), "home");
    EXPECT_EQ(store.selectedSectionTitle(), "Command Center");
    EXPECT_FALSE(store.steamLibrary().selectedGameID().has_value());
    EXPECT_EQ(store.machine()->panelPixelResolution(), "3456x2234");
    EXPECT_EQ(store.machine()->panelRefreshHz(), 120);
    EXPECT_EQ(store.refreshRevision(), 0);
    EXPECT_FALSE(store.isRefreshing());
    EXPECT_EQ(store.machine()->hostModel(), "Initial Box");
    EXPECT_EQ(store.steamLibrary().gameCount(), 0);
    EXPECT_TRUE(store.histories()->benchmarkHistory().empty());
    EXPECT_FALSE(fs::exists(support.path() / "Tolvane")) << "nothing is written before the first change";
}

// The stored list holds the raw values to plant, and the fields after it are what the store must
// make of them. An empty list leaves the keys absent and so shows the defaults.
struct DefaultsRow {
    const char* name;
    std::vector<std::pair<std::string_view, QVariant>> stored;
    QString pictureMode;
    bool metalFX;
    bool metal4;
    bool spatialUpscale;
    QStringList savedGameKeys;
};

TEST_F(StoreTest, PreferencesGiveTheDefaultTable) {
    // A value that must be refused is planted as the opposite of the default, so accepting it
    // would show. MetalFX defaults to on, so "no" and 0 would turn it off; the spatial upscale
    // defaults to off, so "yes" and 1 would turn it on. In the last row three saved keys become
    // two: the second steam:730 is dropped and the order of first appearance stays.
    const std::vector<DefaultsRow> rows = {
        {"no keys at all", {}, "maximumVisuals", true, true, false, {}},
        {"booleans stored as booleans",
         {{prefs::kEnableMetalFX.name, false},
          {prefs::kEnableMetal4.name, false},
          {prefs::kEnableSpatialUpscale.name, true}},
         "maximumVisuals",
         false,
         false,
         true,
         {}},
        {"booleans stored as the texts true and false",
         {{prefs::kEnableMetalFX.name, "false"},
          {prefs::kEnableMetal4.name, "false"},
          {prefs::kEnableSpatialUpscale.name, "true"}},
         "maximumVisuals",
         false,
         false,
         true,
         {}},
        {"other texts are not booleans",
         {{prefs::kEnableMetalFX.name, "no"},
          {prefs::kEnableMetal4.name, "0"},
          {prefs::kEnableSpatialUpscale.name, "yes"}},
         "maximumVisuals",
         true,
         true,
         false,
         {}},
        {"numbers are not booleans",
         {{prefs::kEnableMetalFX.name, 0}, {prefs::kEnableSpatialUpscale.name, 1}},
         "maximumVisuals",
         true,
         true,
         false,
         {}},
        {"known picture mode", {{prefs::kPictureMode.name, "proMotion120"}}, "proMotion120", true, true, false, {}},
        {"picture mode in other letter case",
         {{prefs::kPictureMode.name, "ProMotion120"}},
         "maximumVisuals",
         true,
         true,
         false,
         {}},
        {"unknown picture mode", {{prefs::kPictureMode.name, "cinematic"}}, "maximumVisuals", true, true, false, {}},
        {"saved game keys",
         {{prefs::kSavedGameKeys.name, R"(["steam:730","local:abc","steam:730"])"}},
         "maximumVisuals",
         true,
         true,
         false,
         {"steam:730", "local:abc"}},
    };
    for (const DefaultsRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The values planted for the row before are still in the settings, and a row that names
        // fewer keys would otherwise inherit them.
        clearStoreKeys();
        // Planted as raw values rather than through the store's setters, so that texts and numbers
        // can sit where the store itself would put a boolean. The store is built afterwards and so
        // meets them when it starts.
        for (const auto& [key, value] : row.stored) tolvane::testing::plantPreference(key, value);
        const TolvaneStore store(sources());
        EXPECT_EQ(store.bottleSwitches()->pictureModeText(), row.pictureMode);
        EXPECT_EQ(store.bottleSwitches()->enableMetalFX(), row.metalFX);
        EXPECT_EQ(store.bottleSwitches()->enableMetal4(), row.metal4);
        EXPECT_EQ(store.bottleSwitches()->enableSpatialUpscale(), row.spatialUpscale);
        EXPECT_EQ(store.savedGameKeys(), row.savedGameKeys);
    }
}

TEST_F(StoreTest, SettersStoreOnEveryAssignmentAndAnnounceOnlyChanges) {
    TolvaneStore store(sources());
    QSignalSpy metalFX(store.bottleSwitches(), &BottleSwitches::enableMetalFXChanged);
    QSignalSpy picture(store.bottleSwitches(), &BottleSwitches::pictureModeChanged);
    // Shows that building the store does not store the key, so the value found two steps later can
    // only come from the setter.
    ASSERT_FALSE(Defaults::contains(prefs::kEnableMetalFX));
    store.bottleSwitches()->setEnableMetalFX(true);  // the value it already has
    EXPECT_EQ(metalFX.count(), 0);
    EXPECT_EQ(Defaults::storedFlag(prefs::kEnableMetalFX), true) << "stored although nothing changed";
    store.bottleSwitches()->setEnableMetalFX(false);
    EXPECT_EQ(metalFX.count(), 1);
    EXPECT_EQ(Defaults::storedFlag(prefs::kEnableMetalFX), false);

    store.bottleSwitches()->setPictureModeText("maximumVisuals");
    EXPECT_EQ(picture.count(), 0);
    EXPECT_EQ(Defaults::read(prefs::kPictureMode), "maximumVisuals");
    store.bottleSwitches()->setPictureModeText("batteryQuiet");
    store.bottleSwitches()->setPictureModeText("Battery");  // no such mode: ignored
    EXPECT_EQ(picture.count(), 1);
    // A second store over the same preferences reads what was really stored: the refused "Battery"
    // has not replaced "batteryQuiet".
    EXPECT_EQ(TolvaneStore(sources()).bottleSwitches()->pictureModeText(), "batteryQuiet");

    QSignalSpy section(&store, &TolvaneStore::selectedSectionChanged);
    store.setSelectedSectionRaw("webGames");
    store.setSelectedSectionRaw("webGames");
    store.setSelectedSectionRaw("WebGames");
    // Three assignments, one change: from home to webGames. The second repeats the value, and the
    // third differs in letter case and names no section.
    EXPECT_EQ(section.count(), 1);
    EXPECT_EQ(store.selectedSectionTitle(), "Instant Web Games");
}

TEST_F(StoreTest, SelectedGameFollowsTheIdAndTheGames) {
    TolvaneStore store(sources());
    SteamLibrary& library = *store.steamLibrary();
    QSignalSpy selected(&library, &SteamLibrary::selectedGameChanged);
    // The id is accepted before a game with that number exists. It resolves once the scan brings
    // game 730, and it keeps the store from choosing the first game of the list, 570.
    library.setSelectedGameIDValue(730);
    EXPECT_FALSE(library.hasSelectedGame()) << "no such game yet";
    ScanResult result;
    result.games = {installedSteamGame(570, "Lane Wars"), installedSteamGame(730, "Counter Arena")};
    // A game that is still downloading is listed and can be selected, but does not count as
    // playable.
    result.games[1].installState = steam::InstallState::Downloading;
    gate.setResult(result);
    store.refreshEverything(false);
    QTRY_VERIFY(!store.isRefreshing());
    EXPECT_EQ(library.selectedGameName(), "Counter Arena") << "a selection the user made is kept";
    EXPECT_FALSE(library.selectedGamePlayable());
    // The selected game depends on both the id and the list, and either may announce it, so this
    // asks for a lower bound and not an exact count.
    EXPECT_GE(selected.count(), 2);
    // None of these is an app id: a negative number, 4294967296, which is 2^32 and one more than
    // an unsigned 32-bit number holds, a fraction, and text. Each must leave the selection at 730
    // and neither clear nor truncate it.
    for (const QVariant& rejected : {QVariant(-1), QVariant(4294967296LL), QVariant(1.5), QVariant("x")}) {
        library.setSelectedGameIDValue(rejected);
        EXPECT_EQ(library.selectedGameID(), 730U);
    }
    // An invalid QVariant is not refused like the values above; it is the way to clear the
    // selection.
    library.setSelectedGameIDValue(QVariant());
    EXPECT_FALSE(library.selectedGameID().has_value());
}

// The name is the id in capitals, so "epic" becomes "EPIC". In the tests below, a launcher made
// without a native path counts as not installed and one made with a path counts as installed.
PCLauncherStatus launcher(const char* id, std::optional<QString> nativeApp = std::nullopt) {
    PCLauncherStatus status;
    status.entry.id = id;
    status.entry.name = QString::fromLatin1(id).toUpper();
    status.nativeAppPath = std::move(nativeApp);
    return status;
}

// A game an import unpacked into the bottle is listed once, as the imported game, and so are the other programs of
// the folder it was unpacked into; a game of its own beside it among the unpacked games' folders, and a program of
// the same name elsewhere, stay bottle programs.
TEST_F(StoreTest, AGameUnpackedIntoTheBottleIsNotListedAgainAsAProgram) {
    const fs::path unpacked = importer::gameExtractRoot(Paths::driveC());
    // Derives the texts from the path: Racer/bin/Racer.exe gives the name Racer and the folder
    // name bin. The path itself fills two of the fields.
    const auto program = [](const fs::path& file) {
        const QString path = QString::fromStdString(file.string());
        return WindowsProgram{path, QString::fromStdString(file.stem().string()),
                              QString::fromStdString(file.parent_path().filename().string()), path, "Tolvane Bottle"};
    };
    const fs::path racer = unpacked / "Racer/bin/Racer.exe";
    // This one file is made on disk because it is the imported game's target. The other programs
    // exist just as paths in the scan result.
    fs::create_directories(racer.parent_path());
    std::ofstream(racer) << "MZ";
    TolvaneStore store(sources());
    importer::ImportedGame game;
    game.id = model::Uuid::random();
    game.title = "Racer";
    game.kind = importer::ImportedGameKind::windowsGame;
    game.targetPath = racer.string();
    store.setImportedGames({game});
    ScanResult result;
    // The imported target lies in Racer/bin, yet Racer/Tools/Editor.exe has to go too, so what
    // counts is the folder Racer directly below the unpacking root and not the target's own
    // folder. Lantern is a neighbour of Racer there, and /c/Racer/bin/Racer.exe has the same names
    // outside that root; both stay.
    result.programs = {program(racer), program(unpacked / "Racer/Tools/Editor.exe"),
                       program(unpacked / "Lantern/Lantern.exe"), program("/c/Racer/bin/Racer.exe")};
    gate.setResult(result);
    store.refreshEverything(false);
    // The rescan ends through this thread's event loop, which runs inside wait, so a spy made
    // after the call still catches the signal.
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    ASSERT_TRUE(finished.wait(10000));
    QStringList listed;
    for (const WindowsProgram& each : store.standalone()->programs()) listed << each.path;
    EXPECT_EQ(listed, (QStringList{QString::fromStdString((unpacked / "Lantern/Lantern.exe").string()),
                                   QStringLiteral("/c/Racer/bin/Racer.exe")}));
}

TEST_F(StoreTest, RescanPublishesInItsFixedOrder) {
    launchers = {launcher("epic"), launcher("gog")};
    TolvaneStore store(sources());
    EXPECT_EQ(store.launchers()->count(), 2) << "the launcher scan gives the first list";
    EXPECT_EQ(store.launchers()->installedCount(), 0);
    ScanResult result;
    result.games = {installedSteamGame(220, "Half Orbit"), installedSteamGame(440, "Team Fort")};
    result.programs = {
        WindowsProgram{"/c/Lantern/Lantern.exe", "Lantern", "Lantern", "/c/Lantern/Lantern.exe", "CrossOver"}};
    result.cxBottles = {"Steam", "Games"};
    result.whiskyBottles = {whisky::Bottle{"First", "/w/first"}, whisky::Bottle{"Second", "/w/second"}};
    // The scan finds a path for epic, which the list from construction did not have. That
    // difference is what makes the launchers change and be announced.
    result.launchers = {launcher("epic", "/opt/epic"), launcher("gog")};
    result.host.model = "Scanned Box";
    result.externalGames = {
        stores::ExternalStoreGame{"epic-1", stores::ExternalStoreKind::epic, "Rift", "/x", {}, {}, {}}};
    result.vmInstalled = true;
    result.freeGB = 321.5;
    gate.setResult(result);

    // Made after the store, so nothing announced during construction can enter the list.
    PublishOrder order(store);
    order.watch(store.machine(), "host", &MachineFacts::hostSnapshotChanged);
    order.watch(store.steamLibrary(), "games", &SteamLibrary::gamesChanged);
    order.watch(store.standalone(), "programs", &StandalonePrograms::programsChanged);
    order.watch(store.bottles(), "bottles", &EngineBottles::crossOverBottlesChanged);
    order.watch(store.bottles(), "whiskyBottles", &EngineBottles::whiskyBottlesChanged);
    order.watch(store.launchers(), "launchers", &PCLaunchers::launchersChanged);
    order.watch(store.standalone(), "externalGames", &StandalonePrograms::externalStoreGamesChanged);
    order.watch(store.machine(), "vm", &MachineFacts::steamOSVMInstalledChanged);
    order.watch(store.machine(), "freeDisk", &MachineFacts::freeDiskGBChanged);
    order.watch(store.steamLibrary(), "selection", &SteamLibrary::selectedGameIDChanged);
    order.watch(&store, "lastRefreshedAt", &TolvaneStore::lastRefreshedAtChanged);
    order.watch(&store, "isRefreshing", &TolvaneStore::isRefreshingChanged);

    store.refreshEverything(false);
    EXPECT_TRUE(store.isRefreshing());
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    ASSERT_TRUE(finished.wait(10000));
    // The flag goes up first and down last. The selection follows the games because the first game
    // is chosen from the new list, and the end time is set while the flag is still up, so whoever
    // waits for the flag to drop finds the time already there. A change in this order can show a
    // page values that do not belong together.
    const std::vector<std::string> expected = {
        "isRefreshing",  "host", "games",    "programs",  "bottles",         "whiskyBottles", "launchers",
        "externalGames", "vm",   "freeDisk", "selection", "lastRefreshedAt", "isRefreshing"};
    EXPECT_EQ(order.names, expected);
    EXPECT_EQ(store.steamLibrary()->selectedGameID(), 220U) << "the first game is selected when none was";
    EXPECT_EQ(store.machine()->hostModel(), "Scanned Box");
    EXPECT_EQ(store.appModel()->games(), result.games);
    EXPECT_EQ(store.bottles()->crossOverBottles(), (QStringList{"Steam", "Games"}));
    EXPECT_EQ(store.machine()->freeDiskGBValue().toDouble(), 321.5);
    EXPECT_EQ(store.refreshRevision(), 0) << "a background rescan leaves the revision";
    EXPECT_TRUE(store.lastRefreshedAt().isValid());

    // What a page reads.
    EXPECT_EQ(store.standalone()->property("programCount").toInt(), 1);
    // Goes through the property system, as a page would, so the names used here, such as
    // engineLabel and isInstalled, are part of what pages rely on and cannot be renamed on the C++
    // side alone.
    const QVariantMap program = store.standalone()->property("programs").toList().value(0).toMap();
    EXPECT_EQ(program.value("name").toString(), "Lantern");
    EXPECT_EQ(program.value("engineLabel").toString(), "CrossOver");
    EXPECT_EQ(store.bottles()->property("whiskyBottleCount").toInt(), 2);
    EXPECT_EQ(store.bottles()->property("whiskyBottles").toList().value(1).toMap().value("path").toString(),
              "/w/second");
    const QVariantList pageLaunchers = store.launchers()->property("launchers").toList();
    ASSERT_EQ(pageLaunchers.size(), 2);
    EXPECT_EQ(pageLaunchers[0].toMap().value("id").toString(), "epic");
    EXPECT_TRUE(pageLaunchers[0].toMap().value("isInstalled").toBool());
    EXPECT_EQ(pageLaunchers[0].toMap().value("nativeAppPath").toString(), "/opt/epic");
    EXPECT_FALSE(pageLaunchers[1].toMap().value("isInstalled").toBool());
    EXPECT_FALSE(pageLaunchers[1].toMap().contains("nativeAppPath")) << "nothing found is absent, not empty";
    EXPECT_EQ(store.launchers()->property("installedCount").toInt(), 1);

    QTest::qWait(20);  // a later end time
    order.names.clear();
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(order.names, (std::vector<std::string>{"isRefreshing", "lastRefreshedAt", "isRefreshing"}))
        << "an unchanged scan announces nothing but the rescan itself";
}

TEST_F(StoreTest, RescanReadsTheEmulationCataloguesAgain) {
    TolvaneStore store(sources());
    ASSERT_FALSE(store.zentaris()->catalog()) << "this store reads no catalogue when it starts";
    QSignalSpy catalogue(store.zentaris(), &emulation::ZentarisEngine::catalogChanged);
    store.refreshEverything(false);
    // Waits for the catalogue's own signal and not for refreshFinished, so the test assumes
    // nothing about which of the two comes first.
    ASSERT_TRUE(catalogue.wait(10000));
    ASSERT_TRUE(store.zentaris()->catalog());
    EXPECT_EQ(store.zentaris()->catalog()->engine, "Zentaris Core");
    EXPECT_GE(store.zentaris()->readyCoresCount(), 4) << "the library's four built-in cores";
}

TEST_F(StoreTest, RescanMeasuresThePanelOnTheGuiThreadFirst) {
    // The screens, a possible game window and the resolution setting go in; the panel size and
    // rate that must be shown before the scan ends come out.
    struct Case {
        const char* name;
        bool gameOnSecondScreen;
        bool fullResolution;
        std::vector<platform::ScreenRecord> screens;
        QString resolution;
        int refreshHz;
    };
    // The main screen measures 1440x900 at a scale of 2, so 2880x1800 in device pixels, and its
    // 119.88 Hz has to come out as 120. The side screen begins at x = 1440, where the main one
    // ends, and its 144 Hz must not appear in a result.
    const std::vector<platform::ScreenRecord> twoScreens = {
        tolvane::testing::screen("main", {0, 0, 1440, 900}, 119.88, true, 2),
        tolvane::testing::screen("side", {1440, 0, 1920, 1080}, 144, false, 1)};
    // The last row keeps 3456x2234, the size a store starts with, because no screen gives another
    // one, while the rate does change, from the initial 120 to 60.
    const std::vector<Case> cases = {
        {"no game window: the main screen", false, false, twoScreens, "1440x900", 120},
        {"in full resolution: device pixels", false, true, twoScreens, "2880x1800", 120},
        {"the game's window decides the screen, the main screen the rate", true, false, twoScreens, "1920x1080", 120},
        {"no screen at all: the size stays, the rate falls to 60", false, false, {}, "3456x2234", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop->screenList = c.screens;
        // One fake desktop serves all the cases, so the window of an earlier case has to be taken
        // away.
        desktop->windows.clear();
        // The window spans x from 1600 to 2880 and y from 100 to 820, wholly inside the side
        // screen, which reaches from 1440 to 3360 across and 1080 down.
        if (c.gameOnSecondScreen) desktop->add(7, 4242, "RDR2.exe", "Red Dead Redemption 2", {1600, 100, 1280, 720});
        fullResolution = c.fullResolution;
        TolvaneStore store(sources());
        // With the scan held, the panel values read below cannot come from its result.
        gate.hold();
        store.refreshEverything(false);
        // The gate is shared by the cases and its count goes on rising, so the first case waits
        // for 1 and the fourth for 4.
        QTRY_COMPARE(gate.started(), 1 + static_cast<int>(&c - cases.data()));
        EXPECT_EQ(store.machine()->panelPixelResolution(), c.resolution) << "measured before the scan is under way";
        EXPECT_EQ(store.machine()->panelRefreshHz(), c.refreshHz);
        QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
        // The scan is let go and waited for inside the loop, so no rescan of this case is left
        // when its store is destroyed and the next case holds the gate again.
        gate.release();
        ASSERT_TRUE(finished.wait(10000));
    }
}

TEST_F(StoreTest, RescanOverAFakeBottleTreePublishesWhatTheBottleHolds) {
    const optimize::testing::BottleFixture fixture;
    const fs::path home = fixture.path("home");
    // The environment has to be in place before the system's sources are made and used. HOME leads
    // them to the fixture's tree, and taking the bottle variable away keeps a value set on the
    // developer's machine from naming another bottle.
    const testing::ScopedEnv homeVariable("HOME", home.string());
    const testing::ScopedEnv bottleVariable("TOLVANE_CX_BOTTLE", std::nullopt);
    StoreSources real = StoreSources::system();
    // The one source that is replaced, so the state files land in the test's own folder while the
    // rest reads the fixture's tree.
    real.supportFolder = sources().supportFolder;
    TolvaneStore store(real);
    EXPECT_EQ(store.bottles()->activeCrossOverBottle(), "Steam");

    PublishOrder order(store);
    order.watch(store.steamLibrary(), "games", &SteamLibrary::gamesChanged);
    order.watch(store.bottles(), "bottles", &EngineBottles::crossOverBottlesChanged);
    order.watch(store.steamAccount(), "account", &SteamAccountData::signedInSteamAccountChanged);
    order.watch(store.steamAccount(), "cloud", &SteamAccountData::steamCloudStatesChanged);
    order.watch(store.steamAccount(), "playtime", &SteamAccountData::steamPlaytimeChanged);
    order.watch(store.steamAccount(), "appInfo", &SteamAccountData::steamAppInfoChanged);
    order.watch(store.steamAccount(), "achievements", &SteamAccountData::steamAchievementsChanged);
    order.watch(store.steamAccount(), "level", &SteamAccountData::steamPlayerLevelChanged);
    order.watch(store.steamLibrary(), "selection", &SteamLibrary::selectedGameIDChanged);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(30000));
    // The account data comes between the bottles and the selection. The flag and the end time are
    // missing from this list just because the test does not watch them.
    EXPECT_EQ(order.names, (std::vector<std::string>{"games", "bottles", "account", "cloud", "playtime", "appInfo",
                                                     "achievements", "level", "selection"}));

    std::vector<std::uint32_t> ids;
    for (const SteamGame& found : store.steamLibrary()->games()) ids.push_back(found.appID);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{292030, 800, 1174180, 500})) << "playable first, then by name";
    EXPECT_EQ(store.steamLibrary()->selectedGameID(), 292030U);
    EXPECT_EQ(store.bottles()->crossOverBottles(), QStringList{"Steam"});
    ASSERT_TRUE(store.steamAccount()->signedInSteamAccount().has_value());
    EXPECT_EQ(store.steamAccount()->signedInSteamAccount()->accountName, "bravo");
    EXPECT_EQ(store.steamAccount()->steamCloudStates(), (SteamCloudStates{{292030, true}, {1174180, false}}));
    // The fixture's two accounts in the bottle: each game's larger figures and later date, and the level in
    // the newer file.
    EXPECT_EQ(store.steamAccount()->steamPlaytime(), (SteamPlaytimeRecords{{1174180, {1174180, 120, 30, 1741132800.0}},
                                                                           {292030, {292030, 15, 0, std::nullopt}}}));
    EXPECT_EQ(store.steamAccount()->steamPlayerLevel(), 30);
    EXPECT_EQ(store.steamAccount()->steamAppInfo().at(1174180).name, "Red Dead Redemption 2");
    EXPECT_EQ(store.steamAccount()->steamAchievements().at(1174180).unlockedCount, 3);
}

// A Whisky tool stand-in with two bottles, each with its own games.
constexpr std::string_view kWhiskyTool = R"(#!/bin/sh
case "$1" in
list) printf '%s\n' '| Name | Windows Version | Path |' '|------|------|------|' '| First | Win10 | /w/first |' \
    '| Second | Win10 | /w/second |' ;;
games) printf '%s\n' '| AppID | Name | Install Dir |' '| --- | --- | --- |'
  if [ "$2" = First ]; then printf '%s\n' '| 570 | Lane Wars | lane wars |'; else printf '%s\n' '| 999 | Elsewhere | x |'; fi ;;
esac
)";

TEST_F(StoreTest, RescanWithoutCrossOverSteamTakesTheFirstWhiskyBottlesGames) {
    const TempDir tree;
    const fs::path home = tree.path() / "home";
    const testing::ScopedEnv homeVariable("HOME", home.string());
    const testing::ScopedEnv dataVariable("XDG_DATA_HOME", (home / ".local/share").string());
    const testing::ScopedEnv bottleVariable("TOLVANE_CX_BOTTLE", std::nullopt);
    // A CrossOver bottle without Steam, and a program in the built-in bottle.
    tree.write("home/.cxoffice/Games/cxbottle.conf", "[Bottle]\n");
    tree.write("home/.local/share/Tolvane/Bottles/Default/drive_c/Program Files/Lantern Run/LanternRun.exe", "MZ");
    // Written as a plain file without the permission to execute, which is why the first rescan
    // finds no Whisky. The permission is added before the second.
    const fs::path tool = tree.write("tools/whisky", kWhiskyTool);
    Defaults::write(prefs::kWhiskyToolPath, QString::fromStdString(tool.string()));

    StoreSources real = StoreSources::system();
    real.supportFolder = sources().supportFolder;
    real.windows = desktop;
    TolvaneStore store(real);
    // The list holds an entry for every launcher the hub knows even when none is installed; being
    // installed is a property of an entry, not a reason for it to be listed.
    ASSERT_EQ(store.launchers()->count(), static_cast<int>(PCLauncherHub::allLaunchers().size()));
    EXPECT_EQ(store.launchers()->installedCount(), 0);
    // Installed after the store was built: only the rescan sees it.
    tree.write(
        "home/.cxoffice/Games/drive_c/Program Files (x86)/Epic Games/Launcher/Portal/Binaries/Win64/"
        "EpicGamesLauncher.exe",
        "MZ");

    PublishOrder order(store);
    order.watch(store.steamLibrary(), "games", &SteamLibrary::gamesChanged);
    order.watch(store.standalone(), "programs", &StandalonePrograms::programsChanged);
    order.watch(store.bottles(), "bottles", &EngineBottles::crossOverBottlesChanged);
    order.watch(store.bottles(), "whiskyBottles", &EngineBottles::whiskyBottlesChanged);
    order.watch(store.launchers(), "launchers", &PCLaunchers::launchersChanged);
    order.watch(store.steamLibrary(), "selection", &SteamLibrary::selectedGameIDChanged);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);

    // Not executable: no Whisky at all.
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(store.steamLibrary()->gameCount(), 0);
    EXPECT_EQ(store.bottles()->whiskyBottleCount(), 0);
    // Neither the games nor the selection is announced: the list was empty and stays empty, so
    // there is nothing to choose from.
    EXPECT_EQ(order.names, (std::vector<std::string>{"programs", "bottles", "launchers"}));

    fs::permissions(tool, fs::perms::owner_all);
    order.names.clear();
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(30000));
    // The tool is the one thing that changed between the two rescans, so what depends on it is
    // announced, and the programs, bottles and launchers, found the same again, stay silent.
    EXPECT_EQ(order.names, (std::vector<std::string>{"games", "whiskyBottles", "selection"}));
    ASSERT_EQ(store.steamLibrary()->gameCount(), 1) << "the games of the first bottle only";
    // Game 570 belongs to the bottle First. The tool would answer with 999 for Second, and that
    // number must not turn up.
    EXPECT_EQ(store.steamLibrary()->games().front().appID, 570U);
    EXPECT_EQ(store.steamLibrary()->games().front().sourceEngine, "Wine");
    EXPECT_EQ(store.appModel()->games(), store.steamLibrary()->games());
    EXPECT_EQ(store.bottles()->whiskyBottles(),
              (std::vector<whisky::Bottle>{{"First", "/w/first"}, {"Second", "/w/second"}}));
    ASSERT_EQ(store.standalone()->programCount(), 1);
    EXPECT_EQ(store.standalone()->programs().front().name, "LanternRun");
    EXPECT_EQ(store.standalone()->programs().front().engineLabel, "Tolvane Bottle");
    EXPECT_EQ(store.bottles()->crossOverBottles(), QStringList{"Games"});
    EXPECT_EQ(store.launchers()->installedCount(), 1);
    // Looks the launcher up by its id, so the test does not rest on the hub's order. The bottle
    // name then shows where it was found: Games, the CrossOver bottle its program was put into.
    const auto epic = std::find_if(store.launchers()->launchers().begin(), store.launchers()->launchers().end(),
                                   [](const PCLauncherStatus& status) { return status.id() == "epic"; });
    ASSERT_NE(epic, store.launchers()->launchers().end());
    EXPECT_EQ(epic->bottleName, "Games");
}

TEST_F(StoreTest, BootstrapDetectsTheEngineThenRescans) {
    // No Windows engine at all, so the detection ends at once even where wine is installed.
    Defaults::write(prefs::kWhiskyToolPath, QString::fromStdString((support.path() / "no-tool").string()));
    TolvaneStore store(sources());
    QSignalSpy detected(store.appModel(), &AppModel::bootstrapFinished);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.bootstrap();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(detected.count(), 1) << "the engine detection ran first";
    // The signal's first argument tells whether the user asked for the rescan. Such a rescan also
    // raises refreshRevision, which is why the revision is expected to stay at 0 here.
    EXPECT_FALSE(finished.at(0).at(0).toBool()) << "not started by the user";
    EXPECT_EQ(gate.started(), 1);
    EXPECT_EQ(store.refreshRevision(), 0);
}

TEST_F(StoreTest, OptimizerFollowsTheGamesAndTheSelection) {
    TolvaneStore store(sources());
    ScanResult result;
    result.games = {installedSteamGame(220, "Half Orbit"), installedSteamGame(440, "Team Fort")};
    gate.setResult(result);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(store.optimizer()->games(), result.games);
    ASSERT_TRUE(store.optimizer()->selectedGame().has_value());
    EXPECT_EQ(store.optimizer()->selectedGame()->appID, 220U);
    SteamLibrary& library = *store.steamLibrary();
    library.setSelectedGameID(440);
    EXPECT_EQ(store.optimizer()->selectedGame()->appID, 440U);
    // The spy starts after 440 was chosen, so it counts just the two changes below: the id that
    // matches no game, and the optimizer's own choice.
    QSignalSpy selected(&library, &SteamLibrary::selectedGameChanged);
    library.setSelectedGameID(999);  // no such game: the optimizer keeps its choice
    EXPECT_EQ(store.optimizer()->selectedGame()->appID, 440U);
    EXPECT_EQ(library.selectedGameName(), "Team Fort") << "the selected game falls back to the optimizer's";
    // The library's id is still 999 and matches nothing, so the name it shows follows the
    // optimizer's game from Team Fort to Half Orbit without a change of the id.
    store.optimizer()->setSelectedGame(result.games[0]);
    EXPECT_EQ(library.selectedGameName(), "Half Orbit");
    EXPECT_GE(selected.count(), 2) << "announced when the id and when the optimizer's game changed";
}

// The settings file is rewritten (a new file renamed over the old) only when the remembered game changes: choosing
// the same game again, as every play does, leaves it alone.
TEST_F(StoreTest, TheRememberedGameIsWrittenOnlyWhenItChanges) {
    TolvaneStore store(sources());
    ScanResult result;
    result.games = {installedSteamGame(220, "Half Orbit"), installedSteamGame(440, "Team Fort")};
    gate.setResult(result);
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    store.refreshEverything(false);
    ASSERT_TRUE(finished.wait(10000));
    // This QSettings is made just to learn the file's path. Its two names have to be the ones the
    // app stores its preferences under, or the test would watch a file that nobody writes.
    const fs::path settings =
        QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane Studio")).fileName().toStdString();
    // A file renamed over the old one has a new inode, so a changed number means a rewrite. A
    // write into the existing file would go unnoticed. Zero stands for a file that is not there,
    // and the check after the first selection rules that out.
    const auto fileIdentity = [&settings] {
        struct stat status {};
        return ::stat(settings.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
    };
    SteamLibrary& library = *store.steamLibrary();
    library.setSelectedGameID(440);
    EXPECT_EQ(Defaults::read(prefs::kSelectedGameAppID), 440);
    const ino_t written = fileIdentity();
    ASSERT_NE(written, ino_t{0});
    library.setSelectedGameID(440);
    // The same game arrives a second way, through the optimizer, which the store also follows.
    // That path must not cause a rewrite either.
    store.optimizer()->setSelectedGame(result.games[1]);
    EXPECT_EQ(fileIdentity(), written) << "the same game again rewrote the settings";
    library.setSelectedGameID(220);
    EXPECT_EQ(Defaults::read(prefs::kSelectedGameAppID), 220);
    EXPECT_NE(fileIdentity(), written);
}

TEST_F(StoreTest, CompletedBenchmarkGoesIntoTheHistory) {
    TolvaneStore store(sources());
    model::BenchmarkReport report;
    report.psi = 0.42;
    report.machineModel = "Bench Box";
    // Called directly, as if a run had just ended, so that no measurement takes place.
    store.optimizer()->onBenchmarkCompleted(report, model::GameProfile{});
    // The report reaches the file some time after it enters the history, so the file is read only
    // once the waiting writes are done.
    store.flushWrites();
    ASSERT_EQ(store.histories()->benchmarkCount(), 1);
    EXPECT_EQ(statefiles::loadBenchmarkHistory(supportFile("benchmark-history.json")), std::vector{report});
}

TEST_F(StoreTest, HUDFlagsMirrorTheSharedSettingsAndRereadTheBottle) {
    support.write("bottle/cxbottle.conf", "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"1\"\n");
    TolvaneStore store(sources());
    EXPECT_EQ(store.bottleSwitches()->hudVisible(), hud.isVisible());
    EXPECT_EQ(store.bottleSwitches()->hudCompact(), hud.isCompact());
    ASSERT_TRUE(store.bottles()->bottleHUDState().has_value()) << "read at construction";
    EXPECT_TRUE(store.bottles()->bottleHUDState()->overlayEnabled);
    QSignalSpy visible(store.bottleSwitches(), &BottleSwitches::hudVisibleChanged);
    QSignalSpy hudState(store.bottles(), &EngineBottles::bottleHUDStateChanged);
    // Changes the file behind the store's back. Until something makes the store read it again, it
    // goes on reporting the overlay as enabled.
    support.write("bottle/cxbottle.conf", "[EnvironmentVariables]\n\"MTL_HUD_ENABLED\" = \"0\"\n");
    hud.setVisible(hud.isVisible());
    EXPECT_EQ(visible.count(), 0) << "the same value delivers nothing";
    EXPECT_TRUE(store.bottles()->bottleHUDState()->overlayEnabled) << "and reads nothing";
    // A real change of the setting is what triggers the reading, and the store now picks up the
    // "0" written above.
    hud.setVisible(!hud.isVisible());
    EXPECT_EQ(visible.count(), 1);
    EXPECT_EQ(store.bottleSwitches()->hudVisible(), hud.isVisible());
    EXPECT_EQ(hudState.count(), 1);
    EXPECT_FALSE(store.bottles()->bottleHUDState()->overlayEnabled) << "the bottle was read again";
    // With the file gone, the next change of a setting, this time the compact one, makes the store
    // read again and find nothing.
    fs::remove(bottleConfig());
    hud.setCompact(!hud.isCompact());
    EXPECT_EQ(store.bottleSwitches()->hudCompact(), hud.isCompact());
    EXPECT_FALSE(store.bottles()->bottleHUDState().has_value()) << "an unreadable configuration gives none";
}

TEST_F(StoreTest, RescanAskedForDuringARescanRunsExactlyOnceMore) {
    TolvaneStore store(sources());
    QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
    gate.hold();
    store.refreshEverything(false);
    // Waits until the scan has truly entered the gate, so that the three requests that follow fall
    // into a running rescan.
    QTRY_COMPARE(gate.started(), 1);
    // These three requests are merged into one further rescan. It counts as started by the user as
    // soon as one of them was, so false, true, false gives true, and the last request must not
    // overwrite the second.
    store.refreshEverything(false);
    store.refreshEverything(true);
    store.refreshEverything(false);
    EXPECT_EQ(gate.started(), 1) << "no second scan while one runs";
    gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    // Leaves time for a third rescan to show itself. Checking at once would miss one that was
    // queued wrongly and had not started yet.
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(gate.started(), 2);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(finished.at(1).at(0).toBool()) << "one of the waiting requests came from the user";
    // Two rescans ran, but the first was a background one, so the revision rises by one.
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
    // The gate is open and the scan returns at once, so the time measured here is the minimum the
    // store itself keeps. The clock starts before the call and cannot make it look shorter.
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
        // An override with no field set is the same as having none: the entry for 570 disappears
        // from the store and, with the next persist, from the file.
        store.setGameOverride(570, catalogue::PerGameOverride{});  // emptied: removed
        store.persistOverrides();
        catalogue::PerGameOverride unsaved;
        unsaved.resolution = "1280x800";
        store.setGameOverride(440, unsaved);  // changed after the last persist: the write keeps what it copied
    }                                         // the store's writes are drained when it goes
    const std::string text = readFile(supportFile("game-overrides.json"));
    // The file is one flat array in which an app id is followed by its object, and fields that are
    // not set are left out. Neither 570, removed before the second persist, nor 440, set after it,
    // appears.
    EXPECT_EQ(text, R"([730,{"resolution":"2560x1600","customLaunchArguments":"-dx11 -windowed"}])");
    const TolvaneStore reloaded(sources());
    ASSERT_EQ(reloaded.gameOverrides().size(), 1U);
    EXPECT_EQ(reloaded.gameOverrides().at(730).customLaunchArguments, "-dx11 -windowed");
}

TEST_F(StoreTest, AFullDiskIsToldKeepsTheOldFileAndTheEditIsWrittenOnceThereIsRoom) {
    // A real small file system is needed to get a genuine out-of-space error. Where the process
    // may not mount one, the test is skipped and does not fail.
    tolvane::testing::SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(disk.error());
    // The link makes the small disk the store's support folder, so it has to exist before the
    // store is built and starts reading there.
    fs::create_directory_symlink(disk.path(), support.path() / "Tolvane");
    TolvaneStore store(sources());
    catalogue::PerGameOverride entry;
    entry.resolution = "2560x1600";
    store.setGameOverride(730, entry);
    store.persistOverrides();
    // The first version has to be on disk before the space runs out, since it is the copy that
    // must survive.
    store.flushWrites();
    const std::string before = readFile(supportFile("game-overrides.json"));

    disk.fill();
    entry.resolution = "1280x800";
    store.setGameOverride(730, entry);
    store.persistOverrides();
    // The write fails in the background some time after persistOverrides returns, so the banner is
    // polled for.
    QTRY_COMPARE_WITH_TIMEOUT(store.bannerNotice(),
                              QStringLiteral("Could not save game-overrides.json (No space left on device). Its last "
                                             "saved copy is kept whole, and Tolvane will save it again once it can."),
                              5000);
    EXPECT_EQ(readFile(supportFile("game-overrides.json")), before);
    // The folder is listed in full: .filler is what took up the space, and a half-written
    // temporary beside the saved file would be a third name.
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(disk.path())) names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".filler", "game-overrides.json"})) << "no temporary file is left";

    disk.makeRoom();
    store.flushWrites();  // as at quit: what waits is written now
    EXPECT_EQ(readFile(supportFile("game-overrides.json")), R"([730,{"resolution":"1280x800"}])");
}

// Two files that cannot be written are both named, and the banner goes once both were written after all.
TEST_F(StoreTest, TheWriteFailureBannerNamesEveryFileAndGoesOnceAllAreWritten) {
    tolvane::testing::SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(disk.error());
    fs::create_directory_symlink(disk.path(), support.path() / "Tolvane");
    TolvaneStore store(sources());
    disk.fill();
    catalogue::PerGameOverride entry;
    entry.resolution = "1280x800";
    store.setGameOverride(730, entry);
    store.persistOverrides();
    // The history is empty, yet it is still written when asked, which gives the second file that
    // fails.
    store.persistRunHistory();
    // With two files the text joins their names with "and" and changes to the plural, each file
    // with its own cause in brackets. The failures arrive one after the other, so the banner may
    // name just one file for a moment.
    QTRY_COMPARE_WITH_TIMEOUT(store.bannerNotice().toStdString(),
                              std::string("Could not save game-overrides.json (No space left on device) and "
                                          "telemetry-history.json (No space left on device). Their last saved copies "
                                          "are kept whole, and Tolvane will save them again once it can."),
                              5000);
    disk.makeRoom();
    store.flushWrites();
    // The banner is taken down a little after the writes succeed, so its absence is polled for as
    // well.
    QTRY_COMPARE_WITH_TIMEOUT(store.bannerNotice(), QString(), 5000);
    EXPECT_EQ(readFile(supportFile("game-overrides.json")), R"([730,{"resolution":"1280x800"}])");
}

// Damaged files, a folder where a file belongs and a list with a bad entry: the store starts, one banner names
// each file set aside and why, and every aside copy holds what was there.
TEST_F(StoreTest, FilesSetAsideAtStartAreNamedInOneBanner) {
    // Four kinds of damage, one to a file: text that breaks off, a folder in the place of a file,
    // a list whose entry is not a report, and bytes that cannot occur in UTF-8.
    support.write("Tolvane/telemetry-history.json", "[{\"id\":");
    fs::create_directories(supportFile("playtime.json") / "inside");
    support.write("Tolvane/benchmark-history.json", "[1]");
    support.write("Tolvane/game-overrides.json", "\xFF\xFE");
    TolvaneStore store(sources());
    const QString banner = store.bannerNotice();
    EXPECT_TRUE(banner.startsWith(QStringLiteral("Some of Tolvane's files could not be read: ")))
        << banner.toStdString();
    // The pieces are looked for one by one, so the test does not fix their order or the parser's
    // own words after the bracket. The beginning and the end of the banner are fixed by the checks
    // around this loop.
    for (const char* named :
         {"telemetry-history.json is not JSON (", "playtime.json is a folder, not a file",
          "benchmark-history.json has 1 unreadable entries", "game-overrides.json is not UTF-8 text"}) {
        EXPECT_TRUE(banner.contains(QString::fromUtf8(named))) << named << " in " << banner.toStdString();
    }
    EXPECT_TRUE(banner.endsWith(QStringLiteral(
        "Each was kept beside the new one, under its name followed by \u201C.unreadable-\u201D and the time.")));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(support.path() / "Tolvane")) {
        // Adds 1 for a name that contains the marker and 0 for any other, as the comparison
        // converts to a number.
        aside += entry.path().filename().string().find(".unreadable-") != std::string::npos;
    }
    EXPECT_EQ(aside, 4);
    EXPECT_TRUE(store.histories()->benchmarkHistory().empty());

    // A second start over the same folder must be silent. The damaged benchmark list is the case
    // to watch: if its bad entry were reported again, the user would see the same banner and gain
    // another copy at each start.
    TolvaneStore again(sources());
    EXPECT_EQ(again.bannerNotice(), QString()) << "the list left with its bad entry was copied and told once";
}

// An import ended half-way by a crash or a kill leaves its unpacking folder beside the games (a game of gigabytes at
// times): the next start removes it, and leaves the games there as they are.
TEST_F(StoreTest, AnUnpackingFolderAnEndedImportLeftGoesAtTheNextStart) {
    const fs::path home = support.path() / "home";
    // The unpacking folders are derived from the environment, so both variables have to be set
    // before the first call of gameExtractRoots. Otherwise the loops would work in the real home
    // folder.
    const testing::ScopedEnv homeVariable("HOME", home.string());
    const testing::ScopedEnv dataVariable("XDG_DATA_HOME", (home / ".local/share").string());
    for (const fs::path& root : importer::gameExtractRoots()) {
        // The staging name is a fixed prefix followed by a UUID. The folder is filled, so removing
        // it has to take its contents along.
        fs::create_directories(root / ".tolvane-stage-6f1c2d3e-4b5a-4c69-8d7e-0f1a2b3c4d5e" / "Game");
        std::ofstream(root / ".tolvane-stage-6f1c2d3e-4b5a-4c69-8d7e-0f1a2b3c4d5e" / "Game" / "Game.exe") << "MZ";
        fs::create_directories(root / "Unpacked Game");
    }
    TolvaneStore store(sources());
    for (const fs::path& root : importer::gameExtractRoots()) {
        EXPECT_FALSE(fs::exists(root / ".tolvane-stage-6f1c2d3e-4b5a-4c69-8d7e-0f1a2b3c4d5e")) << root;
        EXPECT_TRUE(fs::exists(root / "Unpacked Game")) << root;
    }
}

// The tests run as root, who reads a file whatever its permissions: the check runs again as the unprivileged
// user "nobody" (setpriv, of util-linux), with a temporary folder of its own, where a file with no read
// permission is unreadable as it is for a user.
TEST_F(StoreTest, AStateFileTheUserCannotReadIsSetAsideWithTheSystemsCause) {
    // As root, this branch just prepares and starts a second copy of the program under another
    // user, and returns. In that copy the user id is not 0, so it passes by the branch and does
    // the checks below it, as does a run by an ordinary user.
    if (::geteuid() == 0) {
        // The same number is written out as text in the setpriv arguments further down, and the
        // two have to stay equal.
        constexpr uid_t kNobody = 65534;
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        ASSERT_FALSE(setpriv.isEmpty()) << "setpriv runs the check as an unprivileged user";
        // Outside the program's own temporary folder, which only root may enter.
        std::string pattern = "/tmp/tolvane-unprivileged-XXXXXX";
        // mkdtemp replaces the X characters inside the string it is given, hence the writable
        // buffer. The folder it makes may be entered by its owner alone, so it has to be handed to
        // the other user next.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        const fs::path own(pattern);
        ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
        // The build tree may sit in a folder only root may enter (a clone made under mktemp -d): the program
        // and the libraries it loads from outside the system's folders run from the user's folder instead.
        const fs::path program = own / "program";
        const fs::path libraries = program / "lib";
        fs::create_directories(libraries);
        std::vector<fs::path> loaded;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* paths) {
                // The main program is reported with an empty name and the kernel's own object
                // without a leading slash, so both fall out here. So do the libraries below /usr/
                // and those whose path begins with /lib, which takes in /lib64; any user can load
                // these where they are.
                const std::string_view name(info->dlpi_name);
                // The callback is a plain C function pointer, so the lambda cannot capture the
                // list and gets it through the untyped argument.
                if (name.starts_with('/') && !name.starts_with("/usr/") && !name.starts_with("/lib")) {
                    static_cast<std::vector<fs::path>*>(paths)->emplace_back(name);
                }
                // Zero asks for the next loaded object; another value would end the walk early.
                return 0;
            },
            &loaded);
        // A hard link costs no space, but cannot be made between two file systems, so a failed
        // link falls back to a copy. If the copy fails too, it throws and the test fails.
        const auto place = [](const fs::path& from, const fs::path& to) {
            std::error_code linked;
            fs::create_hard_link(from, to, linked);
            if (linked) fs::copy_file(from, to);
        };
        for (const fs::path& library : loaded) place(library, libraries / library.filename());
        const fs::path binary = program / fs::path(QCoreApplication::applicationFilePath().toStdString()).filename();
        place(QCoreApplication::applicationFilePath().toStdString(), binary);
        // Sets the mode outright, since a strict umask may have closed the new folders to others.
        // They still belong to root, so the other user needs the read and enter rights given here.
        for (const fs::path& made : {program, libraries}) {
            ASSERT_EQ(::chmod(made.c_str(), 0755), 0) << std::strerror(errno);
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Gives the child a temporary folder it can write to. LD_LIBRARY_PATH then sends the
        // loader to the libraries placed beside the program.
        environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(own.string()));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QString::fromStdString(libraries.string()));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Taken from the running test, so the child is started with a filter for exactly this one
        // even if it is renamed.
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        child.start(setpriv,
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     QString::fromStdString(binary.string()), QStringLiteral("--gtest_filter=StoreTest.") + test});
        const bool finished = child.waitForFinished(120'000);
        const QByteArray output = child.readAll();
        // Tidied up before the assertions, because a failed ASSERT leaves the function at once.
        // The child's output has already been read by then.
        fs::remove_all(own);
        ASSERT_TRUE(finished) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // An exit code of 0 is not enough, since a skipped test gives it as well. The summary line
        // proves that one test ran and passed.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << "run, not skipped: " << output.toStdString();
        return;
    }
    support.write("Tolvane/game-overrides.json", R"([730,{"resolution":"2560x1600"}])");
    ASSERT_EQ(::chmod(supportFile("game-overrides.json").c_str(), 0), 0);
    // Makes sure that the permission really keeps this user out. If the file still opened, the
    // store would read it too and the checks below would fail for a misleading reason.
    std::FILE* opened = std::fopen(supportFile("game-overrides.json").c_str(), "r");
    if (opened != nullptr) std::fclose(opened);
    ASSERT_EQ(opened, nullptr) << "the file reads after all";
    // Has to exist before the store does, because the files are read, and the warning is logged,
    // while the store is being built.
    testing::LoggedWarnings warnings;
    const TolvaneStore store(sources());
    EXPECT_TRUE(store.bannerNotice().startsWith(QStringLiteral(
        "Some of Tolvane's files could not be read: game-overrides.json cannot be read (Permission denied).")))
        << store.bannerNotice().toStdString();
    const QStringList logged = warnings.lines().filter(QStringLiteral("game-overrides.json cannot be read"));
    ASSERT_EQ(logged.size(), 1) << warnings.lines().join('\n').toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral("(Permission denied) - moved aside to"))) << logged[0].toStdString();
    EXPECT_TRUE(store.gameOverrides().empty());
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(support.path() / "Tolvane")) {
        aside += entry.path().filename().string().starts_with("game-overrides.json.unreadable-");
    }
    EXPECT_EQ(aside, 1) << "the file the user cannot read is kept, moved out of the way";
}

// A process killed between making a temporary file and renaming it leaves the file behind; the next start
// removes it, but not one young enough to belong to a write under way, nor anything else.
TEST_F(StoreTest, TemporaryFilesAnEarlierRunLeftAreRemovedAtStart) {
    const fs::path stale = support.write("Tolvane/.playtime.json.tolvane-tmp-Ab3De9", "{\"steam:1\":");
    const fs::path young = support.write("Tolvane/.game-overrides.json.tolvane-tmp-Xy7Zq1", "[");
    // As old as the first file, so its name alone keeps it: "not-ours" does not have the form of
    // the six letters and digits that end the other two.
    const fs::path other = support.write("Tolvane/.notes.tolvane-tmp-not-ours", "keep");
    // Age is judged by the time of the last change, so setting it back an hour spares the test a
    // wait. The young file keeps the time it was just written.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::last_write_time(other, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const TolvaneStore store(sources());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));
}

// The temporaries are looked for wherever the app writes: the support folder's subfolders (the covers, a game's
// assets) and the Steam folders the kit writes into (its configuration, an account's grid and notes). Only our
// own name pattern goes: a user's file of a like name stays, and so does what lies deeper than our writes go.
TEST_F(StoreTest, TemporariesAreRemovedWhereverTheAppWrites) {
    const fs::path steam = support.path() / "bottle/drive_c/Program Files (x86)/Steam";
    const fs::path account = steam / "userdata/12345678";
    // Makes a file with its folders, sets it back an hour and returns the path, so the two lists
    // below can be filled while their files are created.
    const auto old = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "half";
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return file;
    };
    // One file for each kind of place that is searched: two below the support folder, then Steam's
    // own configuration and an account's configuration, grid and notes.
    const std::vector<fs::path> ours = {
        old(supportFile("Covers/.0123456789abcdef01234567.png.tolvane-tmp-Ab3De9")),
        old(supportFile("GameAssets/game-1/.icon.png.tolvane-tmp-Qw8Er7")),
        old(steam / "config/.loginusers.vdf.tolvane-tmp-Zx1Cv2"),
        old(account / "config/.shortcuts.vdf.tolvane-tmp-Lk9Jh8"),
        old(account / "config/grid/.123_hero.png.tolvane-tmp-Mn4Bv5"),
        old(account / "2371090/remote/.notes_shortcut_Racer.tolvane-tmp-Po0Iu9"),
    };
    // These are just as old, so age does not save them. The first two end in four and five
    // characters where six belong, the third has no file name before the marker, and the last has
    // a proper name but lies deeper than the search goes.
    const std::vector<fs::path> kept = {
        old(supportFile("Covers/.cover.png.tolvane-tmp-mine")),
        old(account / "config/grid/.123_hero.png.tolvane-tmp-Mn4Bv"),
        old(account / "config/grid/.tolvane-tmp-Mn4Bv5"),
        old(supportFile("Vault/Saves/Harbor/Latest/.slot.sav.tolvane-tmp-Gh6Jk7")),
    };
    StoreSources given = sources();
    // The Steam folder is found from the program's path. No steam.exe is created here, so the
    // search must not depend on the file itself.
    given.steamExecutable = [steam] { return steam / "steam.exe"; };
    const TolvaneStore store(given);
    for (const fs::path& file : ours) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(StoreTest, UnreadableHistoryIsMovedAsideAndANewOneWritten) {
    const TempDir& folder = support;
    folder.write("Tolvane/telemetry-history.json", "[{\"id\":\"not-a-uuid\"");
    TolvaneStore store(sources());
    EXPECT_TRUE(store.histories()->runHistory().empty());
    EXPECT_FALSE(fs::exists(supportFile("telemetry-history.json")));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(support.path() / "Tolvane")) aside.push_back(entry.path());
    // One entry in the whole folder means that the damaged file was renamed and not copied, and
    // that no new history was written merely by starting.
    ASSERT_EQ(aside.size(), 1U);
    EXPECT_NE(aside[0].filename().string().find("telemetry-history.json.unreadable-"), std::string::npos);

    const telemetry::RunSessionRecord run{model::Uuid::random(), 730, "Counter Arena", {}, {}, {}};
    store.histories()->setRunHistory({run});
    // setRunHistory changes what the store holds, persistRunHistory asks for it to be written, and
    // flushWrites waits for that. The file can be compared only after all three.
    store.persistRunHistory();
    store.flushWrites();
    EXPECT_EQ(statefiles::loadRunHistory(supportFile("telemetry-history.json")), std::vector{run});
    // The copy set aside still holds the damaged text byte for byte after the new history has
    // taken the old name.
    EXPECT_EQ(readFile(aside[0]), "[{\"id\":\"not-a-uuid\"");
}

TEST_F(StoreTest, ImportedGamesLoadAtConstructionAndEveryChangeIsWritten) {
    {
        TolvaneStore fresh(sources());
        EXPECT_EQ(fresh.importedGamesModel()->count(), 0);
    }
    importer::ImportedGame game;
    game.title = "Cave Story";
    game.kind = importer::ImportedGameKind::consoleGame;
    game.sourceExtension = "nes";
    game.targetPath = "/roms/cave.nes";
    game.notes = "Console ROM";
    // A time in whole seconds, since the file keeps no finer part. With a fraction the game read
    // back would not equal this one.
    game.addedAt = *model::parseIso8601("2025-03-14T09:26:53Z");
    game.consoleSystemName = "NES";
    {
        TolvaneStore store(sources());
        QSignalSpy counted(store.importedGamesModel(), &ImportedGamesModel::countChanged);
        store.setImportedGames({game});
        EXPECT_EQ(counted.count(), 1);
        store.flushWrites();
        EXPECT_EQ(statefiles::loadImportedGames(supportFile("imported-games.json")), std::vector{game});
    }
    // The earlier store is gone by now, so what this one shows can only have come from the file.
    TolvaneStore reloaded(sources());
    ASSERT_EQ(reloaded.importedGames(), std::vector{game});
    const QModelIndex row = reloaded.importedGamesModel()->index(0);
    EXPECT_EQ(row.data(ImportedGamesModel::TitleRole).toString(), "Cave Story");
    // For a console game the badge shows the console's name and not the file's extension.
    EXPECT_EQ(row.data(ImportedGamesModel::BadgeRole).toString(), "NES");
    EXPECT_EQ(row.data(ImportedGamesModel::KindRole).toString(), "consoleGame");
    EXPECT_TRUE(row.data(ImportedGamesModel::PlayableRole).toBool());
    // A value the game does not have comes out as an invalid QVariant and not as an empty text, so
    // a page can tell the two apart.
    EXPECT_FALSE(row.data(ImportedGamesModel::MountPointRole).isValid());
}

TEST_F(StoreTest, BenchmarkHistoryKeepsTheNewest25) {
    TolvaneStore store(sources());
    // Records 26 reports with psi from 0.00 to 0.25. The newest goes to the front and the list
    // stops at 25, so the first one, 0.00, drops off the end, leaving 0.25 in front and 0.01 at
    // the back. 1 / 100.0 rounds to the same double as 0.01, so the exact comparison holds.
    for (int index = 0; index < 26; ++index) {
        model::BenchmarkReport report;
        report.psi = index / 100.0;
        report.machineModel = "Box";
        store.recordBenchmark(report);
    }
    store.flushWrites();
    ASSERT_EQ(store.histories()->benchmarkCount(), 25);
    EXPECT_EQ(store.histories()->benchmarkHistory().front().psi, 0.25);
    EXPECT_EQ(store.histories()->benchmarkHistory().back().psi, 0.01);
    EXPECT_EQ(statefiles::loadBenchmarkHistory(supportFile("benchmark-history.json")),
              store.histories()->benchmarkHistory());
}

TEST_F(StoreTest, TransientBannerClearsOnlyItsOwnText) {
    TolvaneStore store(sources());
    QElapsedTimer clock;
    clock.start();
    store.showTransientBanner("Short", 0.2);
    QTRY_VERIFY_WITH_TIMEOUT(store.bannerNotice().isEmpty(), 3000);
    // The 0.2 seconds asked for are raised to one second. The bound of 950 milliseconds leaves
    // room for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 950) << "at least one second";

    store.showTransientBanner("First", 1.0);
    QTest::qWait(500);
    store.showTransientBanner("Second", 1.0);
    // The check falls 1200 ms after the first banner, whose clearing was due at 1000, and 700 ms
    // after the second, whose own is due at 1000. An uncancelled first timer would already have
    // emptied the banner.
    QTest::qWait(700);
    EXPECT_EQ(store.bannerNotice(), "Second") << "the first one's clearing was cancelled";
    QTRY_VERIFY_WITH_TIMEOUT(store.bannerNotice().isEmpty(), 3000);

    store.showTransientBanner("Pending", 1.0);
    // The clearing planned for "Pending" is still due after one second. By the check at 1300 ms it
    // has passed and must have left this other text alone.
    store.setBannerNotice("Set directly");
    QTest::qWait(1300);
    EXPECT_EQ(store.bannerNotice(), "Set directly");
}

}  // namespace
}  // namespace tolvane::app

namespace tolvane::app {
namespace {

// Imports through the store: the batch runs off the GUI thread, its results land here in order.
class StoreImportTest : public StoreTest {
protected:
    static std::vector<fs::path> items(const QStringList& paths) {
        std::vector<fs::path> result;
        for (const QString& path : paths) result.emplace_back(path.toStdString());
        return result;
    }

    QString path(const fs::path& file) const { return QString::fromStdString(file.string()); }

    // Kept apart from the support folder, so the things to import do not lie among the store's own
    // files.
    TempDir files;
};

TEST_F(StoreImportTest, ABatchImportsItemsInOrderAndEndsWithOneBanner) {
    TolvaneStore store(sources());
    const fs::path game = files.write("Sky Harbor/Sky_Harbor.exe", "MZ");
    const fs::path installer = files.write("Pack/setup.exe", "MZ");
    const fs::path notes = files.write("notes.txt", "x");
    QSignalSpy imported(store.importer(), &importer::ImportRunner::gamesImported);
    // The unsupported text file sits in the middle on purpose: it must fail without stopping the
    // item after it. The last item is the folder itself, and its setup.exe has to be found by the
    // import.
    store.importer()->importLocalGames(items({path(game), path(notes), path(files.path() / "Pack")}));
    // Both the flag and the first message are set before the call returns, so a page can show them
    // at once.
    EXPECT_TRUE(store.importer()->isImportingGame());
    EXPECT_EQ(store.importer()->importStatusMessage(), QStringLiteral("Preparing import\u2026"));
    QTRY_VERIFY_WITH_TIMEOUT(!store.importer()->isImportingGame(), 20000);

    EXPECT_TRUE(store.importer()->importStatusMessage().isEmpty());
    // Three items went in and two were added. The banner counts the successes, and the failure is
    // found in the log alone.
    EXPECT_EQ(store.bannerNotice(), QStringLiteral("Added 2 games to your Tolvane Library."));
    ASSERT_EQ(store.importedGames().size(), 2u);
    EXPECT_EQ(store.importedGames()[0].targetPath, installer.string()) << "the folder's installer, imported last";
    EXPECT_EQ(store.importedGames()[0].sourceExtension, "folder");
    EXPECT_EQ(store.importedGames()[1].targetPath, game.string());
    // One signal for the whole batch, not one for each game, so listeners react once.
    EXPECT_EQ(imported.count(), 1);
    const QString log = store.appModel()->log();
    EXPECT_TRUE(log.contains(QStringLiteral("Added Windows game \u201CSky Harbor\u201D to Library.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Import failed: Unsupported file format \u201C.txt\u201D.")));
    QTRY_COMPARE(gate.started(), 1);  // the rescan after a batch that added games

    // The list is on disk as the store holds it (its dates in whole seconds).
    const auto onDisk = [&] {
        // Compares id and path rather than whole games, because the dates in memory may be finer
        // than the whole seconds in the file.
        std::vector<std::string> ids;
        for (const auto& g : statefiles::loadImportedGames(supportFile(statefiles::kImportedGamesFile))) {
            ids.push_back(g.id.text() + " " + g.targetPath);
        }
        return ids;
    };
    const std::vector<std::string> held = {store.importedGames()[0].id.text() + " " + installer.string(),
                                           store.importedGames()[1].id.text() + " " + game.string()};
    // Nothing here calls flushWrites: the import has to save the list by itself, so the file is
    // polled until it matches.
    QTRY_VERIFY(onDisk() == held);
}

}  // namespace
}  // namespace tolvane::app
