/*
 * Runs whole launches against a virtual clock and a scripted list of processes and windows, then
 * compares what was reported with exact times. Each test fills a VirtualLaunchWorld, passes its
 * services and a Recorder's callbacks to launch, and reads the recorder as soon as launch returns.
 * The same world keeps the started processes, the windows brought forward and the generation
 * counter for later checks. Table-driven cases cover the timing of the phases and the moments at
 * which a stop or a newer launch takes effect. Single tests cover request contents, failures and
 * stall dialogs.
 */
#include "app/crossover/LaunchWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/crossover/VirtualLaunchWorld.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

using catalogue::LaunchPhase;
using CrossOverEngine::LaunchEnd;
using std::chrono::milliseconds;
using testing::VirtualLaunchWorld;
using Outcome = LaunchEnd::Outcome;

// Turns a phase into its name plus the one detail worth comparing, so expected phases can be
// written as plain strings.
struct Describe {
    std::string operator()(const LaunchPhase::PatchingBottle& p) const { return "patchingBottle " + p.gameName; }
    std::string operator()(const LaunchPhase::BootingSteam&) const { return "bootingSteam"; }
    std::string operator()(const LaunchPhase::WaitingSteamReady&) const { return "waitingSteamReady"; }
    std::string operator()(const LaunchPhase::LaunchingGame& p) const { return "launchingGame " + p.gameName; }
    std::string operator()(const LaunchPhase::WaitingGameWindow& p) const { return "waitingGameWindow " + p.gameName; }
    std::string operator()(const LaunchPhase::Running& p) const { return "running " + p.gameName; }
    std::string operator()(const LaunchPhase::Stalled& p) const { return "stalled " + p.windowTitle; }
    std::string operator()(const LaunchPhase::Failed& p) const { return "failed " + p.message; }
    // Takes the stages without an overload of their own. For the listed ones the non-template
    // overload wins, since both match equally well.
    template <typename Other>
    std::string operator()(const Other&) const {
        return "other";
    }
};

std::string describe(const LaunchPhase& phase) { return std::visit(Describe{}, phase.stage); }

// One report of the launch, stamped with the virtual time it came at.
struct Stamped {
    long long ms;
    std::string what;
    // Memberwise equality lets the tests compare whole vectors, so an extra, missing or reordered
    // phase fails as surely as a wrong time.
    bool operator==(const Stamped&) const = default;
};

void PrintTo(const Stamped& s, std::ostream* os) { *os << s.ms << "ms " << s.what; }

// Keeps everything a launch reports. The callbacks hold pointers to this object and to the world,
// so both must outlive the launch.
struct Recorder {
    std::vector<Stamped> phases;
    std::vector<std::string> lines;
    // A list rather than one value, so that a second end report shows up in the size checks
    // instead of replacing the first.
    std::vector<LaunchEnd> ends;
    // Zero is a valid virtual time, so -1 marks a launch that has not ended.
    long long endedAt = -1;

    CrossOverEngine::LaunchCallbacks callbacks(VirtualLaunchWorld& world) {
        // The three callbacks are given in the order phase, line, end. Phases and the end read the
        // virtual clock at the moment they arrive; lines carry no time.
        return {[this, &world](const LaunchPhase& phase) {
                    phases.push_back({world.now.count(), describe(phase)});
                },
                [this](const std::string& line) { lines.push_back(line); },
                [this, &world](const LaunchEnd& end) {
                    ends.push_back(end);
                    endedAt = world.now.count();
                }};
    }
};

// Full command lines as a process listing shows them, arguments included. The launch has to
// recognise the program despite what follows it.
const std::string kSteam = "C:\\Program Files (x86)\\Steam\\steam.exe -silent";
const std::string kHelper = "C:\\Program Files (x86)\\Steam\\bin\\cef\\steamwebhelper.exe --type=renderer";

