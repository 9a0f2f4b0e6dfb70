#include "app/optimize/OptimizerModel.h"

#include <gtest/gtest.h>

#include "app/optimize/OptimizerSelfTest.h"
#include "app/settings/Defaults.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::optimize {
namespace {

namespace fs = std::filesystem;
using catalogue::LaunchPhase;
using testing::eventually;
using testing::ScriptedRuntime;
using testing::settle;
using tolvane::steam::InstallState;

const model::GameProfile kProfile{8, 8192, 60, "2560x1440", "FSR 2 Quality", "High", {}};
const std::string_view kKeys[] = {prefs::kLastProfile.name, prefs::kFillScreen.name, prefs::kSelectedGameAppID.name};

SteamGame game(std::uint32_t appID, const char* name, InstallState state = InstallState::Installed) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    game.installState = state;
    game.sourceEngine = QStringLiteral("CrossOver");
    return game;
}

struct Outcome {
    std::optional<CompanionLaunchResult> result;
    std::function<void(CompanionLaunchResult)> callback() {
        return [this](CompanionLaunchResult r) { result = std::move(r); };
    }
};

class OptimizerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string_view key : kKeys) Defaults::removeName(key);
    }

    OptimizerModel& model() {
        if (!model_) model_ = std::make_unique<OptimizerModel>(runtime, library);
        return *model_;
    }

    // The game with a settings file (the sample XML file) in a temporary folder.
    SteamGame withSettingsFile(std::uint32_t appID, const char* name) {
        const fs::path file = dir.write(std::string(name) + "/system.xml", kSelfTestSampleSettings);
        runtime->targets[appID] = SettingsTarget{appID, name, file, patchers::ConfigFormat::rdr2XML, true};
        return game(appID, name);
    }

    tolvane::testing::TempDir dir;
    std::shared_ptr<ScriptedRuntime> runtime = std::make_shared<ScriptedRuntime>();
    SteamLibrary library;
    std::unique_ptr<OptimizerModel> model_;
};

TEST_F(OptimizerModelTest, FirstStartStoresFillScreenAndHasNoProfile) {
    EXPECT_TRUE(model().fillScreen());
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
    model_.reset();

    json::JsonValue broken = json::JsonValue::object();
    broken.add("virtualCPUs", 8);
    Defaults::write(prefs::kLastProfile, broken);
    EXPECT_FALSE(model().profile());
    EXPECT_EQ(Defaults::read(prefs::kLastProfile), broken) << "left in place until a profile is assigned";
}

TEST_F(OptimizerModelTest, ProfileLines) {
    model::GameProfile profile = kProfile;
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

TEST_F(OptimizerModelTest, SyncGamesChoosesTheSelection) {
    const SteamGame a = game(1, "A", InstallState::Downloading);
    const SteamGame b = game(2, "B", InstallState::Unknown);
    const SteamGame c = game(3, "C", InstallState::UpdateRequired);
    const SteamGame d = game(4, "D");
    struct Case {
        const char* name;
        std::optional<SteamGame> selected;
        std::optional<std::int64_t> remembered;
        std::vector<SteamGame> list;
        std::optional<std::uint32_t> chosen;
    };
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
    runtime->gameList = {game(7, "Seven")};
    model().loadGames(false);
    EXPECT_TRUE(model().isLoadingGames());
    ASSERT_TRUE(eventually([&] { return !model().isLoadingGames(); }));
    EXPECT_EQ(model().games().size(), 1u);
    runtime->gameList = {game(7, "Seven"), game(8, "Eight")};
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
    runtime->close();
    model().runBenchmark();
    EXPECT_TRUE(model().state().isMeasuring());
    const std::string measuring = model().message();
    model().setMessage("changed");
    model().runBenchmark();
    EXPECT_EQ(model().message(), "changed") << "a second call changes nothing";
    runtime->open();
    ASSERT_TRUE(eventually([&] { return model().state() == OptimizerState{OptimizerState::Ready{}}; }));
    EXPECT_EQ(runtime->benchmarkRuns.load(), 1);
    EXPECT_EQ(measuring, "Measuring the processors, memory and graphics\xE2\x80\xA6");
    EXPECT_EQ(model().message(), "Done in 0 seconds.");
    EXPECT_EQ(completed, std::vector<model::GameProfile>{kProfile});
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
        runtime = std::make_shared<ScriptedRuntime>();
        model_.reset();
        runtime->gameRuns = c.gameRuns;
        SteamGame chosen = game(42, "Game");
        if (c.hasTarget) {
            chosen = withSettingsFile(42, "Game");
            if (!c.fileExists) fs::remove(runtime->targets[42].settingsURL);
        }
        model().setProfile(kProfile);
        model().setSelectedGame(chosen);
        model().applyAndLaunch(std::nullopt, {"-dx12"}, true);
        EXPECT_TRUE(model().launching());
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
            EXPECT_EQ(model().state(), OptimizerState{OptimizerState::Failed{model().message()}});
            EXPECT_EQ(model().launchPhase(), LaunchPhase{LaunchPhase::Failed{model().message()}});
            EXPECT_FALSE(model().launching());
        }
    }
}

