/*
 * Drives the optimizer model through a scripted runtime and checks its message, state, launch
 * phase and stored preferences. A launch normally goes from a synchronous first message through an
 * optional settings write to an entry in the runtime's launches; the test then plays the launch
 * worker by calling the recorded phase and log callbacks. Work that finishes later is awaited with
 * eventually(), while settle() comes before checks that nothing further happened. The launching
 * flag is the guard shared by these roads: it goes up at once and must come down on success,
 * failure and stop alike.
 */
#include "app/optimize/OptimizerModel.h"

#include <gtest/gtest.h>

#include "app/optimize/OptimizerSelfTest.h"
#include "app/settings/Defaults.h"
#include "tests/app/optimize/LaunchAnswer.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::optimize {
namespace {

namespace fs = std::filesystem;
using catalogue::LaunchPhase;
using testing::crossOverGame;
using testing::eventually;
using testing::LaunchAnswer;
using testing::ScriptedRuntime;
using testing::settle;
using tolvane::steam::InstallState;

const model::GameProfile kProfile{8, 8192, 60, "2560x1440", "FSR 2 Quality", "High", {}};
// Cleared before each test, since the model reads and writes these preferences and one test's
// choices would leak into the next.
const std::string_view kKeys[] = {prefs::kLastProfile.name, prefs::kFillScreen.name, prefs::kSelectedGameAppID.name};

class OptimizerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string_view key : kKeys) Defaults::removeName(key);
    }

    // Built on first use, so a test can write preferences or swap the runtime beforehand. After
    // model_.reset() the next call builds a new model from what is stored then.
    OptimizerModel& model() {
        if (!model_) model_ = std::make_unique<OptimizerModel>(runtime, library);
        return *model_;
    }

    // The game with a settings file (the sample XML file) in a temporary folder.
    SteamGame withSettingsFile(std::uint32_t appID, const char* name) {
        const fs::path file = dir.write(std::string(name) + "/system.xml", kSelfTestSampleSettings);
        runtime->targets[appID] = SettingsTarget{appID, name, file, patchers::ConfigFormat::rdr2XML, true};
        return crossOverGame(appID, name);
    }

    tolvane::testing::TempDir dir;
    std::shared_ptr<ScriptedRuntime> runtime = std::make_shared<ScriptedRuntime>();
    SteamLibrary library;
    // Declared last and so destroyed first, before the library and the runtime it was built with.
    std::unique_ptr<OptimizerModel> model_;
};

TEST_F(OptimizerModelTest, FirstStartStoresFillScreenAndHasNoProfile) {
    EXPECT_TRUE(model().fillScreen());
    // The default is written to the preferences too, not just assumed in memory.
    EXPECT_EQ(Defaults::storedFlag(prefs::kFillScreen), true);
    EXPECT_FALSE(model().profile());
    EXPECT_TRUE(model().profileLines().empty());
    EXPECT_EQ(model().state(), OptimizerState{});
}

TEST_F(OptimizerModelTest, StoredChoicesComeBackAndABrokenProfileIsIgnored) {
    Defaults::write(prefs::kFillScreen, false);
    Defaults::write(prefs::kLastProfile, kProfile.toJson());
    EXPECT_FALSE(model().fillScreen());
    EXPECT_EQ(model().profile(), kProfile);
    // A new model is needed for the broken profile to be read from the preferences.
    model_.reset();

    json::JsonValue broken = json::JsonValue::object();
    // One field is not enough for a profile, so the model starts without one, yet the stored value
    // is not erased.
    broken.add("virtualCPUs", 8);
    Defaults::write(prefs::kLastProfile, broken);
    EXPECT_FALSE(model().profile());
    EXPECT_EQ(Defaults::read(prefs::kLastProfile), broken) << "left in place until a profile is assigned";
}

TEST_F(OptimizerModelTest, ProfileLines) {
    model::GameProfile profile = kProfile;
    // The memory is shown in whole GiB, rounded down: 6000 / 1024 is about 5.86 and gives 5, while
    // 16384 gives exactly 16.
    profile.guestMemoryMiB = 6000;
    model().setProfile(profile);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Virtual CPUs", "8"},       {"Guest memory", "5 GiB"},      {"Refresh rate", "60 Hz"},
        {"Resolution", "2560x1440"}, {"Upscaling", "FSR 2 Quality"}, {"Quality", "High"}};
    EXPECT_EQ(model().profileLines(), expected);
    profile.guestMemoryMiB = 16384;
    model().setProfile(profile);
    EXPECT_EQ(model().profileLines()[1].second, "16 GiB");
}