// One scripted launch and the complete list of phases it must report.
struct TimingCase {
    std::string name;
    std::vector<VirtualLaunchWorld::TimedProcess> processes;
    // When this is empty, the names to watch for come from the catalogue entry for appID, if there
    // is one.
    std::vector<std::string> expectedProcesses;
    std::uint32_t appID;
    // The last entry also fixes the time at which the end must be reported, so this list must not
    // be empty.
    std::vector<Stamped> phases;
    Outcome outcome;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class LaunchTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(LaunchTiming, PhasesComeAtTheirExactTimes) {
    const TimingCase& c = GetParam();
    VirtualLaunchWorld world;
    world.processes = c.processes;
    tolvane::testing::TempDir dir;
    // The Logs folder does not exist yet at this point.
    world.logFile = dir.path() / "Logs/last-launch.log";
    Recorder recorder;
    const auto generation = CrossOverEngine::launch({c.appID, "Game", c.expectedProcesses, {"-dx12"}},
                                                    recorder.callbacks(world), world.services());
    // Compares the whole sequence with its times, so a single wait that is too long or too short
    // shifts the later entries and fails.
    EXPECT_EQ(recorder.phases, c.phases);
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_EQ(recorder.ends[0].outcome, c.outcome);
    // The end carries the same generation that launch returned, which ties a report to the launch
    // it belongs to.
    EXPECT_EQ(recorder.ends[0].generation, generation);
    // The end comes at the same virtual time as the final phase, with no wait between them.
    EXPECT_EQ(recorder.endedAt, c.phases.back().ms);
}

using P = VirtualLaunchWorld::TimedProcess;
using After = VirtualLaunchWorld::After;
// Counted from the launch request, not from the start of the clock, so it moves with the wait for
// Steam: a request at 2500 ms gives a running game at 5500 ms. The expected name Game.exe is
// matched although the listing shows a full path.
const P kGameAfter3s{"Z:\\games\\Game.exe", milliseconds(3000), After::launchRequest};

// The watch looks every 1.5 s, so a game that appears 4000 ms after a request at 0 is first seen
// at 4500 ms. Its 75 s count from the request and not from the start of the launch: when Steam
// never becomes ready, the request goes out at 18 + 5 = 23 s, and a missing game fails at 98 s.
// Without a name to watch for, the end of the same 75 s counts as running instead of failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchTiming,
    ::testing::Values(
        // Steam is started and answers at once: no readiness sleep, then 2.5 s to settle.
        TimingCase{
            "SteamReadyInFirstRound",
            {{kSteam, milliseconds(0), After::steamStart}, {kHelper, milliseconds(0), After::steamStart}, kGameAfter3s},
            {"Game.exe"},
            4242,
            {{0, "patchingBottle Game"},
             {0, "bootingSteam"},
             {0, "waitingSteamReady"},
             {2500, "launchingGame Game"},
             {2500, "waitingGameWindow Game"},
             {5500, "running Game"}},
            Outcome::running},
        // Ready in the third round: two 0.75 s sleeps, then the settle.
        TimingCase{"SteamReadyInThirdRound",
                   {{kSteam, milliseconds(100)}, {kHelper, milliseconds(1500)}, kGameAfter3s},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "bootingSteam"},
                    {0, "waitingSteamReady"},
                    {4000, "launchingGame Game"},
                    {4000, "waitingGameWindow Game"},
                    {7000, "running Game"}},
                   Outcome::running},
        // Never ready: 24 rounds of 0.75 s, then 5 s, then the request all the same.
        TimingCase{"SteamNeverReady",
                   {kGameAfter3s},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "bootingSteam"},
                    {0, "waitingSteamReady"},
                    {23000, "launchingGame Game"},
                    {23000, "waitingGameWindow Game"},
                    {26000, "running Game"}},
                   Outcome::running},
        // Steam and its web helper already run: the request follows at once.
        TimingCase{"SteamAlreadyRunningWithHelper",
                   {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}, kGameAfter3s},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "waitingSteamReady"},
                    {0, "launchingGame Game"},
                    {0, "waitingGameWindow Game"},
                    {3000, "running Game"}},
                   Outcome::running},
        // Steam runs without its web helper: one 1.5 s wait and no polling.
        TimingCase{"SteamAlreadyRunningWithoutHelper",
                   {{kSteam, milliseconds(0)}, kGameAfter3s},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "waitingSteamReady"},
                    {1500, "launchingGame Game"},
                    {1500, "waitingGameWindow Game"},
                    {4500, "running Game"}},
                   Outcome::running},
        // The game never appears: after exactly 75 s of watching the launch fails.
        TimingCase{"GameNeverAppearsFails",
                   {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "waitingSteamReady"},
                    {0, "launchingGame Game"},
                    {0, "waitingGameWindow Game"},
                    {75000, "failed Game did not start within 75 s."}},
                   Outcome::failed},
        // No name to watch for (no expected names, id unknown to the catalogue): the full watch, then running.
        TimingCase{"NothingToWatchRunsTheFullWatch",
                   {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}, kGameAfter3s},
                   {},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "waitingSteamReady"},
                    {0, "launchingGame Game"},
                    {0, "waitingGameWindow Game"},
                    {75000, "running Game"}},
                   Outcome::running},
        // Without expected names the catalogue's names for the id are watched.
        TimingCase{"CatalogueNamesAreWatched",
                   {{kSteam, milliseconds(0)},
                    {kHelper, milliseconds(0)},
                    {"C:\\RDR2\\RDR2.exe", milliseconds(4000), After::launchRequest}},
                   {},
                   1174180,
                   {{0, "patchingBottle Game"},
                    {0, "waitingSteamReady"},
                    {0, "launchingGame Game"},
                    {0, "waitingGameWindow Game"},
                    {4500, "running Game"}},
                   Outcome::running},
        // A Steam and a game of the same names in another prefix are no answer for this launch.
        TimingCase{"AnotherPrefixsSteamAndGameDoNotCount",
                   {{kSteam, milliseconds(0), After::clockStart, false},
                    {kHelper, milliseconds(0), After::clockStart, false},
                    {"C:\\Games\\Game.exe", milliseconds(0), After::clockStart, false}},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "bootingSteam"},
                    {0, "waitingSteamReady"},
                    {23000, "launchingGame Game"},
                    {23000, "waitingGameWindow Game"},
                    {98000, "failed Game did not start within 75 s."}},
                   Outcome::failed},
        // A listing line that merely mentions the game (a search for it) is no game process.
        TimingCase{"SearchToolIsNoGame",
                   {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}, {"grep Game.exe", milliseconds(0)}},
                   {"Game.exe"},
                   4242,
                   {{0, "patchingBottle Game"},
                    {0, "waitingSteamReady"},
                    {0, "launchingGame Game"},
                    {0, "waitingGameWindow Game"},
                    {75000, "failed Game did not start within 75 s."}},
                   Outcome::failed}),
    [](const auto& info) { return info.param.name; });

