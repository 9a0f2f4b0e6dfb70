// The store's play and stop paths over scripted engines: the refusals, the plan, the two launch roads, the
// trackers they open and close, the play-time fault of a game that ends by itself, and the telemetry archive.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "app/artwork/SteamArtwork.h"
#include "app/import/ImportedGamesFile.h"
#include "app/launch/PlaytimeFile.h"
#include "app/launch/RunHistoryFile.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "core/json/JsonReader.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/optimize/TunedProfile.h"
#include "tests/app/support/AwaitAnswer.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using catalogue::LaunchPhase;
using optimize::testing::eventually;
using optimize::testing::settle;
using tolvane::testing::awaitAnswer;
using StageKind = launch::LaunchCountdownController::Stage::Kind;

// Preferences the tests may leave behind. The fixture removes them before and after each test, so
// a value stored by one test, such as the saved profile or the sharing switch, cannot steer the
// next. A preference newly touched by a test here belongs in this list too.
const std::vector<std::string_view> kKeys = {prefs::kPictureMode.name,
                                             prefs::kFillScreen.name,
                                             prefs::kLastProfile.name,
                                             prefs::kSelectedGameAppID.name,
                                             prefs::kLearnedLaunchDurations.name,
                                             prefs::kAutoMinimizeOnLaunch.name,
                                             prefs::kSelectedCrossOverBottle.name,
                                             prefs::kSavedGameKeys.name,
                                             prefs::kShareLibrary.name};

// The executable name is set for each game because the fixture's processNames dereferences it
// without asking whether there is one.
SteamGame gameOf(std::uint32_t appID, const char* name, steam::InstallState state = steam::InstallState::Installed) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.installState = state;
    game.detectedExecutable = QStringLiteral("Game.exe");
    return game;
}

using optimize::testing::tunedProfile;

// Only the time and the frame count vary between summaries, the two values the archive test uses
// to tell one run from another. The frame rate stays the same so that it cannot be the difference.
telemetry::TelemetrySummary summaryAt(double recordedAt, std::uint64_t frames) {
    telemetry::TelemetrySummary summary;
    summary.averageFPS = 58;
    summary.frameCount = frames;
    summary.recordedAtUnix = recordedAt;
    return summary;
}

// A CrossOver bottle with Steam, whose engine launches and stops are recorded instead of run.
class PlayStopTest : public ::testing::Test {
protected:
    // One recorded launch. The phase callback is kept as well, so that a test can report phases
    // later, at a moment and from a thread of its choosing; the scripted engine reports none by
    // itself.
    struct SteamLaunch {
        SteamGame game;
        std::vector<std::string> extraArgs;
        std::function<void(const LaunchPhase&)> onPhase;
    };

    // The preferences go first, before a store exists that could read them. The library holds five
    // games: two installed, one downloading, one in an unknown state and one that needs an update.
    // Several tests count on exactly this mix.
    PlayStopTest() {
        for (const std::string_view key : kKeys) Defaults::removeName(key);
        folder.write("bottle/drive_c/Steam/steam.exe", "MZ");
        // The environment section starts empty, so a graphics backend found in it later can only
        // have been written by the test's own launch.
        folder.write("bottle/cxbottle.conf", "[Bottle]\n[EnvironmentVariables]\n");
        games = {gameOf(271590, "Grand Theft Auto V"), gameOf(4242, "Tiny Game"),
                 gameOf(5000, "Big Download", steam::InstallState::Downloading),
                 gameOf(5001, "Unknown State", steam::InstallState::Unknown),
                 gameOf(5002, "Needs Update", steam::InstallState::UpdateRequired)};
    }
    ~PlayStopTest() override {
        // The store goes before the preferences are cleared, so that anything it stores while
        // closing is cleared as well and does not reach the next test.
        store.reset();
        for (const std::string_view key : kKeys) Defaults::removeName(key);
    }

    EngineServices engine() {
        EngineServices s;
        s.crossOverInstalled = [] { return true; };
        s.steamExecutable = [this] { return steamExe(); };
        s.discoverBottleName = [] { return QStringLiteral("Games"); };
        s.crossOverGames = [this] { return games; };
        s.processNames = [](const SteamGame& game) {
            return std::vector<std::string>{game.detectedExecutable->toStdString()};
        };
        // Ignores the process names and answers from the flag alone. Only a yes is counted, so a
        // counter above zero proves that the question was asked after gameRunsNow was set, not
        // merely that a check took place.
        s.isAnyRunning = [this](const std::vector<std::string>&) {
            const std::lock_guard lock(mutex);
            if (gameRunsNow) ++runningAnswers;
            return gameRunsNow;
        };
        // Records the launch and returns at once. The process names and the log callback are
        // dropped; what the tests look at is the game, its extra arguments and the phase callback.
        s.launchSteamGame =
            [this](const SteamGame& game, const std::vector<std::string>&, const std::vector<std::string>& extraArgs,
                   std::function<void(const LaunchPhase&)> onPhase, std::function<void(const std::string&)>) {
                launches.push_back({game, extraArgs, std::move(onPhase)});
            };
        // Notes the trackers' state before it answers. That is how a test can tell that the
        // session and the countdown were closed ahead of the process stop and not after it.
        s.stopGame = [this](const std::optional<SteamGame>& game) {
            // What the stop had closed when it reached the processes.
            sessionOpenAtKill = store->playtime()->activeSessionKey().has_value();
            countdownActiveAtKill = store->launchCountdown()->isActive();
            stoppedGames.push_back(game);
            return engineStops;
        };
        return s;
    }

