// The small questions pages ask of the store about Steam games, and the few commands beside them.
#include "app/store/TolvaneStore.h"

#include <algorithm>

#include "app/bottlesteam/SteamFolders.h"
#include "app/launch/DirectLaunch.h"
#include "app/launch/PlaytimeQueries.h"
#include "app/launch/RouteCapabilities.h"
#include "app/library/LibraryRules.h"
#include "app/settings/Defaults.h"
#include "core/catalogue/GameCatalog.h"
#include "core/routing/Router.h"

namespace tolvane::app {

namespace {

// The form under which savedGameKeys_ holds a Steam game: app 620 becomes "steam:620". A key
// passed to toggleSavedKey must be spelled the same way for isGameSaved to find it.
std::string steamPlayKey(std::uint32_t appID) { return "steam:" + std::to_string(appID); }

}  // namespace

catalogue::PerGameOverride TolvaneStore::gameOverride(std::uint32_t appID) const {
    // A game without an entry gets a default override, so a caller cannot tell from the result
    // whether one was stored.
    const auto found = gameOverrides_.find(appID);
    return found == gameOverrides_.end() ? catalogue::PerGameOverride{} : found->second;
}

launch::WineFacts TolvaneStore::wineFacts() const {
    launch::WineFacts facts;
    // Each source is an optional callback, tested before it is called. One that is not set counts
    // as a plain no.
    facts.steamInBottle = sources_.steamExecutable && bottlesteam::existsAt(sources_.steamExecutable());
    facts.whiskyTool = sources_.whiskyToolAvailable && sources_.whiskyToolAvailable();
    facts.toolkitImported = sources_.toolkitImported && sources_.toolkitImported();
    return facts;
}

bool TolvaneStore::isCrossOverInstalled() const { return sources_.crossOverInstalled && sources_.crossOverInstalled(); }

routing::Decision TolvaneStore::routeDecision(const SteamGame& game) const {
    // The same host snapshot call feeds the decision and both capability sets. The user's override
    // enters only through preferredEngine; without a stored override that is the default value.
    return routing::decide(model::EngineTarget::steamApp(game.appID), catalogue::facts(game.appID),
                           machine_.hostSnapshot(), launch::wineCapabilities(machine_.hostSnapshot(), wineFacts()),
                           launch::virtualMachineCapabilities(machine_.hostSnapshot(), machine_.steamOSVMInstalled()),
                           gameOverride(game.appID).preferredEngine);
}

bool TolvaneStore::isGameSaved(std::uint32_t appID) const {
    return savedGameKeys_.contains(QString::fromStdString(steamPlayKey(appID)));
}

void TolvaneStore::toggleSavedKey(const QString& key) {
    QStringList next = savedGameKeys_;
    // removeAll returns how many entries it removed, and zero means the key was not there, so it
    // is added. Toggling "b" on ["a"] gives ["a", "b"], and toggling it again gives ["a"]. Should
    // a key be listed twice, one toggle clears both.
    if (!next.removeAll(key)) next.append(key);
    assign(savedGameKeys_, std::move(next), &TolvaneStore::savedGameKeysChanged);
    // Written from the member, after assign, because next has been moved from.
    Defaults::write(prefs::kSavedGameKeys, savedGameKeys_);
}

std::int64_t TolvaneStore::playtimeMinutes(std::uint32_t appID) const {
    return launch::playtimeMinutes(steamAccount_, playtime_, appID);
}

bool TolvaneStore::isPlayedRealSteamGame(std::uint32_t appID) const {
    return launch::isPlayedRealSteamGame(steamAccount_, library_, appID);
}

std::int64_t TolvaneStore::totalTrackedPlaytimeMinutes() const {
    return launch::totalTrackedPlaytimeMinutes(steamAccount_, playtime_, library_, importedGames());
}

int TolvaneStore::downloadingGamesCount() const {
    // Counts the Steam library only; imported games are not looked at.
    return static_cast<int>(std::count_if(library_.games().begin(), library_.games().end(), [](const SteamGame& game) {
        return game.installState == steam::InstallState::Downloading;
    }));
}

int TolvaneStore::playableGamesCount() const {
    return static_cast<int>(std::count_if(library_.games().begin(), library_.games().end(),
                                          [](const SteamGame& game) { return game.isPlayable(); }));
}

}  // namespace tolvane::app
