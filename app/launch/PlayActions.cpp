/*
 * Binds the actions to one launcher by reference, so that launcher must outlive the returned
 * struct and its copies. Starting an imported game is the exception: the caller's own function is
 * moved in and called as given, without going through the reference.
 */
#include "app/launch/PlayActions.h"

#include "app/launch/GameLauncher.h"

namespace tolvane::app::launch {

PlayActions playActionsOf(GameLauncher& launcher, std::function<void(const QString& id)> launchImportedGame) {
    return {.playGame = [&launcher](const QVariant& appID,
                                    bool optimizeFirst) { launcher.playGameValue(appID, optimizeFirst); },
            .playSelectedGame = [&launcher](bool optimizeFirst) { launcher.playSelectedGame(optimizeFirst); },
            .stopRunningGame = [&launcher] { launcher.stopRunningGame(); },
            .launchImportedGame = std::move(launchImportedGame),
            .launchExternalStoreGame = [&launcher](const QString& id) { launcher.launchExternalStoreGameWithID(id); },
            .launchStandalone = [&launcher](const QString& id) { launcher.launchStandaloneWithID(id); }};
}

}  // namespace tolvane::app::launch