    // The callbacks capture the fixture and mostly read its members when called, so a test can
    // change online, verdicts or the stop answers after the store was built.
    StoreSources sources() {
        StoreSources s;
        s.supportFolder = [this] { return folder.path() / "support"; };
        s.hostSnapshot = [] {
            model::HostSnapshot host;
            host.memoryGB = 32;
            return host;
        };
        // Hands out copies. A change to games, steamPlaytime or appInfo reaches the store with the
        // next scan, so the tests fill them before calling ready.
        s.scan = [this] {
            ScanResult result;
            result.games = games;
            result.playtimeRecords = steamPlaytime;
            result.appInfoNames = appInfo;
            return result;
        };
        s.activeBottle = [] { return QStringLiteral("Games"); };
        s.bottleConfig = [this] { return config(); };
        s.optimizerRuntime = [this] { return runtime; };
        s.engineServices = [this] { return engine(); };
        s.hudSettings = &hud;
        s.steamExecutable = [this] { return steamExe(); };
        s.isOnline = [this] { return online; };
        // No entry in the map gives no verdict, which is a case of its own: an offline launch
        // without an entry goes ahead, while OnlineOnly blocks it.
        s.offlineVerdict = [this](std::uint32_t appID) -> std::optional<offline::OfflineVerdict> {
            const auto found = verdicts.find(appID);
            if (found == verdicts.end()) return std::nullopt;
            return found->second;
        };
        s.isSteamRunning = [this] {
            // Blocks the calling thread while a test holds the promise back. The count goes up
            // after the wait, so steamAnswers tells how many answers were really given, not how
            // many were asked for.
            if (steamQuery.valid()) steamQuery.wait();
            ++steamAnswers;
            return steamRuns;
        };
        s.stopPrograms = [this](const std::vector<std::string>& executables) {
            stoppedPrograms.push_back(executables);
            return programStops;
        };
        // Play time is measured on the virtual clock. However long a test waits in real time, a
        // session grows only by what clock.advance adds, which makes exact figures such as 40
        // seconds possible.
        s.wallClock = clock.clock();
        s.openSteamAction = [](const steam::SteamAction&) { return true; };
        // Read under the mutex because the archive test swaps the summary between refreshes while
        // the store may be asking for it. No value plays the part of a deleted log.
        s.lastRunTelemetry = [this] {
            const std::lock_guard lock(mutex);
            return lastRun;
        };
        // No pause between a stop and the reading of its telemetry, so the archive tests need not
        // wait it out.
        s.telemetryAfterStop = 0ms;
        // The store gets a plain pointer and the fixture keeps the ownership, so the bridge has to
        // outlive the store.
        s.bridge = bridge.get();
        s.bridgePort = bridgePort;
        // Counts the attempt before deciding its outcome, so failed imports are counted too. The
        // folder passed in is ignored: toolkitFails alone picks between the error and a result of
        // 12 files.
        s.installToolkit = [this](const fs::path&) {
            ++toolkitImports;
            const std::lock_guard lock(mutex);
            if (!toolkitFails) return ToolkitImporter::Result{QStringLiteral("the toolkit folder"), 12};
            throw ToolkitImporter::ToolkitError(ToolkitImporter::ToolkitError::Case::noRuntimeFound);
        };
        return s;
    }

    // A store whose engine detection found CrossOver and whose first rescan published the games.
    TolvaneStore& ready() {
        // The sources are built here, and the rescan below copies the library, so games, play time
        // and app details have to be in place before this call.
        store = std::make_unique<TolvaneStore>(sources());
        // Short intervals and a low number of checks let the watch give up within milliseconds on
        // a game that never shows up. The GameEndsByItself case "NeverStarted" waits for exactly
        // that.
        AppModel::Timing timing;
        timing.watchInterval = 5ms;
        timing.unnamedGamePause = 5ms;
        timing.giveUpCheck = 3;
        store->appModel()->setTiming(timing);
        bool booted = false;
        store->appModel()->bootstrap([&booted] { booted = true; });
        EXPECT_TRUE(eventually([&] { return booted; }));
        // Waiting for the rescan to finish matters: until then the library has not been published,
        // and play, count or selection tests would meet an unfinished store.
        store->refreshEverything(false);
        EXPECT_TRUE(eventually([&] { return !store->isRefreshing(); }));
        return *store;
    }

    // The game's process shows up and the application model's watch has seen it.
    void gameIsSeenRunning() {
        {
            // The lock has its own scope because the waiting below takes the same mutex, which is
            // not recursive. Holding it across the wait would lock the thread against itself.
            const std::lock_guard lock(mutex);
            gameRunsNow = true;
        }
        EXPECT_TRUE(eventually([&] {
            const std::lock_guard lock(mutex);
            return runningAnswers >= 1;
        }));
        // The counter rises inside the callback, before the watch has acted on the answer.
        // Settling gives the model time to take the sighting in, without which the session might
        // still count as never seen.
        optimize::testing::settle();
    }

    // Plays and waits until the launch was handed over: the countdown runs once the answer about Steam is back.
    void playAndHandOver(TolvaneStore& s, std::uint32_t appID, bool optimizeFirst) {
        // The assertion below needs a void function and, when it fails, leaves only this helper
        // and not the test. That is why tests check the number of recorded launches again before
        // they index into them.
        s.play(game(appID), optimizeFirst);
        ASSERT_TRUE(eventually([&] { return s.launchCountdown()->isActive(); }));
    }

    const SteamGame& game(std::uint32_t appID) const {
        // The id must be one of the fixture's games, since the search result is dereferenced
        // directly. The reference points into the vector and holds until games is changed.
        return *std::find_if(games.begin(), games.end(), [appID](const SteamGame& g) { return g.appID == appID; });
    }
    fs::path steamExe() const { return folder.path() / "bottle/drive_c/Steam/steam.exe"; }
    fs::path config() const { return folder.path() / "bottle/cxbottle.conf"; }
    // Reads the file afresh on each call, so the store's pending writes have to be flushed before
    // the value is asked for.
    std::optional<std::string> configValue(const char* key) const {
        return patchers::BottleConfigPatcher::value(key, tolvane::testing::readFile(config()));
    }
    // Gives the scripted runtime a settings target for the game, which the optimised road needs
    // along with a profile. The settings file is only named here and not created; the reveal test
    // builds on its absence.
    void withTarget(std::uint32_t appID) {
        optimize::SettingsTarget target;
        target.appID = appID;
        target.name = game(appID).name.toStdString();
        target.settingsURL = folder.path() / "settings.xml";
        runtime->targets[appID] = target;
    }

