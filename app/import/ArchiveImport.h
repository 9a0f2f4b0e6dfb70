#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/import/ArchiveExtraction.h"
#include "app/import/ImportClassification.h"

namespace tolvane::app::importer {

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
