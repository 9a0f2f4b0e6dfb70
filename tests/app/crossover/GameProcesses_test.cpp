/*
 * Checks how processes are matched to a bottle and what a stop does to the matches. A scripted
 * process table stands in for the system, so each case sets owners, environments and failing
 * signals, then compares what the running and Steam questions answer with what the stop signalled.
 * The stop also advances a launch generation, which is checked even when no process is found.
 * Another group of cases pins the list of executable names the matching works from. The last test
 * repeats the ownership rule against real processes and sends real signals.
 */
#include "app/crossover/GameProcesses.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/platform/process/ChildProcesses.h"
#include "app/platform/process/ProcessTable.h"
#include "tests/support/TempDir.h"

#include "app/settings/Defaults.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using CrossOverEngine::BottleIdentity;
using CrossOverEngine::GameProcessIdentity;
using CrossOverEngine::LaunchGeneration;

// A process table with owners, environments and our own children, recording the signals sent.
class FakeProcesses final : public CrossOverEngine::ProcessControl {
public:
    // Filled by position in the tables below: pid, uid, command line, environment, then the
    // optional startedHere. Inserting or reordering fields would shift the values in those rows.
    struct Process {
        std::int32_t pid;
        std::uint32_t uid;
        std::string commandLine;
        std::map<std::string, std::string> environment;
        bool startedHere = false;
    };
    std::vector<Process> table;
    // False makes list() return nullopt, a table that could not be read, which callers may treat
    // differently from an empty one.
    bool listable = true;
    // Lets a test prove that one listing served several names, or that none was taken.
    int listings = 0;
    std::set<std::int32_t> signalled;
    std::set<std::int32_t> refuses;  // the signal fails for these (gone, not permitted)

    // The count goes up before the listable check, so a failed listing is counted too.
    std::optional<std::vector<platform::ProcessEntry>> list() override {
        ++listings;
        if (!listable) return std::nullopt;
        std::vector<platform::ProcessEntry> entries;
        for (const Process& p : table) entries.push_back({p.pid, p.uid, p.commandLine});
        return entries;
    }
    // A variable the process does not have is absent from the result, not present with an empty
    // value. An unknown pid gives an empty map.
    std::map<std::string, std::string> environment(std::int32_t pid, const std::vector<std::string>& names) override {
        std::map<std::string, std::string> values;
        for (const Process& p : table) {
            if (p.pid != pid) continue;
            for (const std::string& name : names) {
                if (const auto found = p.environment.find(name); found != p.environment.end()) values.insert(*found);
            }
        }
        return values;
    }
    bool startedHere(std::int32_t pid) override {
        for (const Process& p : table) {
            if (p.pid == pid) return p.startedHere;
        }
        return false;
    }
    // A refused pid is left out of signalled, so that set holds just the processes whose signal
    // was accepted.
    bool terminate(std::int32_t pid) override {
        if (refuses.contains(pid)) return false;
        signalled.insert(pid);
        return true;
    }
    // One row of the ownership cases uses this pid, to show that a stop spares the application
    // even when its own command line and environment match.
    std::int32_t ownProcessID() override { return 10; }
    std::uint32_t ownUserID() override { return 1000; }
};

// Name, prefix and home. The prefix lies outside the Wine bottles folder that a later test sets,
// which that test relies on.
const BottleIdentity kBottle{"Games", "/home/gamer/.cxoffice/Games", "/home/gamer"};
// Has no WINEPREFIX, so a process with this environment can only be tied to the bottle by name and
// home together.
const std::map<std::string, std::string> kInBottle{{"CX_BOTTLE", "Games"}, {"HOME", "/home/gamer"}};

// The two flags differ where a process belongs to the bottle but is not the game, or is this
// application itself: it is ours, yet must not be signalled.
struct OwnershipCase {
    std::string name;
    FakeProcesses::Process process;
    bool signalled;
    bool ours;  // whatever it runs
};

