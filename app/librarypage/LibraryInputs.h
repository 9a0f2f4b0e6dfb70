#pragma once

#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

#include "app/launch/PlayActions.h"
#include "app/library/GameQueries.h"
#include "app/librarypage/SteamGameDetail.h"
#include "app/librarypage/SteamGameInspector.h"

namespace tolvane::app {

class ImportedGamesModel;
class OfflineBadges;
class PCLaunchers;
class StandalonePrograms;

namespace cinema {
class GameFullScreenController;
}
namespace gamer {
class TolvaneProfileManager;
}

// The operations the library page runs that are not its own. Whoever builds the page model gives the store's; a
// test gives recorders.
struct LibraryActions {
    launch::PlayActions play;
    // Each takes the app id as the views give it; a value that is not one is ignored.
    std::function<void(const QVariant& appID, const QString& title)> installFromSteamStore;
    // Without an app id, the store's front page.
    std::function<void(const QVariant& appID)> openInSteamStore;
    std::function<void(const QString& gameKey)> toggleSavedKey;
    std::function<void(const QString& id)> syncLocalGameToSteam;
    std::function<void()> syncAllLocalGamesToSteam;
    std::function<void(const QString& id)> rebuildLocalGameBundle;
    std::function<void()> backupAllSavesToVault;
    // Calls `onImported` (when callable) once the import added a game.
    std::function<void(const QList<QUrl>& urls, const QJSValue& onImported)> importLocalFiles;
    std::function<void(const QString& id)> revealImportedGame;
    std::function<void(const QString& id)> removeImportedGame;
    std::function<void(const QString& id)> ejectDisc;
    std::function<void(bool userInitiated)> refreshEverything;
    // The PC store launcher by its position in the toolbar's list.
    std::function<void(int index)> openOrDownloadLauncher;
    std::function<void()> openSteamInBottle;
    // A section by its raw name; a name that is no section is ignored.
    std::function<void(const QString& section)> showSection;
};

// The published state the store keeps of its own that the library page reads: the search text, the import's and the
// refresh's progress.
struct LibraryState {
    std::function<QString()> searchQuery;
    std::function<void(const QString& query)> setSearchQuery;
    GameQueries::Watch watchSearchQuery;
    std::function<bool()> isImportingGame;
    std::function<QString()> importStatusMessage;
    GameQueries::Watch watchImportState;
    std::function<bool()> isRefreshing;
    std::function<int()> refreshRevision;
    GameQueries::Watch watchRefreshState;
};

// What the library page reads and runs: its inspector's and detail modal's inputs (whose sub-models and answers the
// page's lists read too), the other sub-models, the store's state and its operations.
struct LibraryInputs {
    SteamGameInspector::Inputs inspector;
    SteamGameDetail::Inputs detail;
    ImportedGamesModel& importedGames;
    StandalonePrograms& standalone;
    PCLaunchers& launchers;
    cinema::GameFullScreenController& fullScreen;
    // Null without a gamer profile.
    gamer::TolvaneProfileManager* profile;
    OfflineBadges* offlineBadges;
    // The add panel's file chooser's filters.
    QStringList addGameNameFilters;
    LibraryState state;
    LibraryActions actions;
};

}  // namespace tolvane::app
