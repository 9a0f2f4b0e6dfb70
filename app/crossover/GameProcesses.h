#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/crossover/LaunchGeneration.h"
#include "app/crossover/ProcessControl.h"
#include "app/library/SteamGame.h"

// Watching Steam and games inside the bottle through the process table, and stopping a game. Every decision
// whether a process runs a given Windows executable is taken by the core's process matcher.
namespace tolvane::app::CrossOverEngine {

inline constexpr std::string_view kSteamProcess = "steam.exe";
inline constexpr std::string_view kSteamWebHelperProcess = "steamwebhelper.exe";

// The processes that count as ours: those of the user that this application started, or that run in the
// bottle's folder, by the environment they started with: WINEPREFIX naming that folder, or, without a WINEPREFIX,
// CX_BOTTLE naming the bottle with the HOME our Wine processes get (whose bottles folder it is). A bottle of the same
// name in another home is another bottle, and so is every other bottle of the Wine bottles folder. Every question
// whether Steam or a game runs, and every stop, looks only at these: a same-named process of another user, home,
// prefix or bottle never keeps a game "running" and is never signalled.
struct BottleIdentity {
    std::string name;
    std::filesystem::path prefix;
    std::filesystem::path home;  // the HOME of the Wine processes started in the bottle

    static BottleIdentity chosen();  // the bottle the Steam games run in now
};
bool isOurs(const platform::ProcessEntry& process, const BottleIdentity& bottle, ProcessControl& processes);
// Whether the process with this id is one of ours in the bottle or in any bottle of the Wine bottles folder (a prefix
// directly under it), where the bottles tool runs each program: the game whose window is shown may be a program of
// any bottle. From one listing; false when the process is gone or the table cannot be read.
bool isOurProcess(std::int32_t pid, const BottleIdentity& bottle = BottleIdentity::chosen(),
                  ProcessControl& processes = systemProcesses());

// The command lines of our processes in one listing; absent when the table cannot be read.
std::optional<std::vector<std::string>> ourCommandLines(const BottleIdentity& bottle = BottleIdentity::chosen(),
                                                        ProcessControl& processes = systemProcesses());

// Whether one of our processes in the listing runs the executable.
bool bottleRuns(const std::vector<platform::ProcessEntry>& listing, std::string_view executableName,
                const BottleIdentity& bottle, ProcessControl& processes);

// One listing each: whether our Steam (or its web helper) runs.
bool isSteamRunning(ProcessControl& processes = systemProcesses(),
                    const BottleIdentity& bottle = BottleIdentity::chosen());
bool isSteamWebHelperRunning(ProcessControl& processes = systemProcesses(),
                             const BottleIdentity& bottle = BottleIdentity::chosen());
// Before writing a file our Steam rewrites when it exits: a table that cannot be read may hide it, so only a
// listing without our Steam answers false.
bool steamMightRun(ProcessControl& processes = systemProcesses(),
                   const BottleIdentity& bottle = BottleIdentity::chosen());

// The executables to watch for a Steam game: the catalogue's names for the id, then the detected executable
// when it is not already among them (compared without regard to case).
std::vector<std::string> processNames(std::uint32_t appID, const std::optional<std::string>& detectedExecutable);
std::vector<std::string> processNames(const SteamGame& game);

// One listing, true when one of our processes runs one of the (non-empty) names. No names: false without
// listing.
bool isGameRunning(const std::vector<std::string>& names, ProcessControl& processes = systemProcesses(),
                   const BottleIdentity& bottle = BottleIdentity::chosen());
bool isGameRunning(const SteamGame& game, ProcessControl& processes = systemProcesses(),
                   const BottleIdentity& bottle = BottleIdentity::chosen());

// A Steam game as the stop knows it.
struct GameProcessIdentity {
    std::uint32_t appID = 0;
    std::optional<std::string> detectedExecutable;

    static GameProcessIdentity of(const SteamGame& game);
};

// Supersedes any launch still under way, then sends the termination request to each of our processes that
// runs the game's executables or one of the extra targets (never to this application itself). True when at
// least one process accepted the request.
bool stopGame(const std::optional<GameProcessIdentity>& game, const std::vector<std::string>& extraTargets,
              ProcessControl& processes = systemProcesses(), const BottleIdentity& bottle = BottleIdentity::chosen(),
              LaunchGeneration& generation = launchGeneration());

}  // namespace tolvane::app::CrossOverEngine