// GoogleTest finds this overload by argument type and prints the case name in failures in place of
// a dump of the struct's bytes.
void PrintTo(const OwnershipCase& c, std::ostream* os) { *os << c.name; }

// One rule decides for every caller: the stop signals exactly the processes whose running the probes count.
class Ownership : public ::testing::TestWithParam<OwnershipCase> {};

// Without an identity, the match can only come from the name list. The return value and the
// recorded signal are checked separately, so a stop cannot claim success without having signalled
// the process.
TEST_P(Ownership, OnlyOurProcessesAreSignalled) {
    FakeProcesses processes;
    processes.table = {GetParam().process};
    LaunchGeneration generation;
    const bool stopped = CrossOverEngine::stopGame(std::nullopt, {"Game.exe"}, processes, kBottle, generation);
    EXPECT_EQ(stopped, GetParam().signalled);
    EXPECT_EQ(processes.signalled.contains(GetParam().process.pid), GetParam().signalled);
}

// Runs the same rows through the questions. For pid 10 signalled is false but runs becomes true,
// as the application itself is left out by the stop alone. The command line is then swapped for
// Steam's, so what the row originally ran no longer matters and the answer depends on ownership:
// the Launcher.exe row is not the game, yet counts as our Steam after the swap.
TEST_P(Ownership, OnlyOurProcessesCountAsRunning) {
    FakeProcesses processes;
    FakeProcesses::Process game = GetParam().process;
    processes.table = {game};
    // Only the stop leaves this application itself out.
    const bool runs = GetParam().signalled || game.pid == processes.ownProcessID();
    EXPECT_EQ(CrossOverEngine::isGameRunning({"Game.exe"}, processes, kBottle), runs);
    // Steam is asked about the same way.
    game.commandLine = "C:\\Program Files (x86)\\Steam\\steam.exe -silent";
    // The table holds a copy of game, so the changed command line has to be put in again.
    processes.table = {game};
    EXPECT_EQ(CrossOverEngine::isSteamRunning(processes, kBottle), GetParam().ours);
    EXPECT_EQ(CrossOverEngine::steamMightRun(processes, kBottle), GetParam().ours);
}

// Each row varies one fact. A home spelt "/home//gamer/" still equals "/home/gamer", while a
// missing home or a prefix of another home rules the process out even though the bottle name fits.
// A process started here needs no environment at all. In "grep Game.exe" the name is merely an
// argument, so the process is ours but not the game. The case names become part of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ownership,
    ::testing::Values(
        OwnershipCase{"BottleByNameAndHome", {20, 1000, "C:\\Games\\Game.exe", kInBottle}, true, true},
        OwnershipCase{"BottleByNameWithAHomeSpeltOtherwise",
                      {29, 1000, "C:\\Games\\Game.exe", {{"CX_BOTTLE", "Games"}, {"HOME", "/home//gamer/"}}},
                      true,
                      true},
        OwnershipCase{"SameBottleNameInAnotherHome",
                      {34, 1000, "C:\\Games\\Game.exe", {{"CX_BOTTLE", "Games"}, {"HOME", "/home/guest"}}},
                      false,
                      false},
        OwnershipCase{
            "SameBottleNameWithoutAHome", {35, 1000, "C:\\Games\\Game.exe", {{"CX_BOTTLE", "Games"}}}, false, false},
        OwnershipCase{
            "SameBottleNameAndHomeInAnotherPrefix",
            {36,
             1000,
             "C:\\Games\\Game.exe",
             {{"CX_BOTTLE", "Games"}, {"HOME", "/home/gamer"}, {"WINEPREFIX", "/home/guest/.cxoffice/Games"}}},
            false,
            false},
        OwnershipCase{"BottleByPrefix",
                      {21, 1000, "Z:\\x\\Game.exe -w", {{"WINEPREFIX", "/home/gamer/.cxoffice/Games/"}}},
                      true,
                      true},
        OwnershipCase{"StartedHere", {22, 1000, "/games/Game.exe", {}, true}, true, true},
        OwnershipCase{"OtherBottle", {23, 1000, "C:\\Games\\Game.exe", {{"CX_BOTTLE", "Office"}}}, false, false},
        OwnershipCase{
            "OtherPrefix", {24, 1000, "C:\\Games\\Game.exe", {{"WINEPREFIX", "/home/gamer/.wine"}}}, false, false},
        OwnershipCase{"SameNameOutsideAnyBottle", {25, 1000, "/opt/tools/Game.exe", {}}, false, false},
        OwnershipCase{"AnotherUsersBottleProcess", {26, 1001, "C:\\Games\\Game.exe", kInBottle}, false, false},
        OwnershipCase{"OurselvesEvenWhenMatching", {10, 1000, "tolvane-studio Game.exe", kInBottle}, false, true},
        OwnershipCase{"SearchForTheGame", {27, 1000, "grep Game.exe", kInBottle}, false, true},
        OwnershipCase{"OtherProgram", {28, 1000, "C:\\Games\\Launcher.exe", kInBottle}, false, true}),
    [](const auto& info) { return info.param.name; });