TEST_F(OptimizerModelTest, ApplyAndLaunchDoesNothingWhileLaunchingOrWithoutProfileOrSelection) {
    model().setSelectedGame(game(42, "Game"));
    model().applyAndLaunch(std::nullopt, {}, true);
    EXPECT_FALSE(model().launching()) << "no profile";
    model().setProfile(kProfile);
    model().setSelectedGame(std::nullopt);
    model().applyAndLaunch(std::nullopt, {}, true);
    EXPECT_FALSE(model().launching()) << "no selection";
    model().setSelectedGame(game(42, "Game"));
    model().applyAndLaunch(std::nullopt, {}, true);
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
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
    EXPECT_EQ(runtime->screenQueries, std::vector<std::vector<std::string>>{{"Game"}});
    EXPECT_EQ(runtime->lastApplyOptions->fullScreenSize, runtime->screen);
    EXPECT_TRUE(runtime->lastApplyOptions->preserveUpscaler);
}

TEST_F(OptimizerModelTest, PhasesOfTheCurrentLaunchOnly) {
    const SteamGame chosen = game(42, "Game");
    ASSERT_FALSE(model().prepareAndLaunch(chosen, false));
    ASSERT_EQ(runtime->launches.size(), 1u);
    const PhaseCallback first = runtime->launches[0].onPhase;
    first(LaunchPhase{LaunchPhase::Stalled{"Game", "Steam", "Sign in"}});
    ASSERT_TRUE(eventually([&] { return std::holds_alternative<LaunchPhase::Stalled>(model().launchPhase().stage); }));
    EXPECT_TRUE(model().launching());
    runtime->launches[0].log("  waiting for Steam \n");
    ASSERT_TRUE(eventually([&] { return model().message() == "waiting for Steam"; }));

    // A newer launch supersedes the first: what the first one still reports is dropped.
    ASSERT_FALSE(model().prepareAndLaunch(chosen, false));
    first(LaunchPhase{LaunchPhase::Failed{"old launch failed"}});
    runtime->launches[0].log("old line");
    settle();
    EXPECT_TRUE(model().launching());
    EXPECT_EQ(model().launchPhase(), LaunchPhase{LaunchPhase::Preflight{"Game"}});
    runtime->launches[1].onPhase(LaunchPhase{LaunchPhase::Running{"Game"}});
    ASSERT_TRUE(eventually([&] { return !model().launching(); }));
    runtime->launches[1].log("");
    ASSERT_TRUE(eventually([&] { return model().message().empty(); })) << "a blank line empties the message";
}

