/*
 * Answers from the process table whether Steam or a game runs in a given bottle, and asks a game's
 * processes to end. The running checks take one listing, match command lines against executable
 * names, and pass a match on to ownedBy, which looks at the user, at whether the process was
 * started here and at its environment. An unreadable table counts as nothing running, except in
 * steamMightRun, which then answers true, and in ourCommandLines, which returns no value. stopGame
 * advances the launch generation before it looks for processes.
 */
#include "app/crossover/GameProcesses.h"

#include <algorithm>

#include "app/crossover/Bottles.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/catalogue/GameCatalog.h"
#include "core/telemetry/ProcessMatcher.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::CrossOverEngine {

namespace {

bool probe(ProcessControl& processes, const BottleIdentity& bottle, std::string_view executableName) {
    const auto listing = processes.list();
    return listing && bottleRuns(*listing, executableName, bottle, processes);
}

// Works on the text of the path alone: symbolic links are not resolved, so one folder reached by
// two different routes compares as two folders.
std::filesystem::path normalised(const std::filesystem::path& path) {
    return path.lexically_normal() / "";  // one trailing separator, so "a/b" and "a/b/" compare equal
}

}  // namespace

bool bottleRuns(const std::vector<platform::ProcessEntry>& listing, std::string_view executableName,
                const BottleIdentity& bottle, ProcessControl& processes) {
    return std::any_of(listing.begin(), listing.end(), [&](const platform::ProcessEntry& process) {
        // The name test comes first, so the environment of a process is read only when its command
        // line already matches.
        return telemetry::processMatches(process.commandLine, executableName) && isOurs(process, bottle, processes);
    });
}

bool isSteamRunning(ProcessControl& processes, const BottleIdentity& bottle) {
    return probe(processes, bottle, kSteamProcess);
}

bool steamMightRun(ProcessControl& processes, const BottleIdentity& bottle) {
    const auto listing = processes.list();
    return !listing || bottleRuns(*listing, kSteamProcess, bottle, processes);
}

bool isSteamWebHelperRunning(ProcessControl& processes, const BottleIdentity& bottle) {
    return probe(processes, bottle, kSteamWebHelperProcess);
}

std::vector<std::string> processNames(std::uint32_t appID, const std::optional<std::string>& detectedExecutable) {
    std::vector<std::string> names = catalogue::knownProcessNames(appID);
    if (!detectedExecutable) return names;
    // With the known name "Game.exe", a detected "game.exe" adds nothing, while a detected
    // "Other.exe" goes to the end of the list.
    const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return text::equalsIgnoringAsciiCase(name, *detectedExecutable);
    });
    if (!known) names.push_back(*detectedExecutable);
    return names;
}

std::vector<std::string> processNames(const SteamGame& game) {
    return processNames(game.appID, GameProcessIdentity::of(game).detectedExecutable);
}

GameProcessIdentity GameProcessIdentity::of(const SteamGame& game) {
    if (!game.detectedExecutable) return {game.appID, std::nullopt};
    return {game.appID, game.detectedExecutable->toStdString()};
}

bool isGameRunning(const SteamGame& game, ProcessControl& processes, const BottleIdentity& bottle) {
    return isGameRunning(processNames(game), processes, bottle);
}

bool isGameRunning(const std::vector<std::string>& names, ProcessControl& processes, const BottleIdentity& bottle) {
    // all_of is also true for an empty list, so both no names and only empty names end here before
    // a listing is taken.
    if (std::all_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); })) return false;
    const auto listing = processes.list();
    if (!listing) return false;
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return !name.empty() && bottleRuns(*listing, name, bottle, processes);
    });
}

// As a default argument this is evaluated anew at each call, so a switch of bottle takes effect
// with the next question.
BottleIdentity BottleIdentity::chosen() { return {discoverBottleName(), steamGamesPrefix(), realUserHome()}; }