    tolvane::testing::TempDir folder;
    std::vector<SteamGame> games;
    SteamPlaytimeRecords steamPlaytime;
    SteamAppInfo appInfo;
    // Shared with the store, so a test can add targets and read the recorded launches while the
    // optimizer works on the same object.
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    HUDSettings hud{[this] { return folder.path() / "hud.conf"; }};
    tolvane::testing::VirtualClock clock;
    bool online = true;
    std::map<std::uint32_t, offline::OfflineVerdict> verdicts;
    bool steamRuns = false;
    // Holds the answer whether Steam runs until it is set; none: answered at once.
    std::shared_future<void> steamQuery;
    std::atomic<int> steamAnswers{0};
    // With this and programStops left false, a stop finds nothing to end. Whether that is then a
    // success or an error depends on whether a running game is still known by name.
    bool engineStops = false;
    bool programStops = false;
    // Taken by the callbacks that read gameRunsNow, lastRun and toolkitFails, since the store may
    // call them off the test's thread. A test that changes one of these during such work takes it
    // as well.
    std::mutex mutex;
    bool gameRunsNow = false;
    int runningAnswers = 0;
    std::atomic<int> toolkitImports{0};
    bool toolkitFails = true;
    std::optional<telemetry::TelemetrySummary> lastRun;
    std::vector<SteamLaunch> launches;
    std::vector<std::optional<SteamGame>> stoppedGames;
    std::vector<std::vector<std::string>> stoppedPrograms;
    // Unset until the engine's stop is reached. Comparing with false therefore checks two things
    // at once: that the stop got as far as the processes, and that the tracker was closed by then.
    std::optional<bool> sessionOpenAtKill;
    std::optional<bool> countdownActiveAtKill;
    // A real bridge on a free loopback port whose status document shows what the store's snapshot handed it.
    std::uint16_t bridgePort = testsupport::freePort();
    // Declared before the store, so it is destroyed after it and the plain pointer in the sources
    // stays valid for the store's whole life.
    std::unique_ptr<MobileBridge> bridge = std::make_unique<MobileBridge>([] {
        MobileBridge::Sources bridgeSources;
        bridgeSources.hostName = [] { return QStringLiteral("studio-box"); };
        bridgeSources.document = [](const SnapshotContext& context, const SnapshotRequest&) {
            json::JsonValue document = json::JsonValue::object();
            // A missing library reads as 0 and the other absent values as JSON null, so the
            // document can be built from a snapshot with nothing in it.
            document.add("games", context.games ? context.games->size() : 0);
            document.add("profile", context.profile ? json::JsonValue(context.profile->resolution) : nullptr);
            document.add("running",
                         context.runningGame ? json::JsonValue(context.runningGame->toStdString()) : nullptr);
            document.add("selected", context.selectedAppID ? json::JsonValue(*context.selectedAppID) : nullptr);
            return QByteArrayList{QByteArray::fromStdString(document.to_json_string())};
        };
        return bridgeSources;
    }());
    // The last member, so it is destroyed first even without the explicit reset. Its callbacks
    // refer to the members above.
    std::unique_ptr<TolvaneStore> store;
};

// One play attempt and its expected outcome. An empty verdict means that the offline list has no
// entry for the game, and an empty log line means that no "Blocked launch" may appear in the log
// at all.
struct RefusalCase {
    std::string name;
    std::uint32_t appID;
    bool online;
    std::optional<offline::OfflineVerdict> verdict;
    QString banner;  // empty: the launch goes on
    QString logLine;
};

// GoogleTest finds this overload by the argument's type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PlayRefusals : public PlayStopTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PlayRefusals, RefusedLaunchesOpenNothing) {
    const RefusalCase& c = GetParam();
    online = c.online;
    if (c.verdict) verdicts[c.appID] = *c.verdict;
    TolvaneStore& s = ready();
    // Selects a game that none of the cases plays, so the test can see both that a launch moves
    // the selection and that a refusal leaves it alone.
    s.steamLibrary()->setSelectedGameID(4242);
    s.play(game(c.appID), false);
    // A refusal shows as something that does not happen. Settling gives a wrongly started launch
    // the time to appear before the checks below look for its absence.
    settle();
    if (c.banner.isEmpty()) {
        ASSERT_TRUE(eventually([&] { return !launches.empty(); }));
        EXPECT_EQ(s.bannerNotice(), QString());
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].game.appID, c.appID);
        EXPECT_EQ(s.playtime()->activeSessionKey(), "steam:" + std::to_string(c.appID));
        EXPECT_TRUE(s.launchCountdown()->isActive());
        EXPECT_EQ(s.steamLibrary()->selectedGameID(), c.appID);
        return;
    }
    EXPECT_EQ(s.bannerNotice(), c.banner);
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    EXPECT_FALSE(s.launchCountdown()->isActive());
    EXPECT_EQ(s.steamLibrary()->selectedGameID(), 4242u) << "the selection stays";
    // Compared as an equality, so it works in both directions: the online-only refusal has to be
    // logged, and the downloading refusals must leave no such line.
    EXPECT_EQ(s.appModel()->log().contains(QStringLiteral("Blocked launch")), !c.logLine.isEmpty());
    if (!c.logLine.isEmpty()) {
        EXPECT_TRUE(s.appModel()->log().contains(c.logLine));
    }
}

// The pairs draw the borders of the rules. An unknown install state refuses but a needed update
// does not, and OnlineOnly blocks offline but not online. The case name becomes part of the test
// name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayRefusals,
    ::testing::Values(
        RefusalCase{"Downloading", 5000, true, {}, "Big Download is still downloading in Steam.", {}},
        RefusalCase{
            "UnknownStateCountsAsDownloading", 5001, true, {}, "Unknown State is still downloading in Steam.", {}},
        RefusalCase{"UpdateRequiredLaunches", 5002, true, {}, {}, {}},
        RefusalCase{"OfflineOnlineOnly", 271590, false, offline::OfflineVerdict::OnlineOnly,
                    "You are offline — Grand Theft Auto V requires an internet connection to play.",
                    "Blocked launch of online-only game Grand Theft Auto V while offline."},
        RefusalCase{
            "OfflineNeedsFirstSignInLaunches", 271590, false, offline::OfflineVerdict::NeedsFirstSignIn, {}, {}},
        RefusalCase{"OfflineWithoutEntryLaunches", 271590, false, {}, {}, {}},
        RefusalCase{"OnlineOnlyWhileOnlineLaunches", 271590, true, offline::OfflineVerdict::OnlineOnly, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayStopTest, PlayWhileALaunchIsUnderWayDoesNothingAtAll) {
    TolvaneStore& s = ready();
    // With a profile set, the optimizer is fit to launch, so the second play is turned away
    // because a launch is under way and not because something is missing.
    s.optimizer()->setProfile(tunedProfile());
    s.gameLauncher()->launchFromTour(game(4242));
    // The play has to come while the optimizer is still launching, so the test waits for that
    // state before it goes on.
    ASSERT_TRUE(eventually([&] { return s.optimizer()->launching(); }));
    s.play(game(271590), true);
    settle();
    EXPECT_EQ(s.bannerNotice(), QString());
    EXPECT_EQ(s.playtime()->activeSessionKey(), "steam:4242") << "the refused play opened no session of its own";
    EXPECT_TRUE(launches.empty());
    // The tour's launch reaches the runtime from the optimizer's worker, in its own time.
    ASSERT_TRUE(eventually([&] { return !runtime->launches.empty(); })) << "the tour's launch goes on";
    // Leaves time for a second launch to turn up; without it, the count of one might only mean
    // that the test looked too early.
    settle();
    EXPECT_EQ(runtime->launches.size(), 1u) << "and it alone";
}

// The answer whether Steam runs comes off the GUI thread: until it is back a second play is ignored, and a stop
// meanwhile cancels the play, so the next one is the only launch.
TEST_F(PlayStopTest, AStopBeforeTheAnswerAboutSteamCancelsThePlay) {
    std::promise<void> answer;
    // Shared, because each later question about Steam waits on the same future. Once the value is
    // set, the play at the end of this test gets its answer without delay.
    steamQuery = answer.get_future().share();
    TolvaneStore& s = ready();
    s.play(game(4242), false);
    s.play(game(271590), false);
    settle();
    // The selection moves as soon as play is called, while session and countdown wait for the
    // answer. This makes it the first visible sign of which play was accepted.
    EXPECT_EQ(s.steamLibrary()->selectedGameID(), 4242u) << "the second play was ignored";
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    EXPECT_FALSE(s.launchCountdown()->isActive());
    // True here means that the stop gave an answer in time, not that it succeeded: the outer
    // optional tells whether an answer came, the inner one whether it holds an error.
    EXPECT_TRUE(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }));
    answer.set_value();
    // Exactly one answer also shows that the ignored second play asked no question of its own.
    ASSERT_TRUE(eventually([&] { return steamAnswers == 1; }));
    // The released answer now reaches a play that has been cancelled. Settling gives it the chance
    // to launch by mistake before the checks.
    settle();
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    EXPECT_FALSE(s.launchCountdown()->isActive());

    playAndHandOver(s, 271590, false);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].game.appID, 271590u);
    EXPECT_EQ(s.playtime()->activeSessionKey(), "steam:271590");
}

