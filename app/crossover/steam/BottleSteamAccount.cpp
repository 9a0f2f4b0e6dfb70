/*
 * Reads a bottle's Steam account and cloud settings from files below its Steam folder, and
 * rewrites the offline mode there. The readers treat a missing or unreadable file as no answer.
 * The one writer is handed a process check, so that it can hold back while Steam may still own the
 * file.
 */
#include "app/crossover/steam/BottleSteamAccount.h"

#include <exception>

#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/GameProcesses.h"
#include "app/files/StateFiles.h"
#include "core/patchers/FileSystem.h"
#include "core/steam/LocalConfig.h"
#include "core/steam/LoginUsersFile.h"
#include "core/telemetry/ProcessMatcher.h"

namespace tolvane::app::bottlesteam {

namespace fs = std::filesystem;

fs::path loginUsersFile(const fs::path& steamRoot) { return steamRoot / "config" / "loginusers.vdf"; }

std::optional<tolvane::steam::SteamAccount> signedInSteamAccount(const fs::path& steamRoot) {
    const std::optional<std::string> text = readUtf8(loginUsersFile(steamRoot));
    if (!text) return std::nullopt;
    return tolvane::steam::activeAccount(*text);
}

// Walks the accounts' configuration files from newest to oldest and keeps the first setting found
// for each application.
std::map<std::uint32_t, bool> steamCloudStates(const fs::path& steamRoot, const std::vector<std::uint32_t>& appIDs) {
    std::map<std::uint32_t, bool> states;
    // With nothing asked for, the disk is not touched.
    if (appIDs.empty()) return states;
    const auto accounts = listFolder(steamRoot / "userdata", HiddenEntries::Skip);
    if (!accounts) return states;
    std::vector<fs::path> configs;
    for (const fs::path& account : *accounts) {
        if (existsAt(localConfigOf(account))) configs.push_back(localConfigOf(account));
    }
    // The order matters because later files cannot replace a state already set.
    sortNewestFirst(configs);
    for (const fs::path& config : configs) {
        const std::optional<std::string> text = readUtf8(config);
        if (!text) continue;
        // Read once per file, not once per application: a library of thousands of games would read it thousands
        // of times.
        const std::map<std::uint32_t, bool> settings = tolvane::steam::cloudSyncSettings(*text);
        for (const std::uint32_t appID : appIDs) {
            // If the newest file has app 10 off and an older one has apps 10 and 20 on, the result
            // is 10 off and 20 on.
            if (states.contains(appID)) continue;
            if (const auto found = settings.find(appID); found != settings.end()) states.emplace(appID, found->second);
        }
    }
    return states;
}

bool syncSteamOfflineModeIfNeeded(const fs::path& steamRoot, bool isOffline, const ProcessCommandLines& processes) {
    // Passed on as a function, so the processes are listed when the writer asks and not
    // beforehand.
    const auto steamMightRun = [&] {
        const std::optional<std::vector<std::string>> lines = processes();
        // An unknown process list counts as a running Steam: skipping a write is harmless, while a
        // write under a running Steam would be lost when it exits.
        if (!lines) return true;
        for (const std::string& line : *lines) {
            if (telemetry::processMatches(line, CrossOverEngine::kSteamProcess)) return true;
        }
        return false;
    };
    const fs::path file = loginUsersFile(steamRoot);
    // Without the file there is nothing to change, and none is created.
    if (!existsAt(file)) return false;
    try {
        const tolvane::steam::OfflineModeWrite outcome =
            tolvane::steam::writeOfflineMode(patchers::localFileSystem(), file, isOffline, steamMightRun);
        // A file that could not be parsed is reported; the other outcomes short of a write only
        // return false.
        if (outcome == tolvane::steam::OfflineModeWrite::NotUnderstood) {
            statefiles::tellSetAside(
                {file, "could not be read whole (it looks damaged) and Steam's offline mode was not set", {}, true});
        }
        return outcome == tolvane::steam::OfflineModeWrite::Written;
    } catch (const std::exception&) {
        // A failed write counts as not rewritten, so callers need no handler for standard
        // exceptions.
        return false;
    }
}

}  // namespace tolvane::app::bottlesteam