// The bottles tool runs each program in a prefix directly under the Wine bottles folder. A stop and a question whether
// a game runs look only at the bottle asked about; the processes of every bottle there are ours when a window's owner
// is asked after.
TEST(StopGame, OnlyTheBottleAskedAboutOfTheWineBottlesIsStoppedAndEveryOneIsOurs) {
    // This setting outlives the test unless removed at the end. The checks here are EXPECT, not
    // ASSERT, so that a failing one does not return before the removal.
    Defaults::write(prefs::kWineBottlesFolder, "/home/gamer/.local/share/Tolvane/Bottles");
    const BottleIdentity steam{"Steam", "/home/gamer/.local/share/Tolvane/Bottles/Steam", "/home/gamer"};
    struct Case {
        const char* name;
        std::string prefix;
        bool inSteam;      // stopped and running for the Steam bottle
        bool inAnyOfOurs;  // a program of one of our bottles
    };
    // A prefix belongs to a bottle of ours only when it sits exactly one level below the folder:
    // ".../Bottles/Alpha" does, ".../Bottles" itself and ".../Bottles/Steam/drive_c" do not. A
    // trailing separator makes no difference.
    const std::vector<Case> cases = {
        {"the bottle", "/home/gamer/.local/share/Tolvane/Bottles/Steam", true, true},
        {"the bottle with a trailing separator", "/home/gamer/.local/share/Tolvane/Bottles/Steam/", true, true},
        {"another bottle", "/home/gamer/.local/share/Tolvane/Bottles/Alpha", false, true},
        {"another bottle with a space", "/home/gamer/.local/share/Tolvane/Bottles/My Games/", false, true},
        {"the bottles folder itself", "/home/gamer/.local/share/Tolvane/Bottles", false, false},
        {"a folder inside a bottle", "/home/gamer/.local/share/Tolvane/Bottles/Steam/drive_c", false, false},
        {"a prefix elsewhere", "/home/gamer/.wine", false, false},
    };
    // A new table for each row keeps signals of earlier rows out of the check. For the Alpha row
    // the Steam bottle's game is not running and the stop returns false, yet the process still
    // counts as one of ours.
    for (const Case& c : cases) {
        FakeProcesses processes;
        processes.table = {{30, 1000, "C:\\Games\\Game.exe", {{"WINEPREFIX", c.prefix}}}};
        LaunchGeneration generation;
        EXPECT_EQ(CrossOverEngine::isGameRunning({"Game.exe"}, processes, steam), c.inSteam) << c.name;
        EXPECT_EQ(CrossOverEngine::isOurProcess(30, steam, processes), c.inAnyOfOurs) << c.name;
        // Asked with a bottle from outside the folder, the answer stays the same: this question
        // covers the whole folder, not just the bottle passed in.
        EXPECT_EQ(CrossOverEngine::isOurProcess(30, kBottle, processes), c.inAnyOfOurs) << c.name;
        EXPECT_EQ(CrossOverEngine::stopGame(std::nullopt, {"Game.exe"}, processes, steam, generation), c.inSteam)
            << c.name;
        EXPECT_EQ(processes.signalled.contains(30), c.inSteam) << c.name;
    }
    // A game of the Steam bottle and its namesake in another bottle: the stop ends the game alone.
    FakeProcesses processes;
    processes.table = {
        {31, 1000, "C:\\Games\\Game.exe", {{"WINEPREFIX", steam.prefix.string()}}},
        {32, 1000, "C:\\Games\\Game.exe", {{"WINEPREFIX", "/home/gamer/.local/share/Tolvane/Bottles/Alpha"}}}};
    LaunchGeneration generation;
    // The name list is empty, so the executable to look for has to come from the identity.
    EXPECT_TRUE(CrossOverEngine::stopGame(GameProcessIdentity{0, "Game.exe"}, {}, processes, steam, generation));
    EXPECT_EQ(processes.signalled, std::set<std::int32_t>{31});
    Defaults::remove(prefs::kWineBottlesFolder);
}

