#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/library/SteamAccountData.h"
#include "app/library/SteamGame.h"

namespace tolvane::app::shots {

// The game of the detail sheet's shot: 1808500 when Steam recorded achievements for it, else 1174180; the first
// library game of that id when there is one.
struct ShowcaseGame {
    std::uint32_t appID = 0;
    QString title;
    std::optional<SteamGame> installed;
};

// The title is the installed game's name; else the catalogue's title; else the name in Steam's app info; else
// "Red Dead Redemption 2".
ShowcaseGame chooseShowcaseGame(const std::vector<SteamGame>& games, const SteamAchievements& achievements,
                                const SteamAppInfo& appInfo);

}  // namespace tolvane::app::shots