TEST_F(OptimizerModelTest, AStopDuringALaunchEndsIt) {
    ASSERT_FALSE(model().prepareAndLaunch(game(42, "Game"), false));
    runtime->launches[0].onPhase(LaunchPhase{LaunchPhase::WaitingGameWindow{"Game"}});
    runtime->stop();
    ASSERT_TRUE(eventually([&] { return !model().launching(); }));
    EXPECT_EQ(model().launchPhase(), LaunchPhase{});

    // Stopped while the settings are being written: the game is not started afterwards.
    model().setProfile(kProfile);
    model().setSelectedGame(withSettingsFile(43, "Other"));
    model().applyAndLaunch(std::nullopt, {}, true);
    EXPECT_TRUE(model().launching());
    runtime->stop();
    ASSERT_TRUE(eventually([&] { return !model().launching(); }));
    settle();
    EXPECT_EQ(runtime->launches.size(), 1u);

    // Stopped while a companion request waits for the running check.
    model().syncGames({game(44, "Third")});
    runtime->close();
    Outcome outcome;
    model().launchFromCompanion(44, std::nullopt, std::nullopt, {}, outcome.callback());
    EXPECT_TRUE(model().launching());
    runtime->stop();
    runtime->open();
    ASSERT_TRUE(eventually([&] { return outcome.result.has_value(); }));
    EXPECT_FALSE(outcome.result->game);
    EXPECT_FALSE(model().launching());
    EXPECT_EQ(runtime->launches.size(), 1u);
}

TEST_F(OptimizerModelTest, PrepareAndLaunchRefusals) {
    EXPECT_EQ(model().prepareAndLaunch(std::nullopt, false), (LaunchError{10, "No game is selected.", std::nullopt}));
    model().setSelectedGame(game(1, "Kept"));
    EXPECT_EQ(model().prepareAndLaunch(game(2, "Loading", InstallState::Downloading), true),
              (LaunchError{12, "Loading is still downloading in Steam.", std::nullopt}));
    EXPECT_EQ(model().selectedGame()->appID, 1u);
    std::vector<std::uint32_t> started;
    model().onGameStarted = [&](const SteamGame& game) { started.push_back(game.appID); };
    EXPECT_FALSE(model().prepareAndLaunch(std::nullopt, true)) << "no profile: the plain launch";
    EXPECT_EQ(started, std::vector<std::uint32_t>{1});
    EXPECT_EQ(model().message(), "Starting Kept\xE2\x80\xA6");
}