TEST(StopGame, SignalsEveryMatchingProcessOnceAndCountsOnlyAcceptedSignals) {
    FakeProcesses processes;
    processes.table = {{30, 1000, "C:\\RDR2\\RDR2.exe", kInBottle},
                       {31, 1000, "C:\\RDR2\\PlayRDR2.exe", kInBottle},
                       {32, 1000, "C:\\RDR2\\Extra.exe", kInBottle},
                       {33, 1000, "C:\\RDR2\\RDR2.exe", kInBottle}};
    processes.refuses = {33};
    LaunchGeneration generation;
    EXPECT_TRUE(CrossOverEngine::stopGame(GameProcessIdentity{1174180, "rdr2.EXE"}, {"RDR2.exe", ""}, processes,
                                          kBottle, generation));
    EXPECT_EQ(processes.signalled, (std::set<std::int32_t>{30, 31}));
    EXPECT_EQ(processes.listings, 1);

    // The same three processes match again, but with each signal refused the stop reports false.
    processes.refuses = {30, 31, 33};
    processes.signalled.clear();
    EXPECT_FALSE(
        CrossOverEngine::stopGame(GameProcessIdentity{1174180, std::nullopt}, {}, processes, kBottle, generation));
}

// An unknown game without a detected executable yields no names, so the table is not even listed.
// The generation must advance all the same, from 0 to 1 here, so that a launch under way can tell
// it was superseded.
TEST(StopGame, AlwaysSupersedesEvenWithNothingToStop) {
    FakeProcesses processes;
    LaunchGeneration generation;
    EXPECT_FALSE(
        CrossOverEngine::stopGame(GameProcessIdentity{4242, std::nullopt}, {}, processes, kBottle, generation));
    EXPECT_EQ(processes.listings, 0);
    EXPECT_EQ(generation.current(), 1u);
    EXPECT_EQ(generation.lastCause(), LaunchGeneration::Cause::stop);

    // A table that cannot be read makes the stop fail, but the generation still moves on to 2.
    processes.listable = false;
    EXPECT_FALSE(CrossOverEngine::stopGame(std::nullopt, {"Game.exe"}, processes, kBottle, generation));
    EXPECT_EQ(generation.current(), 2u);
}

