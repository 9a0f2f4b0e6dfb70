/*
 * Imports a list of items and sums up how it went. runImportBatch sends each item through
 * importItem and reports success or failure through the events; ImportBatchTally counts such
 * reports and words the closing banner. withGameFirst puts a game into a list without leaving a
 * second entry for its target.
 */
#include "app/import/ImportBatch.h"

#include <algorithm>
#include <exception>

namespace tolvane::app::importer {

std::string ImportBatchTally::count(const ImportResult& result) {
    ++imported;
    if (result.game.kind == ImportedGameKind::consoleGame && !firstConsoleGame) firstConsoleGame = result.game;
    lastSummary = result.summaryMessage;
    return result.summaryMessage;
}

std::string ImportBatchTally::fail(const std::string& description) {
    lastError = description;
    return "Import failed: " + description;
}

std::optional<std::string> ImportBatchTally::closingBanner() const {
    // An error reaches the banner only when nothing was imported: two games and one failure give
    // "Added 2 games to your Tolvane Library."
    if (lastError && imported == 0) return lastError;
    if (!lastSummary) return std::nullopt;
    if (imported < 2) return lastSummary;
    return "Added " + std::to_string(imported) + " games to your Tolvane Library.";
}

std::vector<ImportedGame> withGameFirst(std::vector<ImportedGame> games, ImportedGame game) {
    // The game is a parameter of its own, held by value, so erasing entries cannot destroy it
    // before it is inserted.
    std::erase_if(games, [&](const ImportedGame& entry) { return entry.targetPath == game.targetPath; });
    games.insert(games.begin(), std::move(game));
    return games;
}

void runImportBatch(const std::vector<std::filesystem::path>& items, const std::filesystem::path& extractRoot,
                    FolderRoads& roads, const ImportBatchEvents& events, const FileAnswers& answers) {
    for (const std::filesystem::path& item : items) {
        // The try stands inside the loop so that one failed item does not end the batch. An
        // exception thrown by the `imported` callback is reported as a failure too.
        try {
            events.imported(importItem(item, extractRoot, events.progress, roads, answersAbout(answers, item)));
        } catch (const std::exception& error) {
            events.failed(error.what());
        }
    }
}

}  // namespace tolvane::app::importer
