/*
 * Checks the countdown shown while a game starts, on a clock that the tests move by hand. A launch
 * begins with beginSteamLaunch or beginDirectLaunch, which fix the estimates and the time-out;
 * after that tick() moves the time on and update() brings in reports about the launch. The two
 * together drive the stage from the launcher to the game, then to minimising and ready, or else to
 * stalled or timed out. Texts, badge and progress are read back from that stage. The durations
 * learned from past launches and the choice to minimise live in the stored settings, which the
 * fixture clears around each test.
 */
#include "app/launch/LaunchCountdownController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

#include "app/settings/Defaults.h"

namespace tolvane::app::launch {
namespace {

using Kind = LaunchCountdownController::Stage::Kind;
using catalogue::LaunchPhase;

// Holds one JSON object with a number of seconds for each key, such as "steam:4242" for a Steam
// game or "direct:tiny native" for a direct launch.
constexpr prefs::JsonKey kLearned = prefs::kLearnedLaunchDurations;
// With nothing stored the choice counts as on; the showcase test below relies on that.
constexpr prefs::FlagKey kAutoMinimize = prefs::kAutoMinimizeOnLaunch;

SteamGame steamGame(std::uint32_t appID, const char* name) {
    SteamGame game;
    game.appID = appID;
    game.name = QString::fromUtf8(name);
    return game;
}

// A countdown on a steady clock that only the test moves, whose minimising is counted instead of done.
class CountdownTest : public ::testing::Test {
protected:
    // Cleared here as well as in the destructor, so that a value left by something else cannot
    // shift the estimates of the first test.
    CountdownTest() {
        Defaults::remove(kLearned);
        Defaults::remove(kAutoMinimize);
    }
    ~CountdownTest() override {
        Defaults::remove(kLearned);
        Defaults::remove(kAutoMinimize);
    }
    // The sources point back into the fixture, so a countdown must not outlive its test. The tests
    // that call tick() do not run the event loop, so the countdown's own timer adds no ticks to
    // theirs.
    std::unique_ptr<LaunchCountdownController> make() {
        LaunchCountdownController::Sources sources;
        sources.uptime = [this] { return uptime_; };
        sources.minimizeWindows = [this] { ++minimized_; };
        return std::make_unique<LaunchCountdownController>(sources);
    }
    // One second passes and the timer fires.
    void second(LaunchCountdownController& countdown) {
        // The clock moves first because the tick reads it to work out the elapsed time.
        uptime_ += 1.0;
        countdown.tick();
    }

