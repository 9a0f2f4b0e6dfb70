#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/engine/AppModel.h"
#include "app/home/HomeDashboardModel.h"
#include "app/host/MachineFacts.h"
#include "app/import/ImportedGamesModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "tests/app/home/HomeBottle.h"
#include "tests/app/library/PlaytimeGameQueries.h"
#include "tests/app/optimize/ScriptedRuntime.h"

namespace tolvane::app::home::testing {

// The home page's inputs over their own models: the Steam games a rescan reads of the fake bottle, Steam's play time
// and app info as `playtimeRecords` and `appInfo` give them, the imported games, the play time tracked here on the
// rig's clock, and the play-time answers over them. No game is saved and no game has a profile; every operation the
// page runs is recorded in `recorded`.
class HomeRig : public ::testing::Test, public HomeBottle {
protected:
    // Publishes the bottle's games and the Steam data, as a rescan does.
    void rescan() {
        library.setGames(bottleGames());
        account.setSteamPlaytime(playtimeRecords);
        account.setSteamAppInfo(appInfo);
    }

    HomeInputs inputs() {
        const auto record = [this](std::string what) { recorded.push_back(std::move(what)); };
        return {.library = library,
                .account = account,
                .playtime = playtime,
                .importedGames = importedGames,
                .appModel = appModel,
                .optimizer = optimizer,
                .machine = machine,
                .profile = nullptr,
                .offlineBadges = nullptr,
                .addGameNameFilters = {},
                .queries = app::testing::playtimeGameQueries(account, playtime, library, importedGames),
                .actions = {.play = {.playGame = [record](const QVariant&, bool) { record("play"); },
                                     .playSelectedGame = [record](bool) { record("play selected"); },
                                     .stopRunningGame = [record] { record("stop"); },
                                     .launchImportedGame = [record](const QString&) { record("launch"); },
                                     .launchExternalStoreGame = [record](const QString&) { record("launch store"); },
                                     .launchStandalone = [record](const QString&) { record("launch program"); }},
                            .playInstalled = [record](const SteamGame&, bool) { record("play installed"); },
                            .installFromSteamStore = [record](const QVariant&, const QString&) { record("install"); },
                            .openInSteamStore = [record](const QVariant&) { record("store page"); },
                            .revealGameFolder = [record](const SteamGame&) { record("reveal"); },
                            .toggleSavedKey = [record](const QString&) { record("save"); },
                            .syncLocalGameToSteam = [record](const QString&) { record("sync"); },
                            .rebuildLocalGameBundle = [record](const QString&) { record("rebuild"); },
                            .backupAllSavesToVault = [record] { record("backup"); },
                            .importLocalFiles = [record](const QList<QUrl>&, const QJSValue&) { record("import"); },
                            .showLibrary = [record] { record("library"); }}};
    }

    // Local play time of a key, measured through the tracker.
    void play(const QString& key, std::chrono::minutes length) {
        playtime.beginSession(key.toStdString());
        now += length;
        playtime.endActiveSession(true);
    }

    SteamPlaytimeRecords playtimeRecords;
    SteamAppInfo appInfo;
    std::vector<std::string> recorded;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + std::chrono::hours(500000);
    SteamLibrary library;
    SteamAccountData account;
    launch::PlaytimeTracker playtime{folder.path() / "playtime.json", [this] { return now; }};
    ImportedGamesModel importedGames;
    AppModel appModel{library, EngineServices{}};
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    optimize::OptimizerModel optimizer{runtime, library};
    MachineFacts machine;
};

}  // namespace tolvane::app::home::testing