TEST(LaunchWorker, RequestArgumentsEnvironmentAndStatusLines) {
    VirtualLaunchWorld world;
    // Steam and its helper are already up, so the launch request is the only process that gets
    // started.
    world.processes = {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}, kGameAfter3s};
    tolvane::testing::TempDir dir;
    world.logFile = dir.path() / "Logs/last-launch.log";
    Recorder recorder;
    // The second name ends in capitals and the second argument contains a space, to check how each
    // is carried through.
    CrossOverEngine::launch({4242, "Game", {"Game.exe", "Helper.EXE"}, {"-dx12", "+fps 60"}}, recorder.callbacks(world),
                            world.services());
    ASSERT_EQ(world.started.size(), 1u);
    const auto& request = world.started[0].request;
    EXPECT_EQ(request.program, "/bin/sh");
    // Game arguments follow the app id in their given order, and "+fps 60" stays one argument, not
    // split at its space.
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"C:\\Program Files (x86)\\Steam\\steam.exe", "-applaunch",
                                                           "4242", "-dx12", "+fps 60"}));
    EXPECT_EQ(request.environment, (CrossOverEngine::Environment{{"CX_BOTTLE", "Steam"}}));
    // A descriptor of zero or more means the output goes to an opened file, and the next check
    // shows that the log was created along with its folder.
    EXPECT_GE(request.outputDescriptor, 0);
    EXPECT_TRUE(std::filesystem::exists(world.logFile));
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"Steam is already running in CrossOver \u2014 launching Game directly.\n",
                                        "Asked Steam to launch Game (App ID 4242).\n",
                                        "Game process detected \u2014 focusing window.\n"}));
    ASSERT_FALSE(world.broughtForward.empty());
    // The window search uses the game's name, wine and the expected process names without their
    // extension, whatever its case: Helper.EXE becomes Helper. Game appears twice because the
    // title and the first process name agree.
    EXPECT_EQ(world.broughtForward.back().second, (std::vector<std::string>{"Game", "wine", "Game", "Helper"}));
    // One listing for Steam's state, then one per watch round (two rounds until the game shows).
    EXPECT_EQ(world.listings, 1 + 1 + 2);
}

