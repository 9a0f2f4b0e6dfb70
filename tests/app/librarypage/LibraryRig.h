/*
 * Builds a library page model over models a test can fill, with callbacks in place of the rest of
 * the application. A test edits `scan` and calls rescan(), which publishes the lists and then
 * fires the refresh watches; the search and override setters store their value and fire their own.
 * libraryInputs() ties these members to the page and turns its operations into entries in
 * `recorded`. The callbacks hold a pointer to the rig and read its members when called, so a model
 * must not outlive the rig.
 */
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bottlescan/WindowsProgram.h"
#include "app/crossover/BottleSwitches.h"
#include "app/crossover/HUDSettings.h"
#include "app/import/ImportedGamesModel.h"
#include "app/launchers/PCLauncherEntry.h"
#include "app/library/SteamAccountData.h"
#include "app/librarypage/LibraryInputs.h"
#include "app/librarypage/LibraryModel.h"
#include "core/stores/ExternalStoreGame.h"
#include "tests/app/launch/OwnLauncher.h"
#include "tests/app/library/PlaytimeGameQueries.h"
#include "tests/app/library/SteamGames.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testing {

// Slots a test runs by hand, each while its receiver lives.
class GivenWatches {
public:
    // The function handed out keeps a pointer to this object, so the object has to stay in place
    // as long as anyone may still register through it.
    GameQueries::Watch watch() {
        return
            [this](QObject* receiver, std::function<void()> slot) { slots_.emplace_back(receiver, std::move(slot)); };
    }
    // Runs the slots in the order they were registered and passes over those whose receiver is
    // gone. Entries are not removed, so a test can destroy one model and go on with another.
    void fire() {
        for (std::size_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].first != nullptr) slots_[index].second();
        }
    }

private:
    // A QPointer turns null when its object is destroyed, which is what fire() looks at. A slot
    // registered with a null receiver is therefore not run.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> slots_;
};

// The rig's folder, made before the models that keep their files in it.
struct LibraryRigFolder {
    ::tolvane::testing::TempDir folder;
};

// What a rescan of the bottle finds, as the rig publishes it.
struct LibraryRescan {
    // The page lists the games in this order, and the tests count rows by it.
    std::vector<SteamGame> games;
    std::vector<WindowsProgram> programs;
    std::vector<stores::ExternalStoreGame> externalGames;
    std::vector<PCLauncherStatus> launchers;
    SteamPlaytimeRecords playtimeRecords;
    SteamAchievements achievements;
};

// The library page's inputs over their own models: a Steam library, account data, imported games, the bottles'
// programs and launchers, the play time on the rig's clock, a scripted optimizer runtime (its targets are the
// bottle's settings files), a launcher over them for the profile a launch applies, and a Whisky tool that exists,
// so a Windows engine counts as installed. The search text, the overrides and the end of each rescan are the rig's
// own, no game is saved; every operation the page runs is recorded in `recorded`, and the banner it shows in
// `banner`.
class LibraryRig : public ::testing::Test, public LibraryRigFolder, public launch::testing::LauncherModels {
protected:
    // The folder comes from a base listed before LauncherModels, so its path exists when it is
    // passed on. `now` is a member and is set only after the bases, so the clock may be read only
    // once the members are built.
    LibraryRig() : LauncherModels(folder.path(), [this] { return now; }) {}

    // Publishes `scan`, then tells the watchers the rescan ended.
    void rescan() {
        library.setGames(scan.games);
        standalone.setPrograms(scan.programs);
        standalone.setExternalStoreGames(scan.externalGames);
        launchers.setLaunchers(scan.launchers);
        account.setSteamPlaytime(scan.playtimeRecords);
        account.setSteamAchievements(scan.achievements);
        // Comes last because the slots read the models filled above; fired earlier, they would mix
        // old and new lists. It fires even when no list changed, so a change made only in
        // `runtime->targets` is announced as well.
        refreshes.fire();
    }

    // Writes into the scripted runtime directly, so a model that already exists learns of it with
    // the next rescan(). Calling it again for the same id replaces the entry.
    void makeTunable(std::uint32_t appID) {
        runtime->targets[appID] = optimize::SettingsTarget{appID, "Tuned", folder.path() / "settings.ini",
                                                           patchers::ConfigFormat::unrealINI, true};
    }

    void setSearchQuery(const QString& query) {
        // An equal text is not announced. A null QString equals an empty one, so clearing a search
        // that was never set fires nothing.
        if (query == searchQuery) return;
        // Stored before the watches fire, because the page reads the text back through its
        // searchQuery callback.
        searchQuery = query;
        searchWatches.fire();
    }