struct NamesCase {
    std::string name;
    std::uint32_t appID;
    std::optional<std::string> detected;
    std::vector<std::string> expected;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

class ProcessNames : public ::testing::TestWithParam<NamesCase> {};

// Compares whole vectors, so the order of the names counts as well as their presence.
TEST_P(ProcessNames, CatalogueNamesThenTheDetectedExecutable) {
    EXPECT_EQ(CrossOverEngine::processNames(GetParam().appID, GetParam().detected), GetParam().expected);
}

// For 1174180 the detected "rdr2.EXE" equals "RDR2.exe" apart from case, so the list stays at two
// names; "RDR2_launcher.exe" is new and goes third. An unknown game has just its detected
// executable, or an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessNames,
    ::testing::Values(
        NamesCase{"CatalogueOnly", 1174180, std::nullopt, {"RDR2.exe", "PlayRDR2.exe"}},
        NamesCase{"SameExceptCaseNotAdded", 1174180, "rdr2.EXE", {"RDR2.exe", "PlayRDR2.exe"}},
        NamesCase{"OtherAddedLast", 1174180, "RDR2_launcher.exe", {"RDR2.exe", "PlayRDR2.exe", "RDR2_launcher.exe"}},
        NamesCase{"UnknownGameDetected", 4242, "Game.exe", {"Game.exe"}},
        NamesCase{"UnknownGameNothing", 4242, std::nullopt, {}}),
    [](const auto& info) { return info.param.name; });

// The first name has no process and the second does, yet listings is 1: the table is read once,
// not once per name.
TEST(GameRunning, OneListingForAllNamesAndNoneWithoutNames) {
    FakeProcesses processes;
    processes.table = {{40, 1000, "C:\\Steam\\steam.exe -silent", kInBottle},
                       {41, 1000, "Z:\\g\\PlayRDR2.exe", kInBottle}};
    EXPECT_TRUE(CrossOverEngine::isGameRunning({"RDR2.exe", "PlayRDR2.exe"}, processes, kBottle));
    EXPECT_EQ(processes.listings, 1);
    // Blank names leave nothing to look for, so the count stays at 1 and the answer is false even
    // though processes are there.
    EXPECT_FALSE(CrossOverEngine::isGameRunning({"", ""}, processes, kBottle));
    EXPECT_EQ(processes.listings, 1);
    EXPECT_TRUE(CrossOverEngine::isSteamRunning(processes, kBottle));
    EXPECT_FALSE(CrossOverEngine::isSteamWebHelperRunning(processes, kBottle));
    EXPECT_TRUE(CrossOverEngine::steamMightRun(processes, kBottle));
    processes.listable = false;
    EXPECT_FALSE(CrossOverEngine::isSteamRunning(processes, kBottle));
    // Before a write, a table that cannot be read may hide our Steam.
    EXPECT_TRUE(CrossOverEngine::steamMightRun(processes, kBottle));
}

// Pid 50 has the right bottle but another user, pid 51 the right user but another prefix. Only
// adding pid 52, started here and without any environment, turns the answer to true.
TEST(GameRunning, AStrangersSameNamedProcessNeverKeepsTheGameRunning) {
    FakeProcesses processes;
    processes.table = {{50, 1001, "C:\\Games\\Game.exe", kInBottle},
                       {51, 1000, "C:\\Games\\Game.exe", {{"WINEPREFIX", "/home/gamer/.wine"}}}};
    EXPECT_FALSE(CrossOverEngine::isGameRunning({"Game.exe"}, processes, kBottle));
    processes.table.push_back({52, 1000, "C:\\Games\\Game.exe", {}, true});
    EXPECT_TRUE(CrossOverEngine::isGameRunning({"Game.exe"}, processes, kBottle));
}

