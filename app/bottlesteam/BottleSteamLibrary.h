#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/library/SteamGame.h"

namespace tolvane::app::bottlesteam {

// Where Steam libraries may lie for one scan; an empty home or Whisky folder is not looked at, so a bottle alone
// gives the games of its own Steam.
struct SteamLibraryPlaces {
    std::filesystem::path bottle;         // the chosen CrossOver bottle
    std::filesystem::path home;           // the real user's home folder, for ~/Games/SteamLibrary
    std::filesystem::path whiskyBottles;  // the Whisky application's bottles folder
};

// The Steam games of the chosen bottle's libraries (and those its libraryfolders.vdf lists), of the shared
// library in the home folder and of the Whisky bottles' default libraries, one per application id. An installed
// copy wins over any other copy of the same game, else the copy scanned last. Playable games come first, each
// group by name (case ignored, in the user's locale). Reads only; unreadable files are passed over.
std::vector<SteamGame> steamGames(const SteamLibraryPlaces& places);

// The first number a quoted key (any letter case) carries on a line of a manifest; 0 when none does.
std::uint64_t acfUInt64(std::string_view key, std::string_view manifestText);

}  // namespace tolvane::app::bottlesteam
