#pragma once

#include <QJSValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

#include "app/launch/PlayActions.h"

namespace tolvane::app {
struct SteamGame;
}

namespace tolvane::app::home {

// The operations the home page runs that are not its own: the launcher's play and stop, Steam's install and store
// page, the saved games, the imported games' Steam sync, kit rebuild and saves backup, the import, and the switch to
// the library. Whoever builds the page model gives the store's; a test gives recorders.
struct HomeActions {
    launch::PlayActions play;
    // The spotlight's and the cards' Play of a game the bottle holds.
    std::function<void(const SteamGame& game, bool optimizeFirst)> playInstalled;
    // Each takes the app id as the views give it; a value that is not one is ignored.
    std::function<void(const QVariant& appID, const QString& title)> installFromSteamStore;
    // Without an app id, the store's front page.
    std::function<void(const QVariant& appID)> openInSteamStore;
    std::function<void(const SteamGame& game)> revealGameFolder;
    std::function<void(const QString& gameKey)> toggleSavedKey;
    std::function<void(const QString& id)> syncLocalGameToSteam;
    std::function<void(const QString& id)> rebuildLocalGameBundle;
    std::function<void()> backupAllSavesToVault;
    // Calls `onImported` (when callable) once the import added a game.
    std::function<void(const QList<QUrl>& urls, const QJSValue& onImported)> importLocalFiles;
    std::function<void()> showLibrary;
};

}  // namespace tolvane::app::home