    // Told to the watchers only when the map changed.
    void setGameOverride(std::uint32_t appID, const catalogue::PerGameOverride& entry) {
        // The change is made on a copy to find out whether it changes anything. An empty entry
        // removes the id, so removing one that was not there leaves the maps equal and tells
        // nobody.
        std::map<std::uint32_t, catalogue::PerGameOverride> next = gameOverrides;
        if (entry.isEmpty()) {
            next.erase(appID);
        } else {
            next.insert_or_assign(appID, entry);
        }
        if (next == gameOverrides) return;
        gameOverrides = std::move(next);
        overrideWatches.fire();
    }

    catalogue::PerGameOverride gameOverride(std::uint32_t appID) const {
        const auto found = gameOverrides.find(appID);
        // An id without an entry gives an empty override, the same value that setGameOverride()
        // takes as a removal.
        return found == gameOverrides.end() ? catalogue::PerGameOverride{} : found->second;
    }

    GameQueries queries() {
        GameQueries given = playtimeGameQueries(account, playtime, library, importedGames);
        // Asks the rig's launcher, so the page shows the profile that a launch from the same rig
        // would apply.
        given.effectiveProfile = [this](std::uint32_t appID) { return launcher.effectiveProfile(appID); };
        given.watchGameOverrides = overrideWatches.watch();
        return given;
    }

    SteamGameInspector::Inputs inspectorInputs() {
        // Designated initializers have to follow the order in which Inputs declares its members.
        // Overrides stored by the page pass through setGameOverride(), so they fire the same watch
        // as those set by a test. Playing a game or revealing a folder only adds a name to
        // `recorded`.
        return {.library = library,
                .appModel = appModel,
                .optimizer = optimizer,
                .bottleSwitches = switches,
                .bottles = bottles,
                .account = account,
                .playtime = playtime,
                .queries = queries(),
                .watchRefreshes = refreshes.watch(),
                .routeDecision = [](const SteamGame&) { return routing::Decision{}; },
                .gameOverride = [this](std::uint32_t appID) { return gameOverride(appID); },
                .storeOverride = [this](std::uint32_t appID,
                                        const catalogue::PerGameOverride& entry) { setGameOverride(appID, entry); },
                .play = [this](const SteamGame&, bool) { recorded.emplace_back("play"); },
                .openInSteamStore = [this](std::uint32_t) { recorded.emplace_back("store page"); },
                .revealGameFolder = [this](const SteamGame&) { recorded.emplace_back("reveal folder"); },
                .revealGameSettingsFile = [this](const SteamGame&) { recorded.emplace_back("reveal settings"); },
                .setBannerNotice = [this](const QString& notice) { banner = notice; }};
    }

    LibraryInputs libraryInputs() {
        // Makes a callback that takes any arguments and drops them, so one helper fits operations
        // with different parameters. It keeps only the pointer to the text, so `what` has to be a
        // string literal or live as long as the callback.
        const auto record = [this](const char* what) {
            return [this, what](auto&&...) { recorded.emplace_back(what); };
        };
        // Import and refresh states are constant here, so their watch functions ignore the slot;
        // the end of a rescan is told through the inspector's watchRefreshes. The "rescan" entry
        // only records the request and does not call the rig's rescan(). The offline badges are
        // null, and makeModel() passes the verdicts separately.
        return {.inspector = inspectorInputs(),
                .detail = {.library = library,
                           .appModel = appModel,
                           .account = account,
                           .playtime = playtime,
                           .queries = queries(),
                           .revealGameFolder = record("reveal folder")},
                .importedGames = importedGames,
                .standalone = standalone,
                .launchers = launchers,
                .fullScreen = fullScreen,
                .profile = nullptr,
                .offlineBadges = nullptr,
                .addGameNameFilters = {},
                .state = {.searchQuery = [this] { return searchQuery; },
                          .setSearchQuery = [this](const QString& query) { setSearchQuery(query); },
                          .watchSearchQuery = searchWatches.watch(),
                          .isImportingGame = [] { return false; },
                          .importStatusMessage = [] { return QString(); },
                          .watchImportState = [](QObject*, std::function<void()>) {},
                          .isRefreshing = [] { return false; },
                          .refreshRevision = [] { return 0; },
                          .watchRefreshState = [](QObject*, std::function<void()>) {}},
                .actions = {.play = {.playGame = record("play"),
                                     .playSelectedGame = record("play selected"),
                                     .stopRunningGame = record("stop"),
                                     .launchImportedGame = record("launch"),
                                     .launchExternalStoreGame = record("launch store game"),
                                     .launchStandalone = record("launch program")},
                            .installFromSteamStore = record("install"),
                            .openInSteamStore = record("store page"),
                            .toggleSavedKey = record("save"),
                            .syncLocalGameToSteam = record("sync"),
                            .syncAllLocalGamesToSteam = record("sync all"),
                            .rebuildLocalGameBundle = record("rebuild"),
                            .backupAllSavesToVault = record("backup"),
                            .importLocalFiles = record("import"),
                            .revealImportedGame = record("reveal imported"),
                            .removeImportedGame = record("remove imported"),
                            .ejectDisc = record("eject"),
                            .refreshEverything = record("rescan"),
                            .openOrDownloadLauncher = record("open launcher"),
                            .openSteamInBottle = record("open Steam"),
                            .showSection = record("section")}};
    }