    // Starts well above zero, so that elapsed time comes out right just when it is measured from
    // the begin of the launch.
    double uptime_ = 5000.0;
    int minimized_ = 0;
};

// One launch and the figures expected for it, all in seconds. `learned` is a duration stored
// beforehand; left empty, the built-in estimate applies.
struct EstimateCase {
    std::string name;
    std::uint32_t appID;
    const char* gameName;
    bool steamRunning;
    std::optional<int> learned;
    QString launcher;
    int launcherSeconds;
    int total;
    int timeout;
};

// GoogleTest finds this by the type of its argument and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }

class SteamEstimate : public CountdownTest, public ::testing::WithParamInterface<EstimateCase> {};

TEST_P(SteamEstimate, CalibratedThenLearned) {
    const EstimateCase& c = GetParam();
    // The learned value is stored before the launch begins, since that is when the estimate is
    // made. The key has to match the one the countdown forms from the id.
    if (c.learned) {
        json::JsonValue stored = json::JsonValue::object();
        stored.add("steam:" + std::to_string(c.appID), *c.learned);
        Defaults::write(kLearned, stored);
    }
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(c.appID, c.gameName), c.steamRunning);
    EXPECT_EQ(countdown->launcherLabel(), c.launcher);
    EXPECT_EQ(countdown->launcherEstimatedSeconds(), c.launcherSeconds);
    EXPECT_EQ(countdown->totalEstimatedSeconds(), c.total);
    EXPECT_EQ(countdown->timeoutSeconds(), c.timeout);
    EXPECT_EQ(countdown->headlineText(), QStringLiteral("Starting ") + c.launcher + QStringLiteral("…"));
}

// A stopped Steam adds 12 s to both figures: 16 becomes 28 and 40 becomes 52. Learned values count
// from 3 to 150, both included; 2 and 151 fall back to the built-in estimate. The time-outs here
// fit the total plus 45 s with a lower bound of 75, 95 or 120 depending on the game: 100 gives 145
// and 150 gives 195, while 3 would give 48 and is raised to 75.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteamEstimate,
    ::testing::Values(
        EstimateCase{
            "RockstarIdSteamStopped", 271590, "Grand Theft Auto V", false, {}, "Rockstar Launcher", 28, 52, 120},
        EstimateCase{
            "RockstarIdSteamRunning", 271590, "Grand Theft Auto V", true, {}, "Rockstar Launcher", 16, 40, 120},
        EstimateCase{
            "NameInAnyCaseGivesTierTwo", 4242, "The WiTcHeR Remastered", true, {}, "Steam & Game Launcher", 10, 26, 95},
        EstimateCase{"TierOneTestedFirst", 4243, "Red Dead Cyberpunk", true, {}, "Rockstar Launcher", 16, 40, 120},
        EstimateCase{"DefaultGameLearnedHundred", 4244, "Tiny", true, 100, "Steam", 6, 100, 145},
        EstimateCase{"LearnedThreeUsed", 4245, "Tiny", true, 3, "Steam", 4, 3, 75},
        EstimateCase{"LearnedHundredFiftyUsed", 4246, "Tiny", true, 150, "Steam", 6, 150, 195},
        EstimateCase{"LearnedHundredFiftyOneIgnored", 4247, "Tiny", true, 151, "Steam", 6, 16, 75},
        EstimateCase{"LearnedTwoIgnored", 4248, "Tiny", false, 2, "Steam", 18, 28, 75}),
    [](const auto& info) { return info.param.name; });

// The seed is laid over a launch that is already ticking. It has to stop the timer, or the next
// tick would change the figures in the picture.
TEST_F(CountdownTest, ShowcaseSeedStopsTheTimerAndShowsAStartingGameUntilCancelled) {
    const auto countdown = make();
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);
    ASSERT_TRUE(countdown->isTicking());
    countdown->seedShowcaseForShots(QStringLiteral("Red Dead Redemption 2"));
    EXPECT_FALSE(countdown->isTicking());
    EXPECT_TRUE(countdown->isActive());
    EXPECT_EQ(countdown->gameTitle(), QStringLiteral("Red Dead Redemption 2"));
    EXPECT_EQ(countdown->launcherLabel(), QStringLiteral("Rockstar Launcher"));
    EXPECT_EQ(countdown->stageName(), QStringLiteral("startingGame"));
    EXPECT_EQ(countdown->headlineText(), QStringLiteral("Starting Red Dead Redemption 2…"));
    EXPECT_TRUE(countdown->autoMinimizeEnabled());
    EXPECT_FALSE(Defaults::contains(kAutoMinimize)) << "the showcase changes no preference";
    // The seeded figures belong together: a total of 42 s less 11 s elapsed leaves 31 s.
    EXPECT_EQ(countdown->subtitleText(),
              QStringLiteral("Starting Red Dead Redemption 2 · About 0:31 remaining · Elapsed 0:11"));
    EXPECT_EQ(countdown->formattedTotalEstimate(), QStringLiteral("0:42"));
    EXPECT_EQ(countdown->compactBadgeText(), QStringLiteral("0:31 left"));

    countdown->cancel();
    EXPECT_FALSE(countdown->isActive());
    EXPECT_TRUE(countdown->compactBadgeText().isEmpty());
}

