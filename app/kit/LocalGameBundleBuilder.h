#pragma once

#include <QString>

#include <filesystem>
#include <optional>

#include "app/import/ImportedGame.h"
#include "core/kit/LocalGameMetadata.h"

// The asset kit of an imported game: its facts as a record and five composed pictures, written into the support
// folder's "GameAssets" and mirrored into the game's folder where the user may write. Never fails: whatever
// cannot be found or written is missing from the kit and the record. Synchronous; any thread.
namespace tolvane::app::kit {

// The game's kit record as the list keeps it; absent when it has none.
std::optional<tolvane::kit::LocalGameMetadata> kitRecord(const importer::ImportedGame& game);

// GameAssets/<local game file key> in the support folder; not created.
std::filesystem::path assetDirectory(const QString& targetPath);

// `forceRefresh` makes the artwork resolver search the game's files anew instead of answering from what it
// found before. The record keeps the Steam shortcut id of the game's current record.
tolvane::kit::LocalGameMetadata buildPack(const importer::ImportedGame& game, bool forceRefresh);

}  // namespace tolvane::app::kit