TEST(LaunchWorker, SteamStartedQuietlyWhenNotRunning) {
    VirtualLaunchWorld world;
    // Steam is tied to the launch request, so the first listing does not contain it and the launch
    // has to start it.
    world.processes = {{kSteam, milliseconds(0), After::launchRequest}, kGameAfter3s};
    Recorder recorder;
    CrossOverEngine::launch({7, "Game", {"Game.exe"}, {}}, recorder.callbacks(world), world.services());
    // Only the first start matters here; the launch request follows as another one.
    ASSERT_GE(world.started.size(), 1u);
    // Steam's own start takes only -silent; the app id belongs to the later request.
    EXPECT_EQ(world.started[0].request.arguments,
              (std::vector<std::string>{"C:\\Program Files (x86)\\Steam\\steam.exe", "-silent"}));
    EXPECT_EQ(world.started[0].request.outputDescriptor, -1);  // no log file could be made: nowhere
    EXPECT_EQ(recorder.lines.front(), "Started Steam in the CrossOver bottle; waiting for Steam IPC\u2026\n");
}

// The check for Wine comes before the other steps, so a failure here leaves the previous run's log
// and the bottle as they were. The generation still moves on.
TEST(LaunchWorker, MissingWineFailsBeforeTouchingAnythingYetSupersedes) {
    VirtualLaunchWorld world;
    world.wine = "/nonexistent/wine";
    tolvane::testing::TempDir dir;
    world.logFile = dir.write("Logs/last-launch.log", "previous run");
    bool synced = false;
    // The services are taken as a local object so that one hook can be replaced by a probe before
    // the launch.
    auto services = world.services();
    services.preStartSync = [&] { synced = true; };
    Recorder recorder;
    const auto before = world.generation.current();
    CrossOverEngine::launch({7, "Game", {}, {}}, recorder.callbacks(world), services);
    // Exactly one step: even a launch that fails at once replaces the one before it.
    EXPECT_EQ(world.generation.current(), before + 1);
    // The failure is the only phase; patchingBottle is never reported.
    EXPECT_EQ(recorder.phases, (std::vector<Stamped>{{0, "failed CrossOver's Wine executable was not found."}}));
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"CrossOver's Wine executable was not found at /nonexistent/wine.\n"}));
    EXPECT_FALSE(synced);
    // A log opened for writing before the check would have lost this text.
    EXPECT_EQ(tolvane::testing::readFile(world.logFile), "previous run");
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_EQ(recorder.ends[0].outcome, Outcome::failed);
}

TEST(LaunchWorker, SteamThatCannotStartFailsWithTheSystemsReason) {
    VirtualLaunchWorld world;
    // No process is listed, so the launch must start Steam first and meets the failure there,
    // before any request for the game.
    world.failStartsWith = "Permission denied";
    Recorder recorder;
    CrossOverEngine::launch({7, "Game", {}, {}}, recorder.callbacks(world), world.services());
    // The same text reaches the phase, the status line and the end report; only the line adds a
    // newline.
    EXPECT_EQ(recorder.phases.back(), (Stamped{0, "failed Could not start Steam: Permission denied"}));
    EXPECT_EQ(recorder.lines.back(), "Could not start Steam: Permission denied\n");
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_EQ(recorder.ends[0].message, "Could not start Steam: Permission denied");
}

