#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/import/ImportClassification.h"

namespace tolvane::app::importer {

// What one import batch has done so far, for its closing banner and its follow-ups.
struct ImportBatchTally {
    int imported = 0;
    std::optional<std::string> lastSummary;
    std::optional<std::string> lastError;
    std::optional<ImportedGame> firstConsoleGame;

    // Counts one imported game; returns the line its import reports.
    std::string count(const ImportResult& result);
    // Counts one failed item; returns the activity log's line.
    std::string fail(const std::string& description);
    // The banner at the end: the last error when nothing was imported, else the one summary, else
    // "Added N games to your Tolvane Library."; absent when the batch has nothing to say.
    std::optional<std::string> closingBanner() const;
};

// The list with every entry of the game's target path replaced by the game, put first.
std::vector<ImportedGame> withGameFirst(std::vector<ImportedGame> games, ImportedGame game);

struct ImportBatchEvents {
    std::function<void(const std::string&)> progress;
    std::function<void(ImportResult)> imported;
    std::function<void(std::string)> failed;  // the error's description
};

// Imports the items one after another on the calling thread (never the GUI thread), reporting each; an item the
// library was asked about already is imported from its answers.
void runImportBatch(const std::vector<std::filesystem::path>& items, const std::filesystem::path& extractRoot,
                    FolderRoads& roads, const ImportBatchEvents& events, const FileAnswers& answers = {});

}  // namespace tolvane::app::importer
