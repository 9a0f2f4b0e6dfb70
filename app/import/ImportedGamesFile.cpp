/*
 * Reads and writes the list of imported games, leaving each record to ImportedGame's own JSON
 * functions.
 */
#include "app/import/ImportedGamesFile.h"

#include "app/files/StateFileLists.h"

namespace tolvane::app::statefiles {

std::vector<importer::ImportedGame> loadImportedGames(const std::filesystem::path& file) {
    return loadList<importer::ImportedGame>(file, importer::ImportedGame::fromJson);
}

std::string encodeImportedGames(const std::vector<importer::ImportedGame>& games) {
    json::JsonValue list = json::JsonValue::array();
    for (const importer::ImportedGame& game : games) list.push(game.toJson());
    // Starts from the form shared by the state files and changes only indentation and member
    // order; the games keep the order given.
    json::WriteOptions options = stateFileForm();
    options.pretty = true;
    options.sortKeys = true;
    return list.to_json_string(options);
}

}  // namespace tolvane::app::statefiles