// A stop or a newer launch at a given moment ends the worker at its next check, with no further phase.
struct SupersedeCase {
    std::string name;
    std::vector<VirtualLaunchWorld::TimedProcess> processes;
    // Virtual milliseconds at which the generation advances, often in the middle of a sleep.
    long long at;
    CrossOverEngine::LaunchGeneration::Cause cause;
    std::string lastPhase;
    // The time of the worker's next check, which in these cases comes later than the interruption
    // because a sleep runs to its end first.
    long long endedAt;
    Outcome outcome;
};

void PrintTo(const SupersedeCase& c, std::ostream* os) { *os << c.name; }

class Supersede : public ::testing::TestWithParam<SupersedeCase> {};

TEST_P(Supersede, EndsAtTheNextCheckWithoutAPhase) {
    const SupersedeCase& c = GetParam();
    VirtualLaunchWorld world;
    world.processes = c.processes;
    // The hook fires from inside the launch when the virtual clock reaches this time, so the
    // change arrives while the worker is under way.
    world.hooks.emplace_back(milliseconds(c.at), [&] { world.generation.advance(c.cause); });
    Recorder recorder;
    CrossOverEngine::launch({7, "Game", {"Game.exe"}, {}}, recorder.callbacks(world), world.services());
    ASSERT_FALSE(recorder.phases.empty());
    // The last phase is still the one reported before the interruption; the ending itself appears
    // only through the end callback.
    EXPECT_EQ(recorder.phases.back().what, c.lastPhase);
    ASSERT_EQ(recorder.ends.size(), 1u);
    // The cause decides the outcome: a stop gives stopped, a newer launch gives superseded.
    EXPECT_EQ(recorder.ends[0].outcome, c.outcome);
    EXPECT_EQ(recorder.endedAt, c.endedAt);
}

using Cause = CrossOverEngine::LaunchGeneration::Cause;

// Readiness rounds begin at 0, 750 and 1500 ms, so a stop at 1000 ms is noticed at 1500. The last
// readiness sleep runs from 17250 to 18000 ms, and the check after it also cuts off the 5 s wait
// that would follow. The final case advances 1 ms before the watch runs out: at 75000 ms the newer
// launch must win, or the result would be a failed or running game instead of superseded.
INSTANTIATE_TEST_SUITE_P(
    Cases, Supersede,
    ::testing::Values(
        // Stop at 1.0 s while Steam is awaited: the check before round 3 (at 1.5 s) ends it.
        SupersedeCase{"StopDuringReadiness", {}, 1000, Cause::stop, "waitingSteamReady", 1500, Outcome::stopped},
        // A newer launch during the last readiness sleep: the check after the rounds ends it.
        SupersedeCase{
            "NewerLaunchAfterReadiness", {}, 17500, Cause::launch, "waitingSteamReady", 18000, Outcome::superseded},
        // During the settle sleep: the check before the launch request ends it.
        SupersedeCase{"StopDuringSettle",
                      {{kSteam, milliseconds(0), After::steamStart}, {kHelper, milliseconds(0), After::steamStart}},
                      1000,
                      Cause::stop,
                      "waitingSteamReady",
                      2500,
                      Outcome::stopped},
        // During the watch: the check after the current round's sleep.
        SupersedeCase{"StopDuringWatch",
                      {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}},
                      4000,
                      Cause::stop,
                      "waitingGameWindow Game",
                      4500,
                      Outcome::stopped},
        SupersedeCase{"NewerLaunchDuringWatch",
                      {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}},
                      74999,
                      Cause::launch,
                      "waitingGameWindow Game",
                      75000,
                      Outcome::superseded}),
    [](const auto& info) { return info.param.name; });