TEST_F(PlayStopTest, WithoutProfileTheOverrideArgumentsLaunchPlainlyAndTheBottleIsUntouched) {
    TolvaneStore& s = ready();
    catalogue::PerGameOverride override;
    // Uneven blanks on purpose: the text has to split into exactly "-windowed" and "-dx11", with
    // no empty argument from the leading, doubled or trailing spaces.
    override.customLaunchArguments = "  -windowed   -dx11 ";
    override.fillScreen = false;
    override.graphicsBackend = model::GraphicsBackendID::dxvk;
    s.setGameOverride(4242, override);
    // The target is there and optimising is asked for, so the missing profile is the one thing
    // left that sends this launch down the plain road.
    withTarget(4242);
    const bool fillBefore = s.optimizer()->fillScreen();
    const std::string configBefore = tolvane::testing::readFile(config());
    playAndHandOver(s, 4242, true);
    // Flushing first lets any write that was queued by mistake reach the file before it is
    // compared with its earlier content.
    s.flushWrites();
    settle();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].extraArgs, (std::vector<std::string>{"-windowed", "-dx11"}));
    EXPECT_TRUE(runtime->launches.empty()) << "no optimised road without a profile";
    EXPECT_EQ(s.optimizer()->fillScreen(), fillBefore);
    EXPECT_EQ(tolvane::testing::readFile(config()), configBefore);
    EXPECT_EQ(s.optimizer()->launchPhase(), (LaunchPhase{LaunchPhase::LaunchingGame{"Tiny Game"}}));
}

TEST_F(PlayStopTest, WithProfileThePlanSetsFillScreenAndWritesItsBackend) {
    TolvaneStore& s = ready();
    s.optimizer()->setProfile(tunedProfile());
    // Set to the opposite of the override, so the change to false can only come from the plan.
    s.optimizer()->setFillScreen(true);
    catalogue::PerGameOverride override;
    override.fillScreen = false;
    override.graphicsBackend = model::GraphicsBackendID::dxvk;
    override.customLaunchArguments = "-safe";
    s.setGameOverride(4242, override);
    const auto plan = s.resolvedLaunchPlan(4242);
    ASSERT_TRUE(plan);
    EXPECT_EQ(s.effectiveProfile(4242), plan->profile);
    // Plays without optimising. The plan is applied all the same: fill screen and the graphics
    // backend follow the override even though the launch itself takes the plain road.
    playAndHandOver(s, 4242, false);
    s.flushWrites();
    settle();
    EXPECT_FALSE(s.optimizer()->fillScreen());
    EXPECT_EQ(configValue("CX_GRAPHICS_BACKEND"), "dxvk");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].extraArgs, std::vector<std::string>{"-safe"});
}

TEST_F(PlayStopTest, OptimisedRoadNamesTheGlobalPictureModeInItsLogLine) {
    TolvaneStore& s = ready();
    s.optimizer()->setProfile(tunedProfile());
    withTarget(4242);
    catalogue::PerGameOverride override;
    // The override asks for a different mode than the global one. The log line checked below still
    // names "Maximum Picture", the mode in force with the preference cleared, and not the
    // override's.
    override.pictureMode = catalogue::PictureQualityMode::batteryQuiet;
    s.setGameOverride(4242, override);
    playAndHandOver(s, 4242, true);
    settle();
    EXPECT_TRUE(launches.empty()) << "the optimizer launches, not the application model";
    // The log and the running name may be in place before the optimizer's worker reaches the
    // runtime, so this check waits while the others do not.
    EXPECT_TRUE(eventually([&] { return !runtime->launches.empty(); }));
    EXPECT_EQ(s.appModel()->running(), QStringLiteral("Tiny Game"));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Optimized (Maximum Picture) and launched Tiny Game.")))
        << s.appModel()->log().toStdString();
}

TEST_F(PlayStopTest, PlainRoadPhasesReachTheOptimizerAndTheCountdownOnTheGuiThread) {
    TolvaneStore& s = ready();
    // Optimising is asked for, but there is neither a profile nor a target, so the plain road is
    // taken and the engine's phase callback gets recorded.
    playAndHandOver(s, 4242, true);
    ASSERT_EQ(launches.size(), 1u);
    // Reports the phase from a foreign thread while the GUI thread sits in join. The callback
    // therefore must not wait for the GUI thread, or both would hang; the phase arrives once
    // events are handled again in the wait below.
    std::thread worker([&] { launches[0].onPhase(LaunchPhase{LaunchPhase::Running{"Tiny Game"}}); });
    worker.join();
    EXPECT_TRUE(eventually([&] { return s.launchCountdown()->stage().kind == StageKind::minimizing; }));
    EXPECT_EQ(s.optimizer()->launchPhase(), (LaunchPhase{LaunchPhase::Running{"Tiny Game"}}));
}