    // Each call gives the caller a separate model, and several may live together over the same
    // lists and the same search text.
    std::unique_ptr<LibraryModel> makeModel(LibraryFilter filter = LibraryFilter::all) {
        return std::make_unique<LibraryModel>(libraryInputs(), filter, verdictSource());
    }

    LibraryModel::OfflineVerdicts verdictSource() {
        return [this](std::uint32_t appID) -> std::optional<offline::OfflineVerdict> {
            const auto found = verdicts.find(appID);
            // No verdict is a separate answer from OnlineOnly. The map is read on each call, but a
            // change to it is not announced to anyone.
            if (found == verdicts.end()) return std::nullopt;
            return found->second;
        };
    }

    // A fixed time, so play times do not depend on the day the tests run; the launcher models read
    // it through a callback and follow when a test moves it.
    std::chrono::system_clock::time_point now{std::chrono::hours(490000)};
    LibraryRescan scan;
    std::map<std::uint32_t, offline::OfflineVerdict> verdicts;
    std::filesystem::path whiskyTool = "/bin/sh";
    QString searchQuery;
    QString banner;
    // The names in the order the operations ran. Some inputs share a name, such as "play" for the
    // inspector and for the page, so an entry tells what was asked for and not from where.
    std::vector<std::string> recorded;
    // The three watches stand before the models below and so are destroyed after them.
    GivenWatches refreshes;
    GivenWatches searchWatches;
    GivenWatches overrideWatches;
    // Members are built in the order they are declared, and the app model, the optimizer and the
    // launcher below all take the library, so it has to stay above them.
    SteamLibrary library;
    SteamAccountData account;
    ImportedGamesModel importedGames;
    // The function is called on the spot to fill in one service and leave the others at their
    // defaults. The inner callback reads `whiskyTool` each time, so a test can make the engine
    // appear or vanish.
    AppModel appModel{library, [this] {
                          EngineServices services;
                          services.whiskyTool = [this] { return whiskyTool; };
                          return services;
                      }()};
    // Shared with the optimizer, so targets a test adds or erases here are the ones the
    // optimizer's runtime holds.
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    optimize::OptimizerModel optimizer{runtime, library};
    // The profile a launch applies, the rig's overrides included.
    launch::GameLauncher launcher{sources(library, appModel, optimizer)};
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
    // Keeps the address of `hud`, which therefore has to be declared before it.
    BottleSwitches switches{[this] {
        BottleSwitches::Sources sources;
        sources.bottleConfig = [this] { return folder.path() / "bottle/cxbottle.conf"; };
        sources.hudSettings = &hud;
        sources.bottles = &bottles;
        return sources;
    }()};
};

// The app ids a library list shows, in order.
inline std::vector<std::uint32_t> listedAppIDs(const LibraryList& list) {
    std::vector<std::uint32_t> ids;
    // Turns the role's name into its number. The name has to be one the list offers: QHash::key()
    // gives 0 for an unknown one, and 0 is Qt's display role.
    const int role = list.roleNames().key("appID");
    for (int row = 0; row < list.rowCount(); ++row) ids.push_back(list.data(list.index(row), role).toUInt());
    return ids;
}

// Reads any role as text, one entry per row, so a value that has no text form adds an empty string
// and the positions still match the rows.
inline QStringList listedTexts(const LibraryList& list, const char* roleName) {
    QStringList texts;
    const int role = list.roleNames().key(roleName);
    for (int row = 0; row < list.rowCount(); ++row) texts.append(list.data(list.index(row), role).toString());
    return texts;
}

}  // namespace tolvane::app::testing
