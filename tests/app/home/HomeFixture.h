#pragma once

#include <QSignalSpy>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/home/HomeDashboardModel.h"
#include "app/import/ImportedGamesFile.h"
#include "app/shell/HomePageInputs.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/home/HomeBottle.h"
#include "tests/app/optimize/ScriptedRuntime.h"

namespace tolvane::app::home::testing {

// A store whose rescans read the Steam games of the fake bottle and whose imported games come from the
// imported-games file in its support folder. Steam's play time, app info and achievements come with `account`.
class HomeFixture : public ::testing::Test, public HomeBottle {
protected:
    void writeImportedGames(const std::vector<importer::ImportedGame>& games) {
        folder.write("Tolvane/" + std::string(statefiles::kImportedGamesFile), statefiles::encodeImportedGames(games));
    }

    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return folder.path() / "Tolvane"; };
        result.hostSnapshot = [this] { return host; };
        result.scan = [this] {
            ScanResult scan = account;
            scan.games = bottleGames();
            scan.host = host;
            return scan;
        };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [this] { return bottle() / "cxbottle.conf"; };
        result.engineServices = [] { return EngineServices{}; };
        result.optimizerRuntime = [this] { return runtime; };
        result.hudSettings = &hud;
        result.wallClock = [this] { return now; };
        return result;
    }

    // The store, after one full rescan of the bottle.
    std::unique_ptr<TolvaneStore> makeStore() {
        auto store = std::make_unique<TolvaneStore>(sources());
        rescan(*store);
        return store;
    }

    void rescan(TolvaneStore& store) {
        QSignalSpy finished(&store, &TolvaneStore::refreshFinished);
        store.refreshEverything(false);
        ASSERT_TRUE(finished.wait(10000));
    }

    // Local play time of a key, measured through the store's tracker.
    void play(TolvaneStore& store, const QString& key, std::chrono::minutes length) {
        store.playtime()->beginSession(key.toStdString());
        now += length;
        store.playtime()->endActiveSession(true);
    }

    ScanResult account;
    model::HostSnapshot host;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + std::chrono::hours(500000);
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
};

}  // namespace tolvane::app::home::testing