TEST_F(PlayStopTest, StopWithNothingToStopFailsWithCode15AndStillClosesEveryTracker) {
    TolvaneStore& s = ready();
    playAndHandOver(s, 4242, false);
    // The game has to be seen before the clock moves, otherwise the 40 seconds would not be
    // credited.
    gameIsSeenRunning();
    clock.advance(40s);
    s.appModel()->setRunning(std::nullopt);  // the name is gone: nothing is known to run
    const std::optional<launch::StopResult> answer =
        awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); });
    // Checks two levels: that an answer arrived at all, and that it holds an error. An empty
    // result inside a present answer would mean success.
    ASSERT_TRUE(answer && *answer);
    const launch::StopResult& result = *answer;
    EXPECT_EQ(result->code, 15);
    EXPECT_STREQ(launch::StopError::kDomain, "Tolvane");
    EXPECT_EQ(result->description, "No active Windows game is running on the Linux machine.");
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    // The failed stop still credits the session: the clock stood still from the launch until it
    // was advanced by 40 seconds.
    EXPECT_EQ(s.playtime()->localRecords().at("steam:4242").totalSeconds, 40);
    EXPECT_FALSE(s.launchCountdown()->isActive());
    EXPECT_EQ(s.optimizer()->launchPhase(), LaunchPhase{});
    EXPECT_EQ(sessionOpenAtKill, false) << "the session ends before the processes are asked";
    EXPECT_EQ(countdownActiveAtKill, false);
    ASSERT_EQ(stoppedGames.size(), 1u);
    EXPECT_EQ(stoppedGames[0]->appID, 4242u) << "the selected game stands in for the running one";
}

TEST_F(PlayStopTest, StopOfAKnownGameThatAlreadyQuitSucceedsWithoutReadingTelemetry) {
    TolvaneStore& s = ready();
    // A summary is on offer, so the empty archive at the end shows that it was not read, not that
    // there was nothing to read.
    lastRun = summaryAt(1000, 500);
    playAndHandOver(s, 4242, false);
    // The engine reports that it ended nothing, yet the result is an empty one, a success. The
    // running name is still set from the launch, which is the difference from the test with code
    // 15.
    EXPECT_EQ(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }),
              std::make_optional(launch::StopResult()));
    settle();
    EXPECT_FALSE(s.histories()->hasLatestTelemetry());
    EXPECT_FALSE(s.appModel()->running());
}

TEST_F(PlayStopTest, StopThatEndedTheGameArchivesTheRunAfterwards) {
    TolvaneStore& s = ready();
    // The one deciding difference from the test before: the engine now says that it ended the
    // game, and this makes the store read the telemetry.
    engineStops = true;
    lastRun = summaryAt(1000, 500);
    playAndHandOver(s, 4242, false);
    EXPECT_EQ(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }),
              std::make_optional(launch::StopResult()));
    // The stop answers before the run is archived, so the history has to be waited for.
    EXPECT_TRUE(eventually([&] { return s.histories()->runHistoryCount() == 1; }));
    const telemetry::RunSessionRecord& run = s.histories()->runHistory().front();
    EXPECT_EQ(run.appID, 4242u);
    EXPECT_EQ(run.gameName, "Tiny Game");
    EXPECT_EQ(run.engineName, "CrossOver · Games");
    // No profile was set, so the summary falls back to this word. The archive test below shows the
    // text for a tuned profile.
    EXPECT_EQ(run.profileSummary, "Default");
    EXPECT_EQ(run.summary, *lastRun);
}

struct StopCase {
    std::string name;
    bool seen;
    bool byQuit;  // the application quits instead of the Stop button being pressed
    // Seconds expected for the session. Zero asks for more than a zero total: there must be no
    // record for the game at all.
    std::int64_t credited;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopOrQuit : public PlayStopTest, public ::testing::WithParamInterface<StopCase> {};

// A launcher that never starts the game is no play time, however long it was waited for; a game that ran is
// credited from the launch on, by the Stop button and at quit alike.
TEST_P(StopOrQuit, CreditsOnlyAGameSeenRunning) {
    TolvaneStore& s = ready();
    playAndHandOver(s, 4242, false);
    // Comes before the clock is advanced. The launch and the sighting share the same virtual
    // moment, so a game that ran is credited with exactly the 20 seconds that follow.
    if (GetParam().seen) gameIsSeenRunning();
    clock.advance(20s);
    if (GetParam().byQuit) {
        // The exit is queued with a timer because it has effect only once the event loop runs.
        // Leaving the loop is what announces the quit to the application, so the session has to be
        // closed by that and not by a stop.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    } else {
        EXPECT_TRUE(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }));
    }
    s.playtime()->flushWrites();
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    // Reads the file itself after the flush, since at quit a figure that exists only in memory
    // would be lost.
    const launch::PlaytimeRecords onDisk = launch::loadPlaytime(folder.path() / "support" / launch::kPlaytimeFile);
    if (GetParam().credited == 0) {
        // A game never seen running is neither credited nor stamped as played.
        EXPECT_FALSE(s.playtime()->localRecords().contains("steam:4242"));
        EXPECT_FALSE(onDisk.contains("steam:4242"));
        return;
    }
    EXPECT_EQ(s.playtime()->localRecords().at("steam:4242").totalSeconds, GetParam().credited);
    ASSERT_TRUE(onDisk.contains("steam:4242"));
    EXPECT_EQ(onDisk.at("steam:4242").totalSeconds, GetParam().credited);
}

// The four combinations of seen and unseen with stop and quit. What is credited depends on the
// sighting alone: 20 in both cases where the game ran, 0 in both where it did not.
INSTANTIATE_TEST_SUITE_P(Cases, StopOrQuit,
                         ::testing::Values(StopCase{"NeverStartedStopped", false, false, 0},
                                           StopCase{"NeverStartedAtQuit", false, true, 0},
                                           StopCase{"RanStopped", true, false, 20},
                                           StopCase{"RanAtQuit", true, true, 20}),
                         [](const auto& info) { return info.param.name; });