// Drawing holds back the two effects that reach outside the countdown, the minimising and the
// stored choice, while the choice itself still changes in memory.
TEST_F(CountdownTest, WhileShotsAreDrawnNothingIsMinimisedAndTheChoiceIsNotStored) {
    const auto countdown = make();
    countdown->setDrawingShots(true);
    countdown->setAutoMinimizeEnabled(false);
    EXPECT_FALSE(countdown->autoMinimizeEnabled()) << "the choice is still published";
    EXPECT_FALSE(Defaults::contains(kAutoMinimize));
    countdown->minimizeTolvaneNow();
    EXPECT_EQ(minimized_, 0);

    // The same two calls now take effect, which shows that it was the drawing flag that held them
    // back before.
    countdown->setDrawingShots(false);
    countdown->setAutoMinimizeEnabled(false);
    EXPECT_EQ(Defaults::read(kAutoMinimize), false);
    countdown->minimizeTolvaneNow();
    EXPECT_EQ(minimized_, 1);
}

// One bad entry spoils the whole dictionary: "steam:1" holds a proper 40, yet it is not found
// because "steam:2" holds a text.
TEST_F(CountdownTest, LearnedValuesOfTheWrongShapeCountForNoKey) {
    Defaults::write(kLearned, json::JsonValue::object().add("steam:1", 40).add("steam:2", "soon"));
    EXPECT_FALSE(LaunchCountdownController::learnedDuration(QStringLiteral("steam:1")));
    // The next recording starts from an empty dictionary.
    LaunchCountdownController::recordLearnedDuration(20, QStringLiteral("steam:3"));
    // Nothing of the spoiled dictionary is carried over, not even the good entry for "steam:1".
    EXPECT_EQ(Defaults::read(kLearned), json::JsonValue::object().add("steam:3", 20));
    // The first value for a key is stored as it is. The second is blended with it, the newer one
    // weighing more, so the order of these two calls matters: swapped, they would give 0.6 x 30 +
    // 0.4 x 20 = 26.
    LaunchCountdownController::recordLearnedDuration(30, QStringLiteral("steam:4"));
    LaunchCountdownController::recordLearnedDuration(20, QStringLiteral("steam:4"));
    EXPECT_EQ(LaunchCountdownController::learnedDuration(QStringLiteral("steam:4")), 24);  // 0.6 x 20 + 0.4 x 30
}

// A native launch needs no report that the game runs: reaching its estimate of 4 s is enough to
// count it as up.
TEST_F(CountdownTest, NativeLaunchIsUpOnTheFourthTickThenCountsThreeTwoOne) {
    auto countdown = make();
    countdown->beginDirectLaunch(QStringLiteral("Tiny Native"), QStringLiteral("Linux"), true);
    EXPECT_EQ(countdown->launcherEstimatedSeconds(), 1);
    EXPECT_EQ(countdown->totalEstimatedSeconds(), 4);
    EXPECT_EQ(countdown->timeoutSeconds(), 20);
    EXPECT_TRUE(countdown->isTicking());

    std::vector<QString> badges;
    // Ticks 1 to 3 count the estimate down, tick 4 brings the game up and shows 3 s, ticks 5 and 6
    // show 2 s and 1 s, and tick 7 minimises and leaves the badge empty.
    for (int tick = 1; tick <= 7; ++tick) {
        second(*countdown);
        badges.push_back(countdown->compactBadgeText());
    }
    EXPECT_EQ(badges, (std::vector<QString>{"0:03 left", "0:02 left", "0:01 left", "Minimizing 3s", "Minimizing 2s",
                                            "Minimizing 1s", ""}));
    EXPECT_EQ(countdown->stage().kind, Kind::ready);
    EXPECT_EQ(minimized_, 1);
    EXPECT_TRUE(countdown->didAutoMinimize());
    EXPECT_FALSE(countdown->isTicking());
    EXPECT_EQ(countdown->subtitleText(),
              QStringLiteral("Tolvane minimized cleanly — click Stop anytime when finished."));
    // The launch took 4 s on the steady clock: learned for the next one.
    EXPECT_EQ(LaunchCountdownController::learnedDuration(QStringLiteral("direct:tiny native")), 4);
}

