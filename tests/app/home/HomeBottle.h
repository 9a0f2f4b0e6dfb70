/*
 * Writes Steam app manifests into a fake bottle in a temporary folder and reads them back through
 * bottlesteam::steamGames, so the games a test lists arrive as parsed files and not as ready-made
 * objects. A test calls writeBottle first and reads afterwards, and each write replaces the
 * library before it. The free helpers build imported games and reduce entries or rows to plain ids
 * or titles, which lets one comparison check both content and order.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/home/HomeLists.h"
#include "app/import/ImportedGame.h"
#include "app/library/SteamGame.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::home::testing {

// One Steam game written into the fake bottle as its app manifest.
struct BottleGame {
    std::uint32_t appID = 0;
    // Goes into the manifest between double quotes without escaping, so it must not contain a
    // double quote itself.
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
    // Every kind but macApp gets "exe", installers and console games included. A caller that needs
    // "msi" or "iso" sets it on the returned game.
    game.sourceExtension = kind == importer::ImportedGameKind::macApp ? "" : "exe";
    return game;
}

// A fake CrossOver bottle tree in a temporary folder, whose Steam library holds the app manifests written.
class HomeBottle {
protected:
    std::filesystem::path bottle() const { return folder.path() / "home/.cxoffice/Steam"; }

    void writeBottle(const std::vector<BottleGame>& games) {
        const std::string steamapps = "home/.cxoffice/Steam/drive_c/Program Files (x86)/Steam/steamapps/";
        // Drops the manifests and game folders of an earlier call, so a second call leaves just
        // its own games. A path that does not exist yet is no error here.
        std::filesystem::remove_all(folder.path() / steamapps);
        for (const BottleGame& game : games) {
            // The id names the manifest, its installdir and the folder under common, so these
            // three must stay in step.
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

    // The Steam games a rescan reads of the bottle.
    std::vector<SteamGame> bottleGames() const {
        return bottlesteam::steamGames({bottle(), folder.path() / "home", folder.path() / "whisky"});
    }

    ::tolvane::testing::TempDir folder;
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
