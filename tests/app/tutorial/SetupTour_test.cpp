/*
 * Checks the setup tour, eight steps numbered from 0 to 7 that lead from the machine check through
 * measuring and choosing a game to the first launch. The tour holds its step, its chosen game and
 * a few switches; profile, games, messages and launches belong to the optimizer and the launcher,
 * which the tour reads and drives. The scripted runtime underneath stands for the machine and
 * records measurements, settings writes and launches. Much of this happens later than the call
 * that starts it, so tests wait with eventually for something expected and with settle before
 * checking that nothing happened.
 */
#include "app/tutorial/SetupTour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/crossover/HUDSettings.h"
#include "app/input/LauncherInputSettings.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/optimize/OptimizerSelfTest.h"
#include "app/settings/Defaults.h"
#include "app/tutorial/TourFactory.h"
#include "core/catalogue/GameCatalog.h"
#include "core/patchers/BottleConfigPatcher.h"
#include "core/text/PlatformWording.h"
#include "tests/app/launch/LauncherRig.h"
#include "tests/app/optimize/LaunchAnswer.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/optimize/TunedProfile.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::tutorial {
namespace {

namespace fs = std::filesystem;
using optimize::testing::crossOverGame;
using optimize::testing::eventually;
using optimize::testing::settle;
using steam::InstallState;

// A catalogue title that the catalogue marks as using kernel anti-cheat, and one that it does not.
const catalogue::GameDefinition& catalogueTitle(bool antiCheat) {
    // Taken from the real catalogue, so the tests depend on a mark and not on a certain game. If
    // no title carries the wanted mark, the test ends with an exception instead of going on with a
    // wrong one.
    const auto& all = catalogue::definitions();
    const auto found = std::find_if(all.begin(), all.end(), [&](const catalogue::GameDefinition& definition) {
        return definition.facts.usesKernelAntiCheat == antiCheat;
    });
    if (found == all.end()) throw std::runtime_error("the catalogue has no such title");
    return *found;
}

// The tour launches through a launcher over its own models.
class SetupTourTest : public launch::testing::LauncherRig {
protected:
    void SetUp() override {
        // Stored settings outlast a single test, so these keys are removed for each one to start
        // from absent values.
        for (const std::string_view key : {prefs::kLastProfile.name, prefs::kSelectedGameAppID.name,
                                           prefs::kShareLibrary.name, prefs::kHUDVisible.name}) {
            Defaults::removeName(key);
        }
        // Written before the HUD settings are built, as their callback hands out this path. It has
        // a section heading and no keys, so a key found later was added by the code under test.
        config = bottle.write("cxbottle.conf", "[EnvironmentVariables]\n");
        hud = std::make_unique<HUDSettings>([this] { return config; });
        // The facts are functions rather than values: a test can flip steamPresent while a tour
        // exists, and the tour sees it at its next read.
        facts.steamPresent = [this] { return steamPresent; };
        // Whisky is absent throughout, so steamPresent alone decides whether there is an engine.
        facts.whiskyReady = [] { return false; };
        facts.bottleName = [] { return std::string("Steam"); };
        // A path in a build folder, outside the install folder.
        facts.programPath = [] { return std::string("/home/someone/build/tolvane-studio"); };
        facts.openSteam = [this] { ++steamOpened; };
        make();
    }

    // The game's settings file exists but the game runs, so the settings step is refused and the optimizer
    // ends in its failed state.
    void failWritesFor(std::uint32_t appID) {
        const fs::path file = bottle.write("running/system.xml", optimize::kSelfTestSampleSettings);
        runtime->targets[appID] =
            optimize::SettingsTarget{appID, "Chosen", file, patchers::ConfigFormat::rdr2XML, true};
        runtime->gameRuns = true;
    }

    // This function hides the base class member of the same name, which is why the member is named
    // through its class.
    optimize::OptimizerModel& optimizer() { return *LauncherRig::optimizer; }

    // Tours made here share the fixture's models, so a change in the optimizer reaches all that
    // exist at that time. The override and the environment text are the two ways to ask for a
    // starting step.
    std::unique_ptr<SetupTour> tour(std::optional<long long> override = std::nullopt, std::string environment = "") {
        return std::make_unique<SetupTour>(optimizer(), tourLaunchOf(*launcher), library, inputSettings, *hud, override,
                                           std::move(environment), facts, [this] { ++finished; });
    }

