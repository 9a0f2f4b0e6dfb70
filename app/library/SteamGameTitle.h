#pragma once

#include <QString>

#include <cstdint>

namespace tolvane::app {

class SteamAccountData;
class SteamLibrary;

// A Steam game's name as the profile shows it: the library's, then the catalogue's, then Steam's app info, then
// the achievements' own, and "Steam App <id>" when none knows it.
QString steamGameTitle(const SteamLibrary& library, const SteamAccountData& account, std::uint32_t appID);

}  // namespace tolvane::app
