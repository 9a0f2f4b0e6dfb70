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
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::home::testing {

// One Steam game written into the fake bottle as its app manifest.
struct BottleGame {
    std::uint32_t appID = 0;
    std::string name;
    // 4 installed, 6 update required, 1026 downloading.
    int stateFlags = 4;
    std::uint64_t sizeBytes = 0;
};

inline importer::ImportedGame importedGame(const char* title, importer::ImportedGameKind kind, const char* target) {
    importer::ImportedGame game;
    game.title = title;
    game.kind = kind;
    game.targetPath = target;
    game.sourceExtension = kind == importer::ImportedGameKind::macApp ? "" : "exe";
    return game;
}

// A store whose rescans read the Steam games of a fake CrossOver bottle tree (app manifests in its Steam
// library) and whose imported games come from the imported-games file in its support folder. Steam's play time,
// app info and achievements come with `account`.
class HomeFixture : public ::testing::Test {
protected:
    std::filesystem::path bottle() const { return folder.path() / "home/.cxoffice/Steam"; }

    void writeBottle(const std::vector<BottleGame>& games) {
        const std::string steamapps = "home/.cxoffice/Steam/drive_c/Program Files (x86)/Steam/steamapps/";
        std::filesystem::remove_all(folder.path() / steamapps);
        for (const BottleGame& game : games) {
            const std::string id = std::to_string(game.appID);
            folder.write(steamapps + "appmanifest_" + id + ".acf",
                         "\"AppState\"\n{\n\t\"appid\"\t\t\"" + id + "\"\n\t\"name\"\t\t\"" + game.name +
                             "\"\n\t\"StateFlags\"\t\t\"" + std::to_string(game.stateFlags) +
                             "\"\n\t\"installdir\"\t\t\"" + id + "\"\n\t\"SizeOnDisk\"\t\t\"" +
                             std::to_string(game.sizeBytes) + "\"\n}\n");
            // Steam lists a game whose folder is there.
            folder.write(steamapps + "common/" + id + "/Game.exe", "MZ");
        }
    }

    void writeImportedGames(const std::vector<importer::ImportedGame>& games) {
        folder.write("Tolvane/" + std::string(statefiles::kImportedGamesFile), statefiles::encodeImportedGames(games));
    }

    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [this] { return folder.path() / "Tolvane"; };
        result.hostSnapshot = [this] { return host; };
        result.scan = [this] {
            ScanResult scan = account;
            scan.games = bottlesteam::steamGames({bottle(), folder.path() / "home", folder.path() / "whisky"});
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

    ::tolvane::testing::TempDir folder;
    ScanResult account;
    model::HostSnapshot host;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + std::chrono::hours(500000);
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    HUDSettings hud{[this] { return folder.path() / "hud/cxbottle.conf"; }};
};

inline std::vector<std::uint32_t> idsOf(const std::vector<SpotlightEntry>& entries) {
    std::vector<std::uint32_t> ids;
    for (const SpotlightEntry& entry : entries) ids.push_back(entry.appID);
    return ids;
}

inline std::vector<std::uint32_t> idsOf(const std::vector<GalleryRow>& rows) {
    std::vector<std::uint32_t> ids;
    for (const GalleryRow& row : rows) ids.push_back(row.entry.appID);
    return ids;
}

inline std::vector<std::string> titlesOf(const std::vector<ImportedRow>& rows) {
    std::vector<std::string> titles;
    for (const ImportedRow& row : rows) titles.push_back(row.game.title);
    return titles;
}

}  // namespace tolvane::app::home::testing