struct EndCase {
    std::string name;
    bool seen;
    std::int64_t credited;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GameEndsByItself : public PlayStopTest, public ::testing::WithParamInterface<EndCase> {};

// Nothing but the application model's watch ends the session here: no stop is pressed.
TEST_P(GameEndsByItself, SessionEndsWithTheWatchCreditedOnlyWhenTheGameWasSeen) {
    TolvaneStore& s = ready();
    playAndHandOver(s, 4242, false);
    {
        // Set under the lock and released at once, because the watch takes the same mutex each
        // time it asks whether the game runs.
        const std::lock_guard lock(mutex);
        gameRunsNow = GetParam().seen;
    }
    clock.advance(3h);
    if (GetParam().seen) {
        EXPECT_TRUE(eventually([&] {
            const std::lock_guard lock(mutex);
            // Waits for a second yes. The watch has then come back after its first sighting, so
            // the game counts as seen before it is made to vanish.
            return runningAnswers >= 2;
        }));
        // This lock ends with the branch. The wait that follows needs the watch to get at the flag
        // and find the game gone.
        const std::lock_guard lock(mutex);
        gameRunsNow = false;
    }
    EXPECT_TRUE(eventually([&] { return !s.appModel()->running(); }));
    EXPECT_FALSE(s.playtime()->activeSessionKey());
    if (GetParam().credited == 0) {
        EXPECT_FALSE(s.playtime()->localRecords().contains("steam:4242")) << "neither credited nor stamped";
    } else {
        // The clock was moved by three hours while the session was open, so the full 10800 seconds
        // are credited, counted from the launch.
        EXPECT_EQ(s.playtime()->localRecords().at("steam:4242").totalSeconds, GetParam().credited);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEndsByItself,
                         ::testing::Values(EndCase{"QuitAfterRunning", true, 3 * 3600},
                                           EndCase{"NeverStarted", false, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayStopTest, ArchiveSkipsTheSameRunAndKeepsForty) {
    TolvaneStore& s = ready();
    s.optimizer()->setProfile(tunedProfile());
    // Returns when the summary has become the latest one, then settles so that the archive has had
    // its turn. The latest summary changes even when the history does not grow, which makes it a
    // usable signal for the skipped runs too.
    const auto refreshWith = [&](telemetry::TelemetrySummary summary) {
        {
            const std::lock_guard lock(mutex);
            lastRun = summary;
        }
        s.refreshTelemetry();
        EXPECT_TRUE(eventually([&] { return s.histories()->latestTelemetry() == summary; }));
        settle();
    };
    refreshWith(summaryAt(1000.0, 300));
    ASSERT_EQ(s.histories()->runHistoryCount(), 1);
    EXPECT_EQ(s.histories()->runHistory().front().profileSummary, "2560x1440 · FSR 2 Quality · High");
    refreshWith(summaryAt(1001.9, 300));
    EXPECT_EQ(s.histories()->runHistoryCount(), 1) << "1.9 s apart with the same frames: the same run";
    // The comparison is with the run at 1000.0, since the one at 1001.9 was not kept. The
    // difference is exactly 2.0, so the limit itself already counts as another run.
    refreshWith(summaryAt(1002.0, 300));
    EXPECT_EQ(s.histories()->runHistoryCount(), 2) << "2.0 s apart: another run";
    // Half a second from the first run, well inside the two seconds, so the frame count alone
    // makes the difference.
    refreshWith(summaryAt(1000.5, 301));
    EXPECT_EQ(s.histories()->runHistoryCount(), 3) << "another frame count: another run";
    // The newest entry has 301 frames and does not match. The runs at 1000.0 and 1002.0 with 300
    // frames are each 1.0 s away, so the match is found only by looking past the front.
    refreshWith(summaryAt(1001.0, 300));
    EXPECT_EQ(s.histories()->runHistoryCount(), 3) << "the match may be anywhere in the history";
    // Ten seconds apart, so none of the 45 passes for a repeat. With the three from before that
    // makes 48 runs for 40 places. The last is recorded at 5000 + 10 * 44 = 5440 and has to stand
    // at the front.
    for (int run = 0; run < 45; ++run) refreshWith(summaryAt(5000.0 + 10 * run, 10));
    ASSERT_EQ(s.histories()->runHistoryCount(), 40);
    EXPECT_EQ(s.histories()->runHistory().front().summary.recordedAtUnix, 5440.0);
    s.flushWrites();
    EXPECT_EQ(statefiles::loadRunHistory(folder.path() / "support" / statefiles::kRunHistoryFile).size(), 40u);

    // A deleted log clears the latest summary and keeps the history.
    {
        // Scoped so that the mutex is free again when the refresh asks for the summary.
        const std::lock_guard lock(mutex);
        lastRun.reset();
    }
    s.refreshTelemetry();
    EXPECT_TRUE(eventually([&] { return !s.histories()->hasLatestTelemetry(); }));
    EXPECT_EQ(s.histories()->runHistoryCount(), 40);
}

TEST_F(PlayStopTest, ArchiveWithoutGamesOrProfileReadsWindowsGameAndDefault) {
    // Emptied before the store scans, so no game can lend its name to the run. The id then reads
    // 0.
    games.clear();
    TolvaneStore& s = ready();
    lastRun = summaryAt(1000, 1);
    s.refreshTelemetry();
    EXPECT_TRUE(eventually([&] { return s.histories()->runHistoryCount() == 1; }));
    EXPECT_EQ(s.histories()->runHistory().front().gameName, "Windows Game");
    EXPECT_EQ(s.histories()->runHistory().front().appID, 0u);
    EXPECT_EQ(s.histories()->runHistory().front().profileSummary, "Default");
}

TEST_F(PlayStopTest, PlayTimeQueriesTakeTheLargerFigureOfRealGames) {
    // Both sources have a figure for the games below: 10 minutes against 15 of our own for one,
    // 120 against none for the other. The larger is taken for each game; the two are not added up.
    steamPlaytime[4242].playtimeMinutes = 10;
    steamPlaytime[271590].playtimeMinutes = 120;
    steamPlaytime[228980].playtimeMinutes = 500;  // Steamworks Common Redistributables: not a game
    appInfo[228980].appID = 228980;
    appInfo[228980].type = "Tool";
    TolvaneStore& s = ready();
    playAndHandOver(s, 4242, false);
    gameIsSeenRunning();
    clock.advance(15min);
    ASSERT_TRUE(awaitAnswer<launch::StopResult>([&](auto done) { s.stopRunningGame(done); }));
    EXPECT_EQ(s.playtimeMinutes(4242), 15) << "ours is larger";
    EXPECT_EQ(s.playtimeMinutes(271590), 120) << "Steam's is larger";
    EXPECT_FALSE(s.isPlayedRealSteamGame(228980));
    EXPECT_TRUE(s.isPlayedRealSteamGame(271590)) << "in the catalogue";
    EXPECT_TRUE(s.isPlayedRealSteamGame(5002)) << "in the library";
    EXPECT_FALSE(s.isPlayedRealSteamGame(99999));
    // 15 for the first game and 120 for the second. The 500 minutes of the tool are left out, as
    // it is not a real game.
    EXPECT_EQ(s.totalTrackedPlaytimeMinutes(), 135);
    // Only the game that is truly downloading counts here. The one in an unknown state is refused
    // with the same words by play, yet it is neither counted as a download nor as playable.
    EXPECT_EQ(s.downloadingGamesCount(), 1);
    // The two installed games and the one that needs an update, in line with the play path, which
    // launches all three.
    EXPECT_EQ(s.playableGamesCount(), 3);
}

TEST_F(PlayStopTest, TotalPlayTimeCountsAnImportedGameUnderItsLocalKey) {
    importer::ImportedGame imported;
    imported.title = "Super Game";
    // The path has capitals and a "/./" in it, while the record below is keyed "local:/games/super
    // game/game.exe". The total finds the record only if the key is built from the tidied path in
    // lower case.
    imported.targetPath = "/Games/Super Game/./Game.exe";
    folder.write(std::string("support/") + statefiles::kImportedGamesFile, statefiles::encodeImportedGames({imported}));
    launch::PlaytimeRecords records;
    records["local:/games/super game/game.exe"].totalSeconds = 25 * 60;
    records["local:/games/removed/gone.exe"].totalSeconds = 60 * 60;  // no longer in the imported list
    // Both files are written before the store is built, since it loads them from its support
    // folder.
    folder.write(std::string("support/") + launch::kPlaytimeFile, launch::encodePlaytime(records));
    steamPlaytime[271590].playtimeMinutes = 120;
    TolvaneStore& s = ready();
    ASSERT_EQ(s.importedGames().size(), 1u);
    // The 60 minutes of the removed game stay out: 120 + 25 = 145, where counting them would give
    // 205.
    EXPECT_EQ(s.totalTrackedPlaytimeMinutes(), 145) << "Steam's 120 and the imported game's 25, keyed in lower case";
}

TEST_F(PlayStopTest, SavedKeyToggledTwiceIsGoneFromTheSetAndTheDefaults) {
    TolvaneStore& s = ready();
    s.toggleSavedKey(QStringLiteral("steam:4242"));
    EXPECT_TRUE(s.isGameSaved(4242));
    // The saved set is read back from the preferences as well, so a toggle that changed only the
    // store's own memory would fail here.
    EXPECT_EQ(Defaults::read(prefs::kSavedGameKeys), QStringList{"steam:4242"});
    s.toggleSavedKey(QStringLiteral("steam:4242"));
    EXPECT_FALSE(s.isGameSaved(4242));
    EXPECT_EQ(Defaults::read(prefs::kSavedGameKeys), QStringList());
}

// The views name a game by its app id: the library's game of that id plays (through the play path's refusals),
// and a value that is no app id of the library starts nothing.
TEST_F(PlayStopTest, PlayGameValueStartsTheLibrarysGameOfThatID) {
    TolvaneStore& s = ready();
    // One value for each way of not being an id: empty, unknown to the library, negative,
    // fractional and text. The fractional one must not be rounded down to 4242, which is a real
    // game.
    for (const QVariant& ignored : {QVariant(), QVariant(999), QVariant(-1), QVariant(4242.5), QVariant("Tiny Game")}) {
        s.playGameValue(ignored, false);
    }
    settle();
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(s.playtime()->activeSessionKey());

    s.playGameValue(QVariant(5000), false);
    settle();
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Big Download is still downloading in Steam."));
    EXPECT_TRUE(launches.empty());

    // A whole number held as a double is accepted, since numbers that come from a script may
    // arrive in that form.
    s.playGameValue(QVariant(4242.0), false);
    ASSERT_TRUE(eventually([&] { return !launches.empty(); }));
    EXPECT_EQ(launches[0].game.appID, 4242u);
    EXPECT_EQ(s.playtime()->activeSessionKey(), "steam:4242");
}

// With a tuned profile and a settings target, the library's Play goes the optimizer's road.
TEST_F(PlayStopTest, PlayGameValueOptimisedGoesThroughTheOptimizer) {
    TolvaneStore& s = ready();
    s.optimizer()->setProfile(tunedProfile());
    withTarget(271590);
    s.playGameValue(QVariant(271590), true);
    // Waits for the runtime's record because the optimizer launches from its worker. The empty
    // engine list then shows that the plain road was not used in addition.
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(s.steamLibrary()->selectedGameID(), 271590u);
}

TEST_F(PlayStopTest, InstallFromSteamStoreValueTakesOnlyAnAppID) {
    TolvaneStore& s = ready();
    s.installFromSteamStoreValue(QVariant(), QStringLiteral("Nothing"));
    // Text that reads as a whole number is accepted as an app id.
    s.installFromSteamStoreValue(QVariant("570"), QStringLiteral("Dota 2"));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Sent one-click install for Dota 2 (App ID 570) to Steam."));
    // The refused values say nothing of their own, so the banner of the accepted install has to be
    // still there afterwards.
    s.installFromSteamStoreValue(QVariant(-3), QStringLiteral("Negative"));
    s.installFromSteamStoreValue(QVariant(1.5), QStringLiteral("Fraction"));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Sent one-click install for Dota 2 (App ID 570) to Steam."));
}

TEST_F(PlayStopTest, InstallAndRevealReportWhatTheyDid) {
    TolvaneStore& s = ready();
    s.installFromSteamStore(570, QStringLiteral("Dota 2"));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Sent one-click install for Dota 2 (App ID 570) to Steam."));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Triggered Steam install for Dota 2 (570).")));
    s.gameReveal().revealGameFolder(game(4242));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("No local folder found for Tiny Game yet."));
    // With a target the store knows where the settings file would be, but the file does not exist,
    // so the notice asks for a first launch instead of revealing anything.
    withTarget(4242);
    s.gameReveal().revealGameSettingsFile(game(4242));
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Launch Tiny Game once so it creates its settings file."));
}

