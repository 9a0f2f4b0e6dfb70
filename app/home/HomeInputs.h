#pragma once

#include <QStringList>

#include "app/home/HomeActions.h"
#include "app/library/GameQueries.h"

namespace tolvane::app {

class AppModel;
class ImportedGamesModel;
class MachineFacts;
class OfflineBadges;
class SteamAccountData;
class SteamLibrary;

namespace gamer {
class TolvaneProfileManager;
}
namespace launch {
class PlaytimeTracker;
}
namespace optimize {
class OptimizerModel;
}

}  // namespace tolvane::app

namespace tolvane::app::home {

// What the home page reads and runs: the sub-models its lists and roles come from, the store's own answers, and its
// operations.
struct HomeInputs {
    SteamLibrary& library;
    SteamAccountData& account;
    launch::PlaytimeTracker& playtime;
    ImportedGamesModel& importedGames;
    AppModel& appModel;
    optimize::OptimizerModel& optimizer;
    MachineFacts& machine;
    // Null without a gamer profile.
    gamer::TolvaneProfileManager* profile;
    OfflineBadges* offlineBadges;
    // The add panel's file chooser's filters.
    QStringList addGameNameFilters;
    GameQueries queries;
    HomeActions actions;
};

}  // namespace tolvane::app::home