// The order of choice is the current selection, then the remembered id, then the first playable
// game, then the first game of the list. The chosen id is stored, and an empty list clears both
// selection and stored id.
TEST_F(OptimizerModelTest, SyncGamesChoosesTheSelection) {
    const SteamGame a = crossOverGame(1, "A", InstallState::Downloading);
    const SteamGame b = crossOverGame(2, "B", InstallState::Unknown);
    const SteamGame c = crossOverGame(3, "C", InstallState::UpdateRequired);
    const SteamGame d = crossOverGame(4, "D");
    struct Case {
        const char* name;
        std::optional<SteamGame> selected;
        std::optional<std::int64_t> remembered;
        std::vector<SteamGame> list;
        std::optional<std::uint32_t> chosen;
    };
    // A remembered game is taken even while it downloads (id 1). Without one, Downloading and
    // Unknown are passed over and UpdateRequired counts as playable, which gives 3. 4294967296 is
    // one past the 32-bit range and, like -1, must be ignored rather than cut down to some other
    // id. In {b, a} nothing is playable, so the first, 2, is taken.
    const std::vector<Case> cases = {
        {"selection kept over the remembered id", d, 3, {a, c, d}, 4},
        {"remembered id", std::nullopt, 1, {a, c, d}, 1},
        {"first playable", std::nullopt, std::nullopt, {a, b, c, d}, 3},
        {"remembered id out of range", std::nullopt, 4294967296, {a, d}, 4},
        {"negative remembered id", std::nullopt, -1, {a, d}, 4},
        {"all downloading: the first", std::nullopt, std::nullopt, {b, a}, 2},
        {"empty list", d, 4, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One model serves all cases, so the selection is set first and the remembered id written
        // over it. The "first playable" case relies on clearing the selection to forget the stored
        // id: the case before it leaves 1 there, and A is in the list again.
        model().setSelectedGame(c.selected);
        if (c.remembered) Defaults::write(prefs::kSelectedGameAppID, *c.remembered);
        model().syncGames(c.list);
        ASSERT_EQ(model().selectedGame().has_value(), c.chosen.has_value());
        if (c.chosen) {
            EXPECT_EQ(model().selectedGame()->appID, *c.chosen);
            EXPECT_EQ(Defaults::read(prefs::kSelectedGameAppID), *c.chosen);
        } else {
            EXPECT_FALSE(Defaults::contains(prefs::kSelectedGameAppID));
        }
        EXPECT_TRUE(model().didLoadGames());
    }
}

TEST_F(OptimizerModelTest, LoadGamesScansOnceUnlessForced) {
    runtime->gameList = {crossOverGame(7, "Seven")};
    model().loadGames(false);
    // True right after the call, as the scan finishes later.
    EXPECT_TRUE(model().isLoadingGames());
    ASSERT_TRUE(eventually([&] { return !model().isLoadingGames(); }));
    EXPECT_EQ(model().games().size(), 1u);
    runtime->gameList = {crossOverGame(7, "Seven"), crossOverGame(8, "Eight")};
    // The list has been loaded once, so the unforced call starts no scan and the new second game
    // stays unseen until the forced one.
    model().loadGames(false);
    EXPECT_FALSE(model().isLoadingGames());
    model().loadGames(true);
    ASSERT_TRUE(eventually([&] { return model().games().size() == 2; }));
}

TEST_F(OptimizerModelTest, BenchmarkRunsOnceAtATimeAndPublishesItsProfile) {
    runtime->benchmarkOutcome.second = kProfile;
    std::vector<model::GameProfile> completed;
    model().onBenchmarkCompleted = [&](const model::BenchmarkReport&, const model::GameProfile& profile) {
        completed.push_back(profile);
    };
    // Holds the scripted runtime back, so the benchmark is still under way for the second call
    // below.
    runtime->close();
    model().runBenchmark();
    EXPECT_TRUE(model().state().isMeasuring());
    const std::string measuring = model().message();
    // A marker: a second run would overwrite it with its own measuring message.
    model().setMessage("changed");
    model().runBenchmark();
    EXPECT_EQ(model().message(), "changed") << "a second call changes nothing";
    runtime->open();
    ASSERT_TRUE(eventually([&] { return model().state() == OptimizerState{OptimizerState::Ready{}}; }));
    EXPECT_EQ(runtime->benchmarkRuns.load(), 1);
    EXPECT_EQ(measuring, "Measuring the processors, memory and graphics\xE2\x80\xA6");
    EXPECT_EQ(model().message(), "Done in 0 seconds.");
    EXPECT_EQ(completed, std::vector<model::GameProfile>{kProfile});
    // The finished profile is stored as well, so it survives a restart of the model.
    EXPECT_EQ(Defaults::read(prefs::kLastProfile), kProfile.toJson());
}

TEST_F(OptimizerModelTest, ApplyAndLaunchRoads) {
    struct Case {
        const char* name;
        bool hasTarget;
        bool fileExists;
        bool gameRuns;
        std::string firstMessage;
        std::string finalMessagePrefix;
        bool launches;
    };
    // Without a target the game is simply launched. With a target but no file yet, it is launched
    // so that it can create the file. A written file is followed by the launch, and a running game
    // stops the whole road before the launch.
    const std::vector<Case> cases = {
        {"no settings target", false, false, false, "Launching Game\xE2\x80\xA6", "Starting Game\xE2\x80\xA6", true},
        {"settings file missing", true, false, false, "Writing calibrated visuals into Game\xE2\x80\xA6",
         "First run: starting Game so it creates its settings file. Your tuned profile will apply on the next launch.",
         true},
        {"written", true, true, false, "Writing calibrated visuals into Game\xE2\x80\xA6",
         "Settings written for Game: Wrote ", true},
        {"game running", true, true, true, "Writing calibrated visuals into Game\xE2\x80\xA6", "Close Game first",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime starts with no launches. The model is dropped as well, since the old one
        // would go on using the previous runtime.
        runtime = std::make_shared<ScriptedRuntime>();
        model_.reset();
        runtime->gameRuns = c.gameRuns;
        SteamGame chosen = crossOverGame(42, "Game");
        if (c.hasTarget) {
            chosen = withSettingsFile(42, "Game");
            // The target stays registered; only the file is gone.
            if (!c.fileExists) fs::remove(runtime->targets[42].settingsURL);
        }
        model().setProfile(kProfile);
        model().setSelectedGame(chosen);
        model().applyAndLaunch(std::nullopt, {"-dx12"}, true);
        EXPECT_TRUE(model().launching());
        // Read without waiting: flag, message and phase must be in place when the call returns,
        // before the settings are written.
        EXPECT_EQ(model().message(), c.firstMessage);
        EXPECT_EQ(model().launchPhase(), c.hasTarget ? LaunchPhase{LaunchPhase::PatchingSettings{"Game"}}
                                                     : LaunchPhase{LaunchPhase::Preflight{"Game"}});
        ASSERT_TRUE(eventually([&] { return model().message() != c.firstMessage; }));
        EXPECT_TRUE(model().message().starts_with(c.finalMessagePrefix)) << model().message();
        EXPECT_EQ(runtime->launches.size(), c.launches ? 1u : 0u);
        if (c.launches) {
            EXPECT_EQ(model().state(), OptimizerState{OptimizerState::Ready{}});
            EXPECT_TRUE(model().launching()) << "the phase handler clears it";
            EXPECT_EQ(runtime->launches[0].extraArgs, std::vector<std::string>{"-dx12"});
            EXPECT_EQ(runtime->launches[0].gameName, "Game");
        } else {
            // A failed write shows the same text in message, state and phase, and takes the guard
            // down because no launch will report an end.
            EXPECT_EQ(model().state(), OptimizerState{OptimizerState::Failed{model().message()}});
            EXPECT_EQ(model().launchPhase(), LaunchPhase{LaunchPhase::Failed{model().message()}});
            EXPECT_FALSE(model().launching());
        }
    }
}

TEST_F(OptimizerModelTest, ApplyAndLaunchDoesNothingWhileLaunchingOrWithoutProfileOrSelection) {
    model().setSelectedGame(crossOverGame(42, "Game"));
    model().applyAndLaunch(std::nullopt, {}, true);
    EXPECT_FALSE(model().launching()) << "no profile";
    model().setProfile(kProfile);
    model().setSelectedGame(std::nullopt);
    model().applyAndLaunch(std::nullopt, {}, true);
    EXPECT_FALSE(model().launching()) << "no selection";
    model().setSelectedGame(crossOverGame(42, "Game"));
    model().applyAndLaunch(std::nullopt, {}, true);
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    // The first launch has reported no phase, so the guard is still up. The marker would change if
    // the second call did anything.
    model().setMessage("unchanged");
    model().applyAndLaunch(std::nullopt, {}, true);
    settle();
    EXPECT_EQ(model().message(), "unchanged");
    EXPECT_EQ(runtime->launches.size(), 1u);
}

TEST_F(OptimizerModelTest, FillScreenLooksUpTheScreenByTheGamesNameWithoutProcessNames) {
    runtime->screen = patchers::PixelSize{1728, 1117};
    model().setProfile(kProfile);
    model().setSelectedGame(withSettingsFile(42, "Game"));
    model().setFillScreen(true);
    model().applyAndLaunch(std::nullopt, {}, true);
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    // The target lists no process names, so the game's name is the one thing to look the window's
    // screen up by.
    EXPECT_EQ(runtime->screenQueries, std::vector<std::vector<std::string>>{{"Game"}});
    // The size found for the screen goes on to the settings writer as the full-screen size.
    EXPECT_EQ(runtime->lastApplyOptions->fullScreenSize, runtime->screen);
    EXPECT_TRUE(runtime->lastApplyOptions->preserveUpscaler);
}

TEST_F(OptimizerModelTest, PhasesOfTheCurrentLaunchOnly) {
    const SteamGame chosen = crossOverGame(42, "Game");
    ASSERT_FALSE(model().prepareAndLaunch(chosen, false));
    ASSERT_EQ(runtime->launches.size(), 1u);
    // Copied, so the first launch's handler can still be called after a second launch has been
    // recorded.
    const PhaseCallback first = runtime->launches[0].onPhase;
    first(LaunchPhase{LaunchPhase::Stalled{"Game", "Steam", "Sign in"}});
    ASSERT_TRUE(eventually([&] { return std::holds_alternative<LaunchPhase::Stalled>(model().launchPhase().stage); }));
    EXPECT_TRUE(model().launching());
    // The log line appears as the message with the surrounding spaces and the line break removed.
    runtime->launches[0].log("  waiting for Steam \n");
    ASSERT_TRUE(eventually([&] { return model().message() == "waiting for Steam"; }));

    // A newer launch supersedes the first: what the first one still reports is dropped.
    ASSERT_FALSE(model().prepareAndLaunch(chosen, false));
    first(LaunchPhase{LaunchPhase::Failed{"old launch failed"}});
    runtime->launches[0].log("old line");
    // Gives the late reports time to arrive; checking at once could pass merely because they had
    // not been handled yet.
    settle();
    EXPECT_TRUE(model().launching());
    EXPECT_EQ(model().launchPhase(), LaunchPhase{LaunchPhase::Preflight{"Game"}});
    // Running ends the launching state, yet the log of the same launch is still followed
    // afterwards, as the next lines show.
    runtime->launches[1].onPhase(LaunchPhase{LaunchPhase::Running{"Game"}});
    ASSERT_TRUE(eventually([&] { return !model().launching(); }));
    runtime->launches[1].log("");
    ASSERT_TRUE(eventually([&] { return model().message().empty(); })) << "a blank line empties the message";
}

TEST_F(OptimizerModelTest, AStopDuringALaunchEndsIt) {
    ASSERT_FALSE(model().prepareAndLaunch(crossOverGame(42, "Game"), false));
    runtime->launches[0].onPhase(LaunchPhase{LaunchPhase::WaitingGameWindow{"Game"}});
    runtime->stop();
    ASSERT_TRUE(eventually([&] { return !model().launching(); }));
    // A stop is no failure: the phase goes back to its default instead of to Failed.
    EXPECT_EQ(model().launchPhase(), LaunchPhase{});

    // Stopped while the settings are being written: the game is not started afterwards.
    model().setProfile(kProfile);
    model().setSelectedGame(withSettingsFile(43, "Other"));
    model().applyAndLaunch(std::nullopt, {}, true);
    EXPECT_TRUE(model().launching());
    runtime->stop();
    ASSERT_TRUE(eventually([&] { return !model().launching(); }));
    settle();
    // The one launch is that of the first part; the stopped write added none.
    EXPECT_EQ(runtime->launches.size(), 1u);

    // Stopped while a companion request waits for the running check.
    model().syncGames({crossOverGame(44, "Third")});
    // Closed before the request, so the check for a running game can't finish until open(). The
    // stop falls in between, and the request has to notice it when the check returns.
    runtime->close();
    LaunchAnswer outcome;
    model().writeAndLaunchUnattended(crossOverGame(44, "Third"), std::nullopt, {}, outcome.callback());
    EXPECT_TRUE(model().launching());
    runtime->stop();
    runtime->open();
    // The caller still gets an answer after a stop, so a companion is not left waiting.
    ASSERT_TRUE(eventually([&] { return outcome.result.has_value(); }));
    EXPECT_EQ(*outcome.result, launchStopped());
    EXPECT_FALSE(model().launching());
    EXPECT_EQ(runtime->launches.size(), 1u);
}

TEST_F(OptimizerModelTest, PrepareAndLaunchRefusals) {
    // prepareAndLaunch returns the error that prevented the launch, or nothing when it went ahead.
    EXPECT_EQ(model().prepareAndLaunch(std::nullopt, false), (LaunchError{10, "No game is selected.", std::nullopt}));
    model().setSelectedGame(crossOverGame(1, "Kept"));
    EXPECT_EQ(model().prepareAndLaunch(crossOverGame(2, "Loading", InstallState::Downloading), true),
              (LaunchError{12, "Loading is still downloading in Steam.", std::nullopt}));
    // The refused game must not replace the selection.
    EXPECT_EQ(model().selectedGame()->appID, 1u);
    std::vector<std::uint32_t> started;
    model().onGameStarted = [&](const SteamGame& game) { started.push_back(game.appID); };
    EXPECT_FALSE(model().prepareAndLaunch(std::nullopt, true)) << "no profile: the plain launch";
    // With no game passed, the kept selection is the one started and reported.
    EXPECT_EQ(started, std::vector<std::uint32_t>{1});
    EXPECT_EQ(model().message(), "Starting Kept\xE2\x80\xA6");
}

TEST_F(OptimizerModelTest, AnUnattendedLaunchFollowsOnlyItsLog) {
    model().syncGames({crossOverGame(1, "Ready")});
    LaunchAnswer started;
    model().writeAndLaunchUnattended(crossOverGame(1, "Ready"), std::nullopt, {"-x"}, started.callback());
    EXPECT_TRUE(model().launching()) << "the guard is up before the first wait";
    ASSERT_TRUE(eventually([&] { return started.result.has_value(); }));
    EXPECT_FALSE(*started.result);
    ASSERT_EQ(runtime->launches.size(), 1u);
    // The launch gets the plain name "Game" although the game is called Ready, which appears in
    // the message instead.
    EXPECT_EQ(runtime->launches[0].gameName, "Game");
    EXPECT_TRUE(runtime->launches[0].expectedProcesses.empty());
    // No phase handler is passed, so nothing could clear the guard later; it is down once the
    // answer has come.
    EXPECT_FALSE(runtime->launches[0].onPhase);
    EXPECT_EQ(runtime->launches[0].extraArgs, std::vector<std::string>{"-x"});
    EXPECT_FALSE(model().launching());
    EXPECT_EQ(model().message(), "Starting Ready\xE2\x80\xA6");
    ASSERT_TRUE(model().selectedGame());
    // An unattended launch also makes its game the selection.
    EXPECT_EQ(model().selectedGame()->appID, 1u);
}

TEST_F(OptimizerModelTest, CompanionWritesTheProfileOrReportsTheWritersError) {
    const SteamGame chosen = withSettingsFile(42, "Game");
    model().syncGames({chosen});
    LaunchAnswer written;
    model().writeAndLaunchUnattended(chosen, kProfile, {}, written.callback());
    ASSERT_TRUE(eventually([&] { return written.result.has_value(); }));
    // The outer optional says that an answer came, the inner one holds the error; empty here means
    // the game was started.
    EXPECT_FALSE(*written.result);
    EXPECT_TRUE(model().message().starts_with("Settings written for Game: Wrote ")) << model().message();
    // The attended launch in the fill-screen test sets this option, the companion's write leaves
    // it off.
    EXPECT_FALSE(runtime->lastApplyOptions->preserveUpscaler);

    // A settings file that does not parse is left as it is, and the launch fails.
    const std::string broken = std::string(kSelfTestSampleSettings) + "\n<trailing>";
    dir.write("Game/system.xml", broken);
    LaunchAnswer failed;
    model().writeAndLaunchUnattended(chosen, kProfile, {}, failed.callback());
    ASSERT_TRUE(eventually([&] { return failed.result.has_value(); }));
    ASSERT_TRUE(*failed.result);
    EXPECT_EQ((*failed.result)->writerKind, patchers::PatchError::Kind::notUnderstood);
    EXPECT_EQ(tolvane::testing::readFile(dir.path() / "Game/system.xml"), broken);
    EXPECT_EQ(model().state(), OptimizerState{OptimizerState::Failed{(*failed.result)->text}});
    EXPECT_FALSE(model().launching());
    // Still the launch of the first request: a failed write does not go on to start the game.
    EXPECT_EQ(runtime->launches.size(), 1u);

    runtime->gameRuns = true;
    LaunchAnswer running;
    model().writeAndLaunchUnattended(chosen, kProfile, {}, running.callback());
    ASSERT_TRUE(eventually([&] { return running.result.has_value(); }));
    ASSERT_TRUE(*running.result);
    EXPECT_EQ((*running.result)->writerKind, patchers::PatchError::Kind::gameRunning);
    // The refusal takes the guard down too, so a later request is not blocked.
    EXPECT_FALSE(model().launching());
}

TEST_F(OptimizerModelTest, RestoreLastSettingsPutsTheNewestBackupBack) {
    model().setMessage("before");
    model().restoreLastSettings();
    EXPECT_EQ(model().message(), "before") << "no selection: nothing";

    const SteamGame chosen = withSettingsFile(42, "Game");
    model().setSelectedGame(chosen);
    model().restoreLastSettings();
    EXPECT_EQ(model().message(), "No backup found next to Game's settings file.");

    const fs::path file = runtime->targets[42].settingsURL;
    // Writes through the runtime directly, which changes the file and leaves the backup that the
    // restore below finds.
    runtime->apply(kProfile, runtime->targets[42], ApplyOptions{});
    // Makes sure the write really changed the file; otherwise the final comparison with the sample
    // would prove nothing.
    ASSERT_NE(tolvane::testing::readFile(file), kSelfTestSampleSettings);
    runtime->gameRuns = true;
    model().restoreLastSettings();
    // A running game blocks the restore as it blocks a write, and the same backup is still there
    // for the next attempt.
    EXPECT_TRUE(model().message().starts_with("Close Game first")) << model().message();
    runtime->gameRuns = false;
    model().restoreLastSettings();
    EXPECT_TRUE(model().message().starts_with("Restored system.xml.bak-")) << model().message();
    EXPECT_TRUE(model().message().ends_with("; the file is writable again."));
    EXPECT_EQ(tolvane::testing::readFile(file), kSelfTestSampleSettings);
    EXPECT_EQ(model().state(), OptimizerState{}) << "state, phase and launching are not touched";
}

TEST_F(OptimizerModelTest, TunedProfileIsKeptOnlyAfterASuccessfulWrite) {
    const profile::Suggestion balanced{profile::Direction::lowerToBalanced, "slow run"};
    model().setMessage("before");
    model().applyTunedProfile(balanced);
    EXPECT_EQ(model().message(), "before") << "no selection: nothing";

    model().setSelectedGame(withSettingsFile(42, "Game"));
    // The target stays known without its file, so the write fails and the lowered profile must not
    // be kept.
    fs::remove(runtime->targets[42].settingsURL);
    model().applyTunedProfile(balanced);
    EXPECT_EQ(model().message(), "Writing the safer profile\xE2\x80\xA6");
    ASSERT_TRUE(eventually([&] { return model().message() != "Writing the safer profile\xE2\x80\xA6"; }));
    EXPECT_EQ(model().message(), "Game has not run in this bottle yet, so its settings file does not exist.");
    EXPECT_FALSE(model().profile());

    // Puts the settings file back, so this time the write can succeed.
    model().setSelectedGame(withSettingsFile(42, "Game"));
    model().applyTunedProfile(balanced);
    ASSERT_TRUE(eventually([&] { return model().profile().has_value(); }));
    // The model had no profile, so the adjustment starts from the assumed one; the suggestion is
    // applied to that.
    const model::GameProfile lowered = profile::adjusted(profile::assumedProfile(), balanced);
    EXPECT_EQ(model().profile(), lowered);
    EXPECT_TRUE(model().message().starts_with("Safer profile written: Wrote "));
    EXPECT_TRUE(model().message().ends_with(". It will be used at the next launch."));
}

}  // namespace
}  // namespace tolvane::app::optimize
