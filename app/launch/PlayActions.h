#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace tolvane::app::launch {

class GameLauncher;

// What a page may ask of the launcher: start a Steam game by its id or the selected one, an imported, external
// store or standalone game by its id, and stop the running game. The store gives each page the launcher's own;
// a page's test gives recorders, so a page model never needs the store to start a game.
struct PlayActions {
    std::function<void(const QVariant& appID, bool optimizeFirst)> playGame;
    std::function<void(bool optimizeFirst)> playSelectedGame;
    std::function<void()> stopRunningGame;
    std::function<void(const QString& id)> launchImportedGame;
    std::function<void(const QString& id)> launchExternalStoreGame;
    std::function<void(const QString& id)> launchStandalone;
};

// The launcher's own actions. Imported games are listed by the import runner, which finds one by its id and hands
// it to the launcher: `launchImportedGame` is that.
PlayActions playActionsOf(GameLauncher& launcher, std::function<void(const QString& id)> launchImportedGame);

}  // namespace tolvane::app::launch
