/*
 * Settles the id from the recorded achievements first and looks for a title afterwards, so a game
 * that is not in the library can still be shown.
 */
#include "app/shots/ShowcaseGame.h"

#include <algorithm>

#include "core/catalogue/GameCatalog.h"
#include "core/catalogue/GameDefinition.h"

namespace tolvane::app::shots {

namespace {

constexpr std::uint32_t kAchievementsGame = 1808500;
constexpr std::uint32_t kFallbackGame = 1174180;

}  // namespace

ShowcaseGame chooseShowcaseGame(const std::vector<SteamGame>& games, const SteamAchievements& achievements,
                                const SteamAppInfo& appInfo) {
    ShowcaseGame chosen;
    // The library has no say here: with achievements for 1808500 and 1174180 as the one library
    // game, 1808500 is chosen and `installed` stays empty.
    chosen.appID = achievements.contains(kAchievementsGame) ? kAchievementsGame : kFallbackGame;
    const auto installed =
        std::find_if(games.begin(), games.end(), [&](const SteamGame& game) { return game.appID == chosen.appID; });
    if (installed != games.end()) {
        // A copy, so the result outlives the caller's list.
        chosen.installed = *installed;
        chosen.title = installed->name;
    } else if (const catalogue::GameDefinition* definition = catalogue::definition(chosen.appID)) {
        chosen.title = QString::fromStdString(definition->title);
    } else if (const auto info = appInfo.find(chosen.appID); info != appInfo.end()) {
        chosen.title = QString::fromStdString(info->second.name);
    } else {
        chosen.title = QStringLiteral("Red Dead Redemption 2");
    }
    return chosen;
}

}  // namespace tolvane::app::shots
