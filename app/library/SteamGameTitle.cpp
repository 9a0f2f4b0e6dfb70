/*
 * Finds a display name for an app id by asking four sources in turn and stopping at the first that
 * answers, with a text made from the id as the last resort. It returns a text of its own, so
 * nothing found in the library or the account data has to outlive the call.
 */
#include "app/library/SteamGameTitle.h"

#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {

QString steamGameTitle(const SteamLibrary& library, const SteamAccountData& account, std::uint32_t appID) {
    if (const SteamGame* game = library.find(appID)) return game->name;
    if (const catalogue::GameDefinition* definition = catalogue::definition(appID)) {
        return QString::fromStdString(definition->title);
    }
    const SteamAppInfo& info = account.steamAppInfo();
    // An app info entry with an empty name counts as no answer, so the search goes on to the
    // achievements.
    if (const auto found = info.find(appID); found != info.end() && !found->second.name.empty()) {
        return QString::fromStdString(found->second.name);
    }
    const SteamAchievements& progress = account.steamAchievements();
    if (const auto found = progress.find(appID); found != progress.end() && found->second.gameName) {
        return QString::fromStdString(*found->second.gameName);
    }
    return QStringLiteral("Steam App ") + QString::fromStdString(text::formatInteger(appID));
}

}  // namespace tolvane::app