TEST_F(OptimizerModelTest, CompanionRefusalsWithTheirCodesAndTexts) {
    model().syncGames({game(1, "Ready"), game(2, "Loading", InstallState::Downloading)});
    struct Case {
        const char* name;
        std::optional<std::uint32_t> requested;
        std::optional<SteamGame> fallback;
        bool steam;
        LaunchError error;
    };
    const std::vector<Case> cases = {
        {"unknown id even with a fallback",
         99,
         game(5, "Fallback"),
         true,
         {10, "Requested game is not installed on the Linux machine.", std::nullopt}},
        {"downloading", 2, std::nullopt, true, {12, "Loading is still downloading in Steam.", std::nullopt}},
        {"no Steam in the bottle",
         1,
         std::nullopt,
         false,
         {14, "CrossOver's Steam bottle is not ready on the Linux machine.", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->steamPresent = c.steam;
        Outcome outcome;
        model().launchFromCompanion(c.requested, c.fallback, std::nullopt, {}, outcome.callback());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(outcome.result->error, c.error);
        EXPECT_FALSE(model().launching());
    }
    model().setSelectedGame(std::nullopt);
    Outcome none;
    model().launchFromCompanion(std::nullopt, std::nullopt, std::nullopt, {}, none.callback());
    EXPECT_EQ(none.result->error->code, 10);
}

TEST_F(OptimizerModelTest, ASecondCompanionRequestWhileTheFirstWaitsIsRefused) {
    model().syncGames({game(1, "Ready")});
    runtime->close();
    Outcome first;
    Outcome second;
    model().launchFromCompanion(1, std::nullopt, std::nullopt, {"-x"}, first.callback());
    model().launchFromCompanion(1, std::nullopt, std::nullopt, {}, second.callback());
    ASSERT_TRUE(second.result);
    EXPECT_EQ(second.result->error,
              (LaunchError{13, "A game launch is already in progress on the Linux machine.", std::nullopt}));
    runtime->open();
    ASSERT_TRUE(eventually([&] { return first.result.has_value(); }));
    ASSERT_TRUE(first.result->game);
    EXPECT_EQ(first.result->game->appID, 1u);
    ASSERT_EQ(runtime->launches.size(), 1u);
    EXPECT_EQ(runtime->launches[0].gameName, "Game");
    EXPECT_TRUE(runtime->launches[0].expectedProcesses.empty());
    EXPECT_FALSE(runtime->launches[0].onPhase);
    EXPECT_EQ(runtime->launches[0].extraArgs, std::vector<std::string>{"-x"});
    EXPECT_FALSE(model().launching());
    EXPECT_EQ(model().message(), "Starting Ready\xE2\x80\xA6");
}

TEST_F(OptimizerModelTest, CompanionWritesTheProfileOrReportsTheWritersError) {
    const SteamGame chosen = withSettingsFile(42, "Game");
    model().syncGames({chosen});
    Outcome written;
    model().launchFromCompanion(42, std::nullopt, kProfile, {}, written.callback());
    ASSERT_TRUE(eventually([&] { return written.result.has_value(); }));
    EXPECT_TRUE(written.result->game);
    EXPECT_TRUE(model().message().starts_with("Settings written for Game: Wrote ")) << model().message();
    EXPECT_FALSE(runtime->lastApplyOptions->preserveUpscaler);

    // A settings file that does not parse is left as it is, and the launch fails.
    const std::string broken = std::string(kSelfTestSampleSettings) + "\n<trailing>";
    dir.write("Game/system.xml", broken);
    Outcome failed;
    model().launchFromCompanion(42, std::nullopt, kProfile, {}, failed.callback());
    ASSERT_TRUE(eventually([&] { return failed.result.has_value(); }));
    ASSERT_TRUE(failed.result->error);
    EXPECT_EQ(failed.result->error->writerKind, patchers::PatchError::Kind::notUnderstood);
    EXPECT_EQ(tolvane::testing::readFile(dir.path() / "Game/system.xml"), broken);
    EXPECT_EQ(model().state(), OptimizerState{OptimizerState::Failed{failed.result->error->text}});
    EXPECT_FALSE(model().launching());
    EXPECT_EQ(runtime->launches.size(), 1u);

    runtime->gameRuns = true;
    Outcome running;
    model().launchFromCompanion(42, std::nullopt, kProfile, {}, running.callback());
    ASSERT_TRUE(eventually([&] { return running.result.has_value(); }));
    EXPECT_EQ(running.result->error->writerKind, patchers::PatchError::Kind::gameRunning);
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
    runtime->apply(kProfile, runtime->targets[42], ApplyOptions{});
    ASSERT_NE(tolvane::testing::readFile(file), kSelfTestSampleSettings);
    runtime->gameRuns = true;
    model().restoreLastSettings();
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
    fs::remove(runtime->targets[42].settingsURL);
    model().applyTunedProfile(balanced);
    EXPECT_EQ(model().message(), "Writing the safer profile\xE2\x80\xA6");
    ASSERT_TRUE(eventually([&] { return model().message() != "Writing the safer profile\xE2\x80\xA6"; }));
    EXPECT_EQ(model().message(), "Game has not run in this bottle yet, so its settings file does not exist.");
    EXPECT_FALSE(model().profile());

    model().setSelectedGame(withSettingsFile(42, "Game"));
    model().applyTunedProfile(balanced);
    ASSERT_TRUE(eventually([&] { return model().profile().has_value(); }));
    const model::GameProfile lowered = profile::adjusted(profile::assumedProfile(), balanced);
    EXPECT_EQ(model().profile(), lowered);
    EXPECT_TRUE(model().message().starts_with("Safer profile written: Wrote "));
    EXPECT_TRUE(model().message().ends_with(". It will be used at the next launch."));
}

}  // namespace
}  // namespace tolvane::app::optimize