TEST_F(CountdownTest, SteamLaunchWithoutRunningReportTimesOutAndStopsTicking) {
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);  // 6 / 16 / 75
    // Starting at 1 this makes 74 ticks, one short of the time-out, so that the last moment before
    // it can be looked at.
    for (int tick = 1; tick < 75; ++tick) second(*countdown);
    EXPECT_EQ(countdown->stage().kind, Kind::startingGame);
    EXPECT_EQ(countdown->subtitleText(), QStringLiteral("Waiting for Tiny window · Elapsed 1:14 (timeout at 1:15)"));
    // With 74 s elapsed of an estimated 16 s the bar would be far past its end. It is held at
    // 0.95, as 1.0 is kept for a game that runs.
    EXPECT_EQ(countdown->progress(), 0.95);
    second(*countdown);
    EXPECT_EQ(countdown->stage().kind, Kind::timedOut);
    EXPECT_EQ(countdown->headlineText(), QStringLiteral("Launch timed out after 1:15 — check Steam or retry."));
    EXPECT_FALSE(countdown->isTicking());
    // The timer stops but the countdown stays active, so that the message about the time-out
    // remains on screen until someone acts on it.
    EXPECT_TRUE(countdown->isActive());
    EXPECT_EQ(minimized_, 0);
}

TEST_F(CountdownTest, StalledLaunchNeverTimesOut) {
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);
    countdown->update({LaunchPhase::Stalled{"Tiny", "Steam Login", "Sign in to Steam."}});
    // 200 ticks go far past the time-out of 75 s. A launch that waits for the user, here for a
    // sign-in, must not be given up, and the timer keeps running.
    for (int tick = 0; tick < 200; ++tick) second(*countdown);
    EXPECT_EQ(countdown->stage().kind, Kind::stalled);
    EXPECT_TRUE(countdown->isTicking());
}

// Whole seconds are taken from the clock, so 9.7 s count as 9. A tick always moves on by at least
// one second, though: the second tick still finds 9.7 on the clock and shows 10.
TEST_F(CountdownTest, ElapsedCatchesUpAfterABlockedThread) {
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);
    uptime_ += 9.7;
    countdown->tick();
    EXPECT_EQ(countdown->elapsedSeconds(), 9);
    countdown->tick();  // no time passed: still one more
    EXPECT_EQ(countdown->elapsedSeconds(), 10);
}

TEST_F(CountdownTest, KeepOpenDuringTheMinimiseCountdownLeavesTheWindows) {
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);
    // The report alone opens the minimise countdown at 3 s, without waiting for a tick.
    countdown->update({LaunchPhase::Running{"Tiny"}});
    EXPECT_EQ(countdown->compactBadgeText(), QStringLiteral("Minimizing 3s"));
    EXPECT_EQ(countdown->progress(), 1.0);
    countdown->keepWindowOpen();
    EXPECT_EQ(countdown->stage().kind, Kind::ready);
    EXPECT_FALSE(countdown->didAutoMinimize());
    EXPECT_EQ(countdown->subtitleText(), QStringLiteral("Game running smoothly."));
    EXPECT_EQ(countdown->compactBadgeText(), QString());
    // Five ticks are more than the three seconds that were left, so a countdown that had merely
    // been hidden would have minimised by now.
    for (int tick = 0; tick < 5; ++tick) second(*countdown);
    EXPECT_EQ(minimized_, 0);
}

TEST_F(CountdownTest, AutoMinimiseOffGoesStraightToReadyAndIsStored) {
    auto countdown = make();
    countdown->setAutoMinimizeEnabled(false);
    EXPECT_EQ(Defaults::storedFlag(kAutoMinimize), false);
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);
    // With minimising switched off there is nothing left to count down, so the report leads
    // straight to ready and the timer stops.
    countdown->update({LaunchPhase::Running{"Tiny"}});
    EXPECT_EQ(countdown->stage().kind, Kind::ready);
    EXPECT_FALSE(countdown->isTicking());
    // A new countdown reads the choice back from the stored settings, as the application would
    // after a restart.
    EXPECT_FALSE(make()->autoMinimizeEnabled());
}