// Uses a launch without any name to watch for, so the watch runs its full 75 s and the windows can
// come and go within it.
TEST(LaunchWorker, StallDialogsAreReportedOncePerAppearance) {
    VirtualLaunchWorld world;
    world.processes = {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}};
    // Each window has a title, a time it appears and a time it is gone. The first is up at several
    // 1.5 s rounds but is reported once. The second is reported again under the same label, since
    // no dialog was up in between. At 10500 ms the second has just gone and the third has
    // appeared, so that round reports only the third.
    world.windows = {{"Steam - Cloud Sync Conflict", milliseconds(1500), milliseconds(6000)},
                     {"Steam Cloud sync", milliseconds(9000), milliseconds(10500)},
                     {"Connection Error", milliseconds(10500), milliseconds(12000)}};
    Recorder recorder;
    CrossOverEngine::launch({4242, "Game", {}, {}}, recorder.callbacks(world), world.services());
    std::vector<Stamped> stalls;
    for (const Stamped& phase : recorder.phases) {
        // Only stalls are compared here; the ordinary phases have their own timing cases.
        if (phase.what.starts_with("stalled")) stalls.push_back(phase);
    }
    // What is reported is a label for the kind of dialog and not the window's own title:
    // "Connection Error" becomes "Steam Offline Prompt".
    EXPECT_EQ(stalls, (std::vector<Stamped>{{1500, "stalled Steam Cloud Sync Dialog"},
                                            {9000, "stalled Steam Cloud Sync Dialog"},
                                            {10500, "stalled Steam Offline Prompt"}}));
    // The dialog is brought forward when reported; the 5th round (7.5 s) brings the game forward since no
    // dialog is up then, the 15th (22.5 s) too.
    std::vector<std::pair<long long, std::vector<std::string>>> forward;
    // Reduced to plain milliseconds so that times and search words can be compared as one list.
    for (const auto& [at, tokens] : world.broughtForward) forward.emplace_back(at.count(), tokens);
    // Without expected names the search falls back to these general words after the game's name.
    const std::vector<std::string> game{"Game", "Rockstar", "wine", "CrossOver"};
    // The order of the words counts too. The watch has 50 rounds, yet the game is brought forward
    // in only two of them, and nothing more follows after 22.5 s.
    EXPECT_EQ(forward, (std::vector<std::pair<long long, std::vector<std::string>>>{
                           {1500, {"Steam Cloud Sync Dialog", "Steam", "Rockstar", "wine"}},
                           {7500, game},
                           {9000, {"Steam Cloud Sync Dialog", "Steam", "Rockstar", "wine"}},
                           {10500, {"Steam Offline Prompt", "Steam", "Rockstar", "wine"}},
                           {22500, game}}));
}

TEST(LaunchWorker, WindowForwardRoundsWaitWhileADialogIsUp) {
    VirtualLaunchWorld world;
    world.processes = {{kSteam, milliseconds(0)}, {kHelper, milliseconds(0)}};
    // The dialog stays up past both rounds that would bring the game forward, at 7.5 s and 22.5 s.
    world.windows = {{"Steam Guard - Computer Authorization Required", milliseconds(0), milliseconds(30000)}};
    Recorder recorder;
    CrossOverEngine::launch({4242, "Game", {}, {}}, recorder.callbacks(world), world.services());
    // The single entry is the dialog itself. The skipped rounds are not made up for once it has
    // gone at 30 s, although the watch goes on to 75 s.
    ASSERT_EQ(world.broughtForward.size(), 1u);
    // The dialog is up from the start, but the first look at the windows comes after one 1.5 s
    // sleep.
    EXPECT_EQ(world.broughtForward[0].first, milliseconds(1500));
    // The dialog's label comes first in the search words, ahead of the general ones.
    EXPECT_EQ(world.broughtForward[0].second[0], "Activation / Sign-In Prompt");
}

}  // namespace
}  // namespace tolvane::app
