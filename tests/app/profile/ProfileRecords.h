/*
 * Builders for the records that profile tests feed in, each filling the fields a test cares about
 * and leaving the others at their type's defaults.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/import/ImportedGame.h"
#include "core/steam/AchievementProgress.h"
#include "tests/app/support/AppTestingNamespace.h"

namespace tolvane::app::gamer::testing {

namespace fs = std::filesystem;
using importer::ImportedGame;
using importer::ImportedGameKind;

// The counts are stored as given, with no check that unlocked stays within total. By default the
// stats count as synced and the game has no name.
inline steam::SteamAchievementProgress progress(std::uint32_t appID, std::int64_t unlocked, std::int64_t total,
                                                bool synced = true,
                                                std::optional<std::string> gameName = std::nullopt) {
    steam::SteamAchievementProgress result;
    result.appID = appID;
    result.unlockedCount = unlocked;
    result.totalCount = total;
    result.hasSyncedUserStats = synced;
    result.gameName = std::move(gameName);
    return result;
}

// Just the path's text is stored; the target is neither created nor looked for, so it need not
// exist.
inline ImportedGame importedGame(const fs::path& target, const std::string& title,
                                 ImportedGameKind kind = ImportedGameKind::windowsGame) {
    ImportedGame game;
    game.title = title;
    game.kind = kind;
    game.targetPath = target.string();
    return game;
}

}  // namespace tolvane::app::gamer::testing