TEST_F(CountdownTest, ReportsAfterACancelDoNothing) {
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(4242, "Tiny"), true);
    countdown->cancel();
    // A report can still be on its way when the user cancels. It must not wake the countdown
    // again, or a cancelled launch would end up minimising the window.
    countdown->update({LaunchPhase::Running{"Tiny"}});
    EXPECT_EQ(countdown->stage().kind, Kind::idle);
    EXPECT_FALSE(countdown->isActive());
    EXPECT_FALSE(countdown->isTicking());
    EXPECT_EQ(countdown->compactBadgeText(), QString());
    EXPECT_EQ(countdown->progress(), 0.0);
}

// No launch was begun here, so the call comes in the idle stage. It still minimises, and it leaves
// the stage at ready.
TEST_F(CountdownTest, MinimiseNowEndsTheCountdownWhateverItsState) {
    auto countdown = make();
    countdown->minimizeTolvaneNow();
    EXPECT_EQ(minimized_, 1);
    EXPECT_EQ(countdown->stage().kind, Kind::ready);
}

// A moment of one launch: the ticks before it, the reports that arrive then, and the stage and the
// three texts expected.
struct TextCase {
    std::string name;
    std::vector<LaunchPhase> reports;
    int seconds;
    Kind kind;
    QString headline;
    QString subtitle;
    QString badge;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class StageTexts : public CountdownTest, public ::testing::WithParamInterface<TextCase> {};

// A Rockstar game with Steam running: launcher 16 s, total 40 s, time-out 120 s.
TEST_P(StageTexts, HeadlineSubtitleAndBadge) {
    const TextCase& c = GetParam();
    auto countdown = make();
    countdown->beginSteamLaunch(steamGame(271590, "Grand Theft Auto V"), true);
    // The ticks run before the reports. This way the elapsed time in the texts is exactly
    // `seconds`, and a report that the game runs still shows the full 3 s.
    for (int tick = 0; tick < c.seconds; ++tick) second(*countdown);
    for (const LaunchPhase& report : c.reports) countdown->update(report);
    EXPECT_EQ(countdown->stage().kind, c.kind);
    EXPECT_EQ(countdown->headlineText(), c.headline);
    EXPECT_EQ(countdown->subtitleText(), c.subtitle);
    EXPECT_EQ(countdown->compactBadgeText(), c.badge);
}

// The time left is the total of 40 s less the ticks: 5 leave 0:35 and 16 leave 0:24. At 16 s, the
// launcher's own estimate, a tick alone moves on to the game, while a report about the game's
// window does so as early as 2 s. In LauncherOverdue the ticks have already passed that point and
// the report takes the stage back to the launcher; since 45 s are more than 40, the badge shows
// the time elapsed instead. A headline may use the name from the report, "GTA V", where the
// subtitle keeps the title of the launch.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageTexts,
    ::testing::Values(TextCase{"LauncherWarmup",
                               {},
                               5,
                               Kind::startingLauncher,
                               "Starting Rockstar Launcher…",
                               "Rockstar Launcher warmup (~16s) · Est. total 0:40 · Elapsed 0:05",
                               "0:35 left"},
                      TextCase{"Preparing",
                               {LaunchPhase{LaunchPhase::PatchingBottle{"GTA"}}},
                               0,
                               Kind::startingLauncher,
                               "Preparing Rockstar Launcher & calibrated graphics…",
                               "Rockstar Launcher warmup (~16s) · Est. total 0:40 · Elapsed 0:00",
                               "0:40 left"},
                      TextCase{"BootingSteam",
                               {LaunchPhase{LaunchPhase::BootingSteam{}}},
                               0,
                               Kind::startingLauncher,
                               "Booting Steam inside CrossOver…",
                               "Rockstar Launcher warmup (~16s) · Est. total 0:40 · Elapsed 0:00",
                               "0:40 left"},
                      TextCase{"WaitingForSteam",
                               {LaunchPhase{LaunchPhase::WaitingSteamReady{}}},
                               0,
                               Kind::startingLauncher,
                               "Waiting for Rockstar Launcher to finish starting…",
                               "Rockstar Launcher warmup (~16s) · Est. total 0:40 · Elapsed 0:00",
                               "0:40 left"},
                      TextCase{"LauncherOverdue",
                               {LaunchPhase{LaunchPhase::WaitingSteamReady{}}},
                               45,
                               Kind::startingLauncher,
                               "Waiting for Rockstar Launcher to finish starting…",
                               "Rockstar Launcher taking a few extra seconds · Elapsed 0:45 (timeout at 2:00)",
                               "0:45 elapsed"},
                      TextCase{"GameByTick",
                               {},
                               16,
                               Kind::startingGame,
                               "Starting Grand Theft Auto V…",
                               "Starting Grand Theft Auto V · About 0:24 remaining · Elapsed 0:16",
                               "0:24 left"},
                      TextCase{"WaitingWindow",
                               {LaunchPhase{LaunchPhase::WaitingGameWindow{"GTA V"}}},
                               2,
                               Kind::startingGame,
                               "Waiting for GTA V window…",
                               "Starting Grand Theft Auto V · About 0:38 remaining · Elapsed 0:02",
                               "0:38 left"},
                      TextCase{"Stalled",
                               {LaunchPhase{LaunchPhase::Stalled{"GTA", "Rockstar Games Launcher", "Sign in first."}}},
                               3,
                               Kind::stalled,
                               "Rockstar Games Launcher needs your attention",
                               "Sign in first.",
                               "Action needed"},
                      TextCase{"Minimizing",
                               {LaunchPhase{LaunchPhase::Running{"GTA"}}},
                               20,
                               Kind::minimizing,
                               "Grand Theft Auto V ready — minimizing Tolvane in 3s",
                               "Focusing Grand Theft Auto V and minimizing Tolvane's window cleanly.",
                               "Minimizing 3s"},
                      TextCase{"Failed",
                               {LaunchPhase{LaunchPhase::Failed{"Could not start Steam: no such file"}}},
                               1,
                               Kind::timedOut,
                               "Could not start Steam: no such file",
                               "Click Focus Game if the window opened behind Tolvane, or Stop to cancel.",
                               "Timed out"},
                      TextCase{"IdleReportChangesNothing",
                               {LaunchPhase{LaunchPhase::Idle{}}},
                               0,
                               Kind::startingLauncher,
                               "Starting Rockstar Launcher…",
                               "Rockstar Launcher warmup (~16s) · Est. total 0:40 · Elapsed 0:00",
                               "0:40 left"}),
    [](const auto& info) { return info.param.name; });

// The one test here that leaves the ticking to the countdown's timer. The clock stands still
// throughout, so the elapsed time grows by the one second that each tick adds at least.
TEST_F(CountdownTest, ItsOwnTimerTicksOnTheEventLoop) {
    LaunchCountdownController::Sources sources;
    sources.uptime = [this] { return uptime_; };
    sources.minimizeWindows = [] {};
    // A short interval lets the three ticks arrive within milliseconds instead of seconds.
    sources.tickInterval = std::chrono::milliseconds(5);
    LaunchCountdownController countdown(sources);
    countdown.beginDirectLaunch(QStringLiteral("Tiny"), QStringLiteral("CrossOver"), false);
    QElapsedTimer waited;
    waited.start();
    // The limit of 5000 ms is real time. If the timer never fired, the loop would end and the
    // check below would fail, rather than hang the whole run.
    while (countdown.elapsedSeconds() < 3 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(countdown.elapsedSeconds(), 3);
    countdown.cancel();
    EXPECT_FALSE(countdown.isTicking());
}

}  // namespace
}  // namespace tolvane::app::launch
