#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/ArchiveExtraction.h"
#include "app/import/ImportClassification.h"

namespace tolvane::app::importer {

// Where the import unpacks an archive's game: "GOG Games" in the drive C given, an existing folder of that name
// in any letter case first. Each archive gets a folder of its own in it.
std::filesystem::path gameExtractRoot(const std::filesystem::path& driveC);

// The folder the import unpacked the game into, when the target lies below one of the extract roots: the root's
// entry that holds it. None for a game linked in place anywhere else.
std::optional<std::filesystem::path> unpackedGameFolder(const std::filesystem::path& target,
                                                        const std::vector<std::filesystem::path>& extractRoots);

// Removes the staging folders an import that never finished left in `extractRoot` (a run that ended while it
// unpacked), found by the name the import gives them only; answers how many went. Only for the start of the one
// running instance, when no import is under way.
int removeLeftStagingFolders(const std::filesystem::path& extractRoot);

// A title as one safe folder name: "/" and ":" become "-", NULs go, blanks and full stops are trimmed at both
// ends; "Imported Game" when nothing is left.
std::string sanitizeArchiveFolderName(std::string_view title);

// The one archive a folder holds when it holds nothing else visible (a __MACOSX folder aside): the archive
// an archive only wraps.
std::optional<std::filesystem::path> singleNestedArchive(const std::filesystem::path& folder);

// Unpacks the archive into a hidden staging folder under the extract root (a wrapped archive a second time),
// and once a launch target is found there moves it to the title's own folder, "Title 2" ... when taken, and
// imports the game from there. Before the move a failure leaves nothing of this call under the extract root.
// Throws GameImportError (extraction, nothing launchable) or std::filesystem::filesystem_error.
ImportResult importArchive(const std::filesystem::path& archive, const std::string& extension,
                           const std::filesystem::path& extractRoot, const ImportProgress& progress,
                           const ExtractionSettings& settings = {});

}  // namespace tolvane::app::importer