// A real process of this user that we did not start, named like the game and carrying the bottle's name in
// CX_BOTTLE, but with another home's HOME and prefix: the bottle of the same name in another home. It never
// counts as running and survives the stop; the same process with our HOME and no prefix is ours.
TEST(GameRunning, ASameNamedBottleOfAnotherHomeIsNotOursOnTheRealProcessTable) {
    const tolvane::testing::TempDir folder;
    const auto startDetached = [&](const std::map<std::string, std::string>& environment) -> std::int32_t {
        // The shell starts the game in the background and ends: the game is no child of ours.
        const fs::path pidFile = folder.path() / "pid";
        // "exec -a" puts the game's path in argv[0] while sleep is what runs. Because exec
        // replaces the background subshell, the pid written from $! is the pid of the game. The
        // sleep of 60 seconds limits how long a leftover process can live.
        const platform::SpawnResult shell = platform::ChildProcesses::shared().spawn(
            {"/bin/bash",
             {"-c", "(exec -a 'C:\\Games\\Game.exe' sleep 60) & echo $! > '" + pidFile.string() + "'"},
             environment,
             -1});
        // The shell writes the pid file before it ends, so waiting for its exit makes the file
        // complete when it is read. A failure gives 0, which the ASSERT_GT after each call
        // catches.
        if (!shell.started() || !platform::ChildProcesses::shared().waitForExit(shell.pid, std::chrono::seconds(10)))
            return 0;
        return std::stoi(tolvane::testing::readFile(pidFile));
    };
    const BottleIdentity ours{"Games", folder.path() / "home/.cxoffice/Games", folder.path() / "home"};
    LaunchGeneration generation;
    // Until the background shell has become the game: while it execs, its environment briefly reads as empty.
    const auto waitUntilTheGame = [](std::int32_t pid) {
        // Tries up to 250 times, 20 ms apart, so for about 5 seconds. Running out of tries is not
        // reported here; the expectations that follow would then fail or judge a process that is
        // not yet the game.
        const fs::path commandLine = "/proc/" + std::to_string(pid) + "/cmdline";
        for (int i = 0; i < 250; ++i) {
            if (tolvane::testing::readFile(commandLine).rfind("C:\\Games\\Game.exe", 0) == 0 &&
                !platform::processEnvironment(pid, {"CX_BOTTLE"}).empty())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };

    // Shares the bottle name with ours but has a different HOME and WINEPREFIX, so a match by name
    // alone would wrongly claim it.
    const std::int32_t stranger = startDetached({{"CX_BOTTLE", "Games"},
                                                 {"HOME", (folder.path() / "guest").string()},
                                                 {"WINEPREFIX", (folder.path() / "guest/.cxoffice/Games").string()}});
    ASSERT_GT(stranger, 0);
    waitUntilTheGame(stranger);
    EXPECT_FALSE(CrossOverEngine::isGameRunning({"Game.exe"}, CrossOverEngine::systemProcesses(), ours));
    EXPECT_FALSE(CrossOverEngine::isOurProcess(stranger, ours));
    EXPECT_FALSE(
        CrossOverEngine::stopGame(std::nullopt, {"Game.exe"}, CrossOverEngine::systemProcesses(), ours, generation));
    // Signal 0 delivers nothing and only checks that the process exists and may be signalled.
    EXPECT_EQ(::kill(stranger, 0), 0) << "the stranger's game still runs";

    // Started while the stranger still runs, so the next stop sees two processes with the same
    // command line and bottle name and must pick by HOME.
    const std::int32_t mine = startDetached({{"CX_BOTTLE", "Games"}, {"HOME", (folder.path() / "home").string()}});
    ASSERT_GT(mine, 0);
    waitUntilTheGame(mine);
    EXPECT_TRUE(CrossOverEngine::isGameRunning({"Game.exe"}, CrossOverEngine::systemProcesses(), ours));
    EXPECT_TRUE(CrossOverEngine::isOurProcess(mine, ours));
    EXPECT_TRUE(
        CrossOverEngine::stopGame(std::nullopt, {"Game.exe"}, CrossOverEngine::systemProcesses(), ours, generation));
    EXPECT_EQ(::kill(stranger, 0), 0) << "only ours was signalled";
    ::kill(stranger, SIGKILL);
}

}  // namespace
}  // namespace tolvane::app