TEST_F(PlayStopTest, ToolkitImportReportsItsOutcomeAndTakesOneAtATime) {
    TolvaneStore& s = ready();
    // The folder's content does not matter, as the scripted import ignores the path it is given.
    const QUrl source = QUrl::fromLocalFile(QString::fromStdString(folder.path().string()));
    s.importToolkit(source);
    // Sent without handling events in between, so the first import is still marked as under way
    // when this request arrives.
    s.importToolkit(source);
    EXPECT_TRUE(s.isImportingToolkit());
    EXPECT_TRUE(eventually([&] { return !s.isImportingToolkit(); }));
    EXPECT_EQ(toolkitImports, 1) << "the second request came during the first";
    EXPECT_EQ(s.bannerNotice(),
              QStringLiteral("Toolkit import failed: No redist/lib/wine folder with d3d12.dll was found inside it."));
    {
        // The import reads the flag under the same mutex, so the change is made under it too.
        const std::lock_guard lock(mutex);
        toolkitFails = false;
    }
    s.importToolkit(source);
    EXPECT_TRUE(eventually([&] { return !s.isImportingToolkit(); }));
    EXPECT_EQ(toolkitImports, 2) << "a failed import lets the next one in";
    EXPECT_EQ(s.bannerNotice(), QStringLiteral("Imported 12 toolkit files from the toolkit folder."));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("Imported 12 files from the toolkit folder.")));
}

