#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/steam/SteamAccount.h"

// What Steam for Windows keeps about its accounts inside one bottle: the account it signs in with, the cloud
// setting of each application, and its offline mode, which follows the application's before Steam starts.
// Every function takes the bottle's Steam folder and reads the files again at each call.
namespace tolvane::app::bottlesteam {

std::filesystem::path loginUsersFile(const std::filesystem::path& steamRoot);

// The account Steam signed in with last, else the first account; absent without a readable loginusers.vdf.
std::optional<tolvane::steam::SteamAccount> signedInSteamAccount(const std::filesystem::path& steamRoot);

// Whether Steam Cloud is on for each application, decided by the most recently changed local configuration
// file of any account that has a setting for it. Applications that no file mentions are absent.
std::map<std::uint32_t, bool> steamCloudStates(const std::filesystem::path& steamRoot,
                                               const std::vector<std::uint32_t>& appIDs);

// The command lines of the computer's processes, or absent when they could not be listed.
using ProcessCommandLines = std::function<std::optional<std::vector<std::string>>()>;

// Rewrites loginusers.vdf so that Steam starts offline exactly when `isOffline`. Steam keeps its own copy of
// the file and writes it back when it exits, so nothing is written while a steam.exe process runs, nor when
// the processes cannot be listed (Steam might be running). True exactly when the file was rewritten.
bool syncSteamOfflineModeIfNeeded(const std::filesystem::path& steamRoot, bool isOffline,
                                  const ProcessCommandLines& processes);

}  // namespace tolvane::app::bottlesteam