    tolvane::testing::TempDir bottle;
    fs::path config;
    std::unique_ptr<HUDSettings> hud;
    input::LauncherInputSettings inputSettings;
    TourFacts facts;
    bool steamPresent = true;
    int steamOpened = 0;
    int finished = 0;
};

TEST_F(SetupTourTest, OpensAtTheOverrideOrTheEnvironmentsStep) {
    EXPECT_EQ(tour(std::nullopt, "3")->step(), 3);
    // The override wins over the environment.
    EXPECT_EQ(tour(6, "2")->step(), 6);
    // A number past the end opens the last step.
    EXPECT_EQ(tour(9, "")->step(), 7);
    // The whole text must be a number: "3a" is not read as 3 but ignored, and the tour opens at
    // its first step.
    EXPECT_EQ(tour(std::nullopt, "3a")->step(), 0);
    // Steps count from 0 inside and from 1 in the header, so step 3 reads "Step 4 of 8".
    EXPECT_EQ(tour(std::nullopt, "3")->headerLine(), QStringLiteral("Step 4 of 8 · Game"));
}

TEST_F(SetupTourTest, GoStaysWithinTheEightSteps) {
    auto t = tour(std::nullopt, "4");
    // Numbers outside 0 to 7 go to the nearer end: -1 gives 0, and 8 gives 7.
    t->go(-1);
    EXPECT_EQ(t->step(), 0);
    t->go(8);
    EXPECT_EQ(t->step(), 7);
    t->go(2);
    EXPECT_EQ(t->step(), 2) << "any step can be reached from any other";
}

TEST_F(SetupTourTest, EnteringTheMeasuringStepMeasuresOnceWhenNoReportExists) {
    runtime->benchmarkOutcome = {model::BenchmarkReport{}, optimize::testing::tunedProfile()};
    // Holds the measurement back until open is called further down, so the test can act while it
    // is under way.
    runtime->close();
    auto opened = tour(1);
    settle();
    EXPECT_EQ(runtime->benchmarkRuns, 0) << "opening at step 1 measures nothing by itself";
    // Moved away and kept alive to see that the finished measurement does not move this tour as
    // well.
    opened->go(3);

    auto t = tour(0);
    t->go(1);
    ASSERT_TRUE(eventually([&] { return runtime->benchmarkRuns == 1; }));
    // Leaving and entering again must not start a second run while the first is held back.
    t->go(2);
    t->go(1);
    settle();
    EXPECT_EQ(runtime->benchmarkRuns, 1) << "a measurement under way is not started again";

    // Lets the measurement end; its report and profile reach the optimizer, and the tour still on
    // the measuring step goes on by itself.
    runtime->open();
    ASSERT_TRUE(eventually([&] { return t->step() == 2; })) << "a finished measurement moves on to the profile";
    EXPECT_EQ(opened->step(), 3) << "a tour showing another step stays where it is";
    EXPECT_EQ(t->measuringStatus(), QStringLiteral("complete"));

    t->go(0);
    // Going back by hand is allowed, and the existing report keeps the step from measuring again.
    t->go(1);
    settle();
    EXPECT_EQ(runtime->benchmarkRuns, 1) << "with a report there is nothing to measure";
}

TEST_F(SetupTourTest, TheFooterWaitsForAProfileOnTheMeasuringStepAndFinishesOnTheLast) {
    auto t = tour(1);
    EXPECT_TRUE(t->footerAction().value(QStringLiteral("measuring")).toBool());
    // While the footer shows the measurement instead of a button, advance must do nothing, however
    // it is called.
    t->advance();
    EXPECT_EQ(t->step(), 1) << "no button while measuring";
    // Sets the profile without a measurement: the profile in the optimizer is what opens the way,
    // not the end of a run.
    optimizer().setProfile(optimize::testing::tunedProfile());
    EXPECT_EQ(t->footerAction().value(QStringLiteral("label")).toString(), QStringLiteral("See My Profile"));
    t->advance();
    EXPECT_EQ(t->step(), 2);
    t->go(7);
    t->advance();
    // On the last step advance calls the finishing callback once instead of going past step 7.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(t->step(), 7) << "finishing does not move the step";
}

TEST_F(SetupTourTest, TheDefaultGameIsTheSelectionElseTheFirstPlayableAndIsNeverReplaced) {
    auto t = tour(3);
    // No game is known yet, so showing the tour leaves the choice open.
    t->shown();
    EXPECT_FALSE(t->hasChosen());
    EXPECT_EQ(t->footerAction().value(QStringLiteral("label")).toString(),
              QStringLiteral("Continue Without Selecting"));

    // The first game is still downloading and must be passed over, which leaves 20 as the first
    // playable one.
    optimizer().syncGames({crossOverGame(10, "Downloading", InstallState::Downloading), crossOverGame(20, "Second"),
                           crossOverGame(30, "Third")});
    ASSERT_TRUE(t->hasChosen()) << "a late game list fills the choice";
    // A selection in the optimizer comes before the first playable game, so the expected number
    // depends on whether syncGames has made one.
    EXPECT_EQ(t->chosenAppID(), optimizer().selectedGame() ? static_cast<int>(optimizer().selectedGame()->appID) : 20);
    const int first = t->chosenAppID();
    EXPECT_EQ(t->footerAction().value(QStringLiteral("label")).toString(), QStringLiteral("Configure Input"));

    // The new list does not even hold the chosen game, and the choice still stays.
    optimizer().syncGames({crossOverGame(40, "Fourth")});
    EXPECT_EQ(t->chosenAppID(), first) << "a later list does not replace the choice";
}

TEST_F(SetupTourTest, TheFirstPlayableGameIsTakenWithoutASelection) {
    // Fills the library directly instead of through syncGames, so the optimizer selects nothing
    // and the fallback to the first playable game is what gets tested.
    library.setGames({crossOverGame(10, "Downloading", InstallState::Downloading), crossOverGame(20, "Second")});
    auto t = tour(3);
    // If the optimizer had a selection, the check below would not show where the choice came from.
    ASSERT_FALSE(optimizer().selectedGame());
    t->shown();
    EXPECT_EQ(t->chosenAppID(), 20);
}

TEST_F(SetupTourTest, ChoosingAGameSetsTheOptimizersToo) {
    const auto& title = catalogueTitle(false);
    // A known settings target is what separates this game from the plain one and earns it the
    // badge.
    runtime->targets[title.appID] = optimize::SettingsTarget{title.appID, title.title, bottle.path() / "x.xml",
                                                             patchers::ConfigFormat::rdr2XML, true};
    SteamGame sized = crossOverGame(title.appID, title.title.c_str());
    // Sizes are shown in decimal units: 1,500,000,000 bytes read as 1.5 GB.
    sized.sizeBytes = 1'500'000'000;
    sized.detectedExecutable = QStringLiteral("Game.exe");
    optimizer().syncGames(
        {crossOverGame(10, "Downloading", InstallState::Downloading), crossOverGame(20, "Plain"), sized});
    auto t = tour(3);
    // Chosen first so that the second choice has something to replace, in the tour and in the
    // optimizer.
    t->chooseGame(20);
    t->chooseGame(static_cast<int>(title.appID));
    EXPECT_EQ(t->chosenAppID(), static_cast<int>(title.appID));
    ASSERT_TRUE(optimizer().selectedGame());
    EXPECT_EQ(optimizer().selectedGame()->appID, title.appID);

    const QVariantList rows = t->gameRows();
    ASSERT_EQ(rows.size(), 3);
    // The rows keep the order of the game list, with the downloading game included.
    const QVariantMap downloading = rows[0].toMap(), plain = rows[1].toMap(), tuned = rows[2].toMap();
    EXPECT_EQ(downloading.value(QStringLiteral("text")).toString(), QStringLiteral("Downloading"));
    EXPECT_EQ(downloading.value(QStringLiteral("tint")).toString(), QStringLiteral("orange"));
    EXPECT_FALSE(plain.contains(QStringLiteral("text"))) << "a playable game without settings file has no badge";
    EXPECT_EQ(plain.value(QStringLiteral("sizeText")).toString(), QString()) << "no size text for size 0";
    EXPECT_EQ(plain.value(QStringLiteral("executable")).toString(), QString());
    EXPECT_FALSE(plain.value(QStringLiteral("selected")).toBool());
    EXPECT_EQ(tuned.value(QStringLiteral("text")).toString(), QStringLiteral("Auto-Tuned"));
    EXPECT_EQ(tuned.value(QStringLiteral("symbol")).toString(), QStringLiteral("wand.and.stars"));
    EXPECT_EQ(tuned.value(QStringLiteral("sizeText")).toString(), QStringLiteral("1.5 GB"));
    EXPECT_EQ(tuned.value(QStringLiteral("executable")).toString(), QStringLiteral("Game.exe"));
    EXPECT_TRUE(tuned.value(QStringLiteral("selected")).toBool());
}

TEST_F(SetupTourTest, WithAProfileTheLaunchWritesItAndKeepsTheUpscaler) {
    optimizer().setProfile(optimize::testing::tunedProfile());
    optimizer().syncGames({crossOverGame(20, "Other"), crossOverGame(30, "Chosen")});
    optimizer().setSelectedGame(crossOverGame(20, "Other"));
    auto t = tour(6);
    t->chooseGame(30);
    // chooseGame has just set the optimizer to 30; turning it back to 20 makes the two differ, so
    // the launch has to bring the tour's game across again.
    optimizer().setSelectedGame(crossOverGame(20, "Other"));
    EXPECT_EQ(t->launchHeading(), QStringLiteral("Ready to Launch Chosen"));
    EXPECT_EQ(t->launchButtonTitle(), QStringLiteral("Optimize & Launch Chosen"));
    EXPECT_EQ(t->profileLine(), QStringLiteral("2560x1440 · FSR 2 Quality · High · 60 Hz"));
    EXPECT_TRUE(t->launchHint().isEmpty());
    EXPECT_TRUE(t->launchEnabled());
    // The optimizer is shared with other pages, so it can hold a message that has nothing to do
    // with this tour.
    optimizer().setMessage("An older message");
    EXPECT_EQ(t->statusText(), QString()) << "nothing shows before a launch was started here";

    t->launchChosen();
    EXPECT_TRUE(t->didStartLaunch());
    ASSERT_TRUE(optimizer().selectedGame());
    EXPECT_EQ(optimizer().selectedGame()->appID, 30u) << "the card's game becomes the optimizer's";
    // The button changes and locks before the launch has reached the runtime, which keeps a second
    // press from starting another one.
    EXPECT_EQ(t->launchButtonTitle(), QStringLiteral("Working…"));
    EXPECT_FALSE(t->launchEnabled());
    // The runtime is reached later than launchChosen returns, hence the wait.
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    EXPECT_EQ(runtime->launches[0].appID, 30u);
    EXPECT_TRUE(runtime->launches[0].extraArgs.empty());
    EXPECT_FALSE(t->statusText().isEmpty()) << "the optimizer's message shows once a launch was started";
}

TEST_F(SetupTourTest, WithAProfileAndASettingsFileTheUpscalerIsPreserved) {
    // The file has to exist here, because this test is about the settings write that comes before
    // the launch.
    const fs::path file = bottle.write("game/system.xml", "<settings/>");
    runtime->targets[30] = optimize::SettingsTarget{30, "Chosen", file, patchers::ConfigFormat::rdr2XML, true};
    optimizer().setProfile(optimize::testing::tunedProfile());
    optimizer().syncGames({crossOverGame(30, "Chosen")});
    auto t = tour(6);
    // The only game in the list becomes the choice without a call to chooseGame.
    t->shown();
    t->launchChosen();
    ASSERT_TRUE(eventually([&] { return runtime->lastApplyOptions.has_value(); }));
    // The profile's other settings are written, but the upscaler set in the game stays as it is.
    EXPECT_TRUE(runtime->lastApplyOptions->preserveUpscaler);
}

TEST_F(SetupTourTest, WithoutAProfileTheGameStartsWithoutASettingsWrite) {
    // The game has a settings target, so the missing profile is the reason that nothing is
    // written.
    runtime->targets[30] =
        optimize::SettingsTarget{30, "Chosen", bottle.path() / "s.xml", patchers::ConfigFormat::rdr2XML, true};
    optimizer().syncGames({crossOverGame(30, "Chosen")});
    auto t = tour(6);
    t->shown();
    EXPECT_EQ(t->launchButtonTitle(), QStringLiteral("Launch Chosen"));
    EXPECT_EQ(t->profileLine(), QString());
    // The hint counts steps from 1, so its Step 2 is the measuring step with the number 1. It is
    // advice and does not lock the button.
    EXPECT_EQ(t->launchHint().value(QStringLiteral("text")).toString(),
              QStringLiteral("Run Step 2 to auto-tune first"));
    EXPECT_EQ(t->launchHint().value(QStringLiteral("tint")).toString(), QStringLiteral("secondary"));
    t->launchChosen();
    ASSERT_TRUE(eventually([&] { return runtime->launches.size() == 1; }));
    EXPECT_EQ(runtime->launches[0].appID, 30u);
    // No options were recorded, so the launch went around the settings step altogether.
    EXPECT_FALSE(runtime->lastApplyOptions) << "no settings were written";
}

TEST_F(SetupTourTest, LaunchIsHeldBackWithoutSteamOrWhileDownloading) {
    optimizer().setProfile(optimize::testing::tunedProfile());
    optimizer().syncGames({crossOverGame(30, "Chosen")});
    auto t = tour(6);
    t->shown();
    // Changed after the tour was built: the launch step asks for Steam anew at each read.
    steamPresent = false;
    EXPECT_FALSE(t->launchEnabled());
    EXPECT_EQ(t->launchHint().value(QStringLiteral("text")).toString(),
              QString::fromStdString(text::platformWording("Install CrossOver or Whisky")));
    EXPECT_EQ(t->launchHint().value(QStringLiteral("tint")).toString(), QStringLiteral("orange"));
    // The call itself refuses to launch, so the rule does not hang on the button being locked.
    t->launchChosen();
    // Gives a wrongly started launch the time to show up before its absence is checked.
    settle();
    EXPECT_TRUE(runtime->launches.empty());
    EXPECT_FALSE(t->didStartLaunch());

    // Steam is back, so the unfinished download is the one thing left that holds the launch.
    steamPresent = true;
    optimizer().syncGames({crossOverGame(31, "Fetching", InstallState::Downloading)});
    auto downloading = tour(6);
    // A downloading game is not taken by default, but it can be chosen by hand.
    downloading->chooseGame(31);
    EXPECT_FALSE(downloading->launchEnabled());
    EXPECT_EQ(downloading->launchHint().value(QStringLiteral("text")).toString(),
              QStringLiteral("Waiting for Steam download"));
}

TEST_F(SetupTourTest, WithoutAGameTheLaunchStepIsOnlyItsHeading) {
    auto t = tour(6);
    t->shown();
    // Without a game the heading names the program in the game's place, and there is neither a
    // button nor a hint.
    EXPECT_EQ(t->launchHeading(), QStringLiteral("Ready to Enter Tolvane Studio"));
    EXPECT_EQ(t->launchButtonTitle(), QString());
    EXPECT_FALSE(t->launchEnabled());
    EXPECT_TRUE(t->launchHint().isEmpty());
}

TEST_F(SetupTourTest, AFailedStateShowsInRedBeforeAnyLaunch) {
    optimizer().syncGames({crossOverGame(30, "Chosen")});
    optimizer().setProfile(optimize::testing::tunedProfile());
    auto t = tour(6);
    t->shown();
    // Comes before the launch below, which has to run into the refused settings write.
    failWritesFor(30);
    // A launch of the start-up automation, not the tour's.
    launcher->launchSelectedWithTunedProfile();
    // An ordinary message stays hidden until this tour has started a launch; a failure is shown
    // regardless, and didStartLaunch below stays false.
    ASSERT_TRUE(eventually([&] { return t->statusIsError(); }));
    EXPECT_FALSE(t->statusText().isEmpty());
    EXPECT_FALSE(t->didStartLaunch());
}

TEST_F(SetupTourTest, TheCataloguesAntiCheatMarkBringsTheWarning) {
    const auto& marked = catalogueTitle(true);
    const auto& clean = catalogueTitle(false);
    // The library names differ from the catalogue's on purpose of the check: the warning's title
    // shows the library's name, its note the catalogue's.
    optimizer().syncGames({crossOverGame(marked.appID, "Marked"), crossOverGame(clean.appID, "Clean"),
                           crossOverGame(999999999, "Unknown")});
    auto t = tour(6);
    t->chooseGame(static_cast<int>(marked.appID));
    EXPECT_TRUE(t->showsAntiCheatWarning());
    EXPECT_EQ(t->antiCheatTitle(), QStringLiteral("Kernel Anti-Cheat Warning (Marked)"));
    EXPECT_EQ(t->antiCheatNote(), QString::fromStdString(marked.recommendedNote));
    t->chooseGame(static_cast<int>(clean.appID));
    EXPECT_FALSE(t->showsAntiCheatWarning());
    // A game that the catalogue does not list gets no warning, the same as one listed without the
    // mark.
    t->chooseGame(999999999);
    EXPECT_FALSE(t->showsAntiCheatWarning());
}

TEST_F(SetupTourTest, TheHUDSwitchWritesTheSettingAndTheBottle) {
    // SetUp left the file without this key, so a 0 shows that the switched-off state has been
    // written. Waiting for it keeps that first write from being mixed up with the one made by the
    // switch below.
    ASSERT_TRUE(eventually([&] {
        return patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", tolvane::testing::readFile(config)) == "0";
    }));
    auto t = tour(5);
    EXPECT_FALSE(t->hudVisible());
    t->setHudVisible(true);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(Defaults::storedFlag(prefs::kHUDVisible), true);
    // Read without waiting: the file must already hold the new values when setHudVisible returns.
    const std::string text = tolvane::testing::readFile(config);
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_ENABLED", text), "1");
    EXPECT_EQ(patchers::BottleConfigPatcher::value("MTL_HUD_LOG_ENABLED", text), "1");

    // Changes the shared setting behind the tour's back.
    hud->setVisible(false);
    EXPECT_TRUE(t->hudVisible()) << "the switch keeps the value copied when the tour was built";
}

TEST_F(SetupTourTest, TheSharingSwitchOnlyRecordsTheChoice) {
    auto t = tour(5);
    EXPECT_FALSE(t->shareWithPhone()) << "absent key reads off";
    t->setShareWithPhone(true);
    // storedFlag tells an absent key from a stored false, which shareWithPhone reads alike as off.
    EXPECT_EQ(Defaults::storedFlag(prefs::kShareLibrary), true);
    EXPECT_TRUE(tour(5)->shareWithPhone()) << "a new tour starts from the stored choice";
    t->setShareWithPhone(false);
    // Switching off stores false instead of removing the key, so the choice stays on record.
    EXPECT_EQ(Defaults::storedFlag(prefs::kShareLibrary), false);
}

TEST_F(SetupTourTest, TheFirstStepReadsTheMachineAtEveryRead) {
    auto t = tour(0);
    // Changed after the tour was built, and back again below, to show that each read asks the
    // machine.
    steamPresent = false;
    EXPECT_FALSE(t->hasAnyEngine());
    EXPECT_EQ(t->engineShortLabel(), QStringLiteral("Needed"));
    steamPresent = true;
    EXPECT_TRUE(t->hasAnyEngine()) << "nothing is cached";
    EXPECT_EQ(t->readinessRows()[1].toMap().value(QStringLiteral("detail")).toString(),
              QStringLiteral("Active bottle “Steam” detected automatically."));
    EXPECT_FALSE(t->flowTiles()[0].toMap().value(QStringLiteral("ok")).isValid()) << "a build folder has no verdict";
    optimizer().syncGames({crossOverGame(30, "One")});
    // The tile counts the games in the library at the time of reading.
    EXPECT_EQ(t->flowTiles()[3].toMap().value(QStringLiteral("detail")).toString(), QStringLiteral("1 found"));
    t->openSteam();
    EXPECT_EQ(steamOpened, 1);
}

TEST_F(SetupTourTest, TheMeasuringStepShowsAFailureBeforeAnOlderProfile) {
    auto t = tour(1);
    // With neither a profile nor a failure the step reads as running.
    EXPECT_EQ(t->measuringStatus(), QStringLiteral("running"));
    optimizer().setProfile(optimize::testing::tunedProfile());
    EXPECT_EQ(t->measuringStatus(), QStringLiteral("complete"));
    // A launch needs a game, and with the writes refused it puts the optimizer into its failed
    // state.
    optimizer().syncGames({crossOverGame(30, "Chosen")});
    failWritesFor(30);
    launcher->launchSelectedWithTunedProfile();
    // The profile is still set, so this shows that the failure is asked for before the profile.
    ASSERT_TRUE(eventually([&] { return t->measuringStatus() == QStringLiteral("failed"); }));
    EXPECT_TRUE(t->failureText().startsWith(QStringLiteral("Calibration did not finish: ")));
    // The optimizer's reason must follow the fixed opening words; the words alone would not be
    // enough.
    EXPECT_GT(t->failureText().size(), QStringLiteral("Calibration did not finish: ").size());
}

}  // namespace
}  // namespace tolvane::app::tutorial