TEST_F(PlayStopTest, BottleSwitchIsStoredAndLoggedBeforeTheRescan) {
    TolvaneStore& s = ready();
    QImage header(8, 8, QImage::Format_RGB32);
    header.fill(Qt::blue);
    // Puts an image into the artwork cache under an id that is not in the library, so the rescan
    // has no reason to bring it back.
    artwork::SteamArtwork::storeHit(header, 440, artwork::SteamArtwork::Kind::header);
    s.selectCrossOverBottle(QStringLiteral("Office"));
    // The checks from here to the last one run before any events are handled. They show that the
    // switch clears the artwork, logs and stores within the call itself.
    EXPECT_TRUE(s.isRefreshing()) << "the rescan is under way";
    EXPECT_TRUE(artwork::SteamArtwork::cached(artwork::SteamArtwork::Kind::header, 440).isNull())
        << "the old bottle's Steam artwork is forgotten";
    // Checks the end of the log and not just its content: nothing from the rescan may come after
    // the line yet.
    EXPECT_TRUE(s.appModel()->log().endsWith(QStringLiteral("Switched CrossOver bottle to Office.\n")))
        << s.appModel()->log().toStdString();
    EXPECT_EQ(Defaults::read(prefs::kSelectedCrossOverBottle), QStringLiteral("Office"));
    EXPECT_EQ(s.bottles()->activeCrossOverBottle(), QStringLiteral("Office"));
    // Lets the rescan finish before the test ends and the store is taken down.
    EXPECT_TRUE(eventually([&] { return !s.isRefreshing(); }));
}

// The companion bridge's binding: sharing decides whether it listens, the phone's launch takes the game's
// override, its stop answers the stop path's error, and its benchmark refuses while a game runs.

std::optional<json::JsonValue> phoneAsks(std::uint16_t port, const QByteArray& method, const QByteArray& path,
                                         const QString& code, int* status = nullptr) {
    // Gives nothing when no response came or the body is no JSON. The status is written as soon as
    // there is a response, so it can be read even if the body could not be parsed.
    const std::optional<bridge::HttpResponse> answer =
        testsupport::BridgeClient(port).exchange(testsupport::request(method, path, code.toLatin1()));
    if (!answer) return std::nullopt;
    if (status) *status = answer->status;
    return json::try_parse_json(answer->body);
}

TEST_F(PlayStopTest, SharingDecidesWhetherTheBridgeListensAndTheSnapshotShowsTheStore) {
    TolvaneStore& s = ready();
    // The sharing preference was cleared by the fixture, so this first call shows that the bridge
    // stays closed unless sharing was switched on.
    s.syncBridgeBinding();
    EXPECT_FALSE(bridge->isRunning());
    s.appModel()->setShareLibrary(true);
    s.syncBridgeBinding();
    ASSERT_TRUE(bridge->isRunning()) << bridge->lastError().toStdString();
    EXPECT_EQ(bridge->port(), bridgePort);

    s.steamLibrary()->setSelectedGameID(4242);
    s.appModel()->setRunning(game(271590));
    // The optimizer has no profile in this test. The snapshot therefore has to take the one stored
    // in the preferences.
    Defaults::write(prefs::kLastProfile, tunedProfile().toJson());
    const std::optional<json::JsonValue> snapshot = phoneAsks(bridgePort, "GET", "/tolvane.json", {});
    ASSERT_TRUE(snapshot);
    // Five is the whole fixture library, including the games that are downloading or in an unknown
    // state.
    EXPECT_EQ(snapshot->get("games")->as_i64(), 5);
    EXPECT_EQ(snapshot->get("selected")->as_i64(), 4242);
    EXPECT_EQ(snapshot->get("running")->as_str(), "Grand Theft Auto V");
    EXPECT_EQ(snapshot->get("profile")->as_str(), tunedProfile().resolution) << "the saved profile stands in";

    s.appModel()->setShareLibrary(false);
    s.syncBridgeBinding();
    EXPECT_FALSE(bridge->isRunning());
}

TEST_F(PlayStopTest, ThePhonesLaunchTakesTheOverrideAndMarksTheGameRunning) {
    TolvaneStore& s = ready();
    catalogue::PerGameOverride entry;
    entry.customLaunchArguments = " -windowed  -novid";
    entry.fillScreen = true;
    s.setGameOverride(271590, entry);
    s.appModel()->setShareLibrary(true);
    s.syncBridgeBinding();
    ASSERT_TRUE(bridge->isRunning());

    int status = 0;
    const auto answer = phoneAsks(bridgePort, "POST", "/launch?appid=271590", bridge->pairingToken(), &status);
    ASSERT_TRUE(answer);
    EXPECT_EQ(status, 200) << answer->to_json_string();
    // Checked without waiting: the phone's answer comes back after the launch has reached the
    // runtime, not before.
    ASSERT_EQ(runtime->launches.size(), 1u);
    EXPECT_EQ(runtime->launches[0].appID, 271590u);
    // The phone's launch splits the override's text like the play path does, with the extra blanks
    // dropped.
    EXPECT_EQ(runtime->launches[0].extraArgs, (std::vector<std::string>{"-windowed", "-novid"}));
    EXPECT_TRUE(s.optimizer()->fillScreen());
    EXPECT_EQ(s.steamLibrary()->selectedGameID(), 271590u);
    EXPECT_EQ(s.appModel()->runningName(), QStringLiteral("Grand Theft Auto V"));
    EXPECT_TRUE(s.appModel()->log().contains(QStringLiteral("iPhone launched Grand Theft Auto V.")));

    // A stop with the running name gone and nothing to end answers the stop path's error.
    s.appModel()->setRunning(std::nullopt);
    // The engine and the program stop both report nothing ended, and the name was removed above,
    // so the stop path fails with the same text as in the code 15 test. The bridge passes it on
    // with status 409.
    const auto stopped = phoneAsks(bridgePort, "POST", "/stop", bridge->pairingToken(), &status);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(status, 409);
    EXPECT_EQ(stopped->get("error")->as_str(), "No active Windows game is running on the Linux machine.");
}

}  // namespace
}  // namespace tolvane::app