namespace {

enum class Reach {
    theBottle,        // only the processes of the bottle named
    everyWineBottle,  // and those of every bottle of the Wine bottles folder
};

bool ownedBy(const platform::ProcessEntry& process, const BottleIdentity& bottle, ProcessControl& processes,
             Reach reach) {
    // The user is checked before anything else: a process of another user is refused without
    // reading its environment.
    if (process.uid != processes.ownUserID()) return false;
    // A process started here counts whatever its environment says, even when it runs in a
    // different prefix.
    if (processes.startedHere(process.pid)) return true;
    const auto variables = processes.environment(process.pid, {"CX_BOTTLE", "WINEPREFIX", "HOME"});
    const auto value = [&variables](const char* name) -> std::string {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
    // A WINEPREFIX that is set decides alone; CX_BOTTLE is not consulted even if it names the
    // right bottle. For the wider reach, "/x/Bottles/A" becomes "/x/Bottles/A/"; the first
    // parent_path only drops the trailing separator and the second gives "/x/Bottles". A prefix
    // one level deeper, such as "/x/Bottles/A/B", gives "/x/Bottles/A" and is refused.
    if (const std::string prefix = value("WINEPREFIX"); !prefix.empty()) {
        if (normalised(prefix) == normalised(bottle.prefix)) return true;
        // The bottles tool runs each Windows program in a prefix of its own bottles folder.
        return reach == Reach::everyWineBottle &&
               normalised(normalised(prefix).parent_path().parent_path()) == normalised(whisky::wineBottlesFolder());
    }
    // CrossOver finds a bottle named by CX_BOTTLE in the bottles folder of the process's HOME.
    const std::string home = value("HOME");
    // Without a HOME the bottles folder cannot be told, so a matching bottle name alone is not
    // enough.
    return value("CX_BOTTLE") == bottle.name && !home.empty() && normalised(home) == normalised(bottle.home);
}

}  // namespace

bool isOurs(const platform::ProcessEntry& process, const BottleIdentity& bottle, ProcessControl& processes) {
    return ownedBy(process, bottle, processes, Reach::theBottle);
}

bool isOurProcess(std::int32_t pid, const BottleIdentity& bottle, ProcessControl& processes) {
    const auto listing = processes.list();
    if (!listing) return false;
    const auto process = std::find_if(listing->begin(), listing->end(),
                                      [pid](const platform::ProcessEntry& entry) { return entry.pid == pid; });
    return process != listing->end() && ownedBy(*process, bottle, processes, Reach::everyWineBottle);
}

std::optional<std::vector<std::string>> ourCommandLines(const BottleIdentity& bottle, ProcessControl& processes) {
    const auto listing = processes.list();
    if (!listing) return std::nullopt;
    std::vector<std::string> lines;
    for (const platform::ProcessEntry& process : *listing) {
        if (isOurs(process, bottle, processes)) lines.push_back(process.commandLine);
    }
    return lines;
}

bool stopGame(const std::optional<GameProcessIdentity>& game, const std::vector<std::string>& extraTargets,
              ProcessControl& processes, const BottleIdentity& bottle, LaunchGeneration& generation) {
    // Comes before the early returns, so a launch under way is superseded even when there is
    // nothing to stop or the table cannot be read.
    generation.advance(LaunchGeneration::Cause::stop);
    std::vector<std::string> targets;
    if (game) targets = processNames(game->appID, game->detectedExecutable);
    targets.insert(targets.end(), extraTargets.begin(), extraTargets.end());
    // Drops empty and repeated targets but keeps their order. The comparison respects case, so
    // "Game.exe" and "game.exe" both stay; a process matching both still gets one request, because
    // the loop below visits it once.
    std::vector<std::string> unique;
    for (std::string& target : targets) {
        if (!target.empty() && std::find(unique.begin(), unique.end(), target) == unique.end()) {
            unique.push_back(std::move(target));
        }
    }
    if (unique.empty()) return false;
    const auto listing = processes.list();
    if (!listing) return false;
    const std::int32_t self = processes.ownProcessID();
    bool stopped = false;
    for (const platform::ProcessEntry& process : *listing) {
        // On POSIX systems a process id of 0 or below addresses process groups, so such entries
        // must never reach terminate.
        if (process.pid <= 0 || process.pid == self) continue;
        const bool runsTarget = std::any_of(unique.begin(), unique.end(), [&](const std::string& target) {
            return telemetry::processMatches(process.commandLine, target);
        });
        // The order matters: terminate is reached only after both the name and the ownership
        // match. The loop goes on after a success, since a game may run as several processes.
        if (runsTarget && isOurs(process, bottle, processes) && processes.terminate(process.pid)) stopped = true;
    }
    return stopped;
}

}  // namespace tolvane::app::CrossOverEngine
