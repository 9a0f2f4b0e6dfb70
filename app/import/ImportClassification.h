#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/import/ImporterVocabulary.h"
#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::importer {

using ImportProgress = std::function<void(const std::string&)>;

// The emulation library's answers about the files of a request, each asked once, by the file as given.
using FileAnswers = std::map<std::filesystem::path, emulation::ZentInspectAndPlan>;

// The roads that search inside a folder for what to launch: a game folder, a mounted disc image and an
// unpacked archive. Each returns the import's result or throws its error.
class FolderRoads {
public:
    virtual ~FolderRoads() = default;
    virtual ImportResult importGameFolder(const std::filesystem::path& folder, const ImportProgress& progress) = 0;
    virtual ImportResult importDiscImage(const std::filesystem::path& image, const std::string& extension,
                                         const ImportProgress& progress) = 0;
    virtual ImportResult importArchive(const std::filesystem::path& archive, const std::string& extension,
                                       const std::filesystem::path& extractRoot, const ImportProgress& progress) = 0;
};

// Turns one file or folder the user brought into one imported game, linked in place, by its extension and
// whether it is a folder. Synchronous and possibly long (mounting, unpacking, walking folders): never call it
// on the GUI thread. Throws GameImportError, or passes on what the folder roads throw. The emulation library's
// answers about the item, when it was asked already, stand for its inspection as a console file.
ImportResult importItem(const std::filesystem::path& item, const std::filesystem::path& extractRoot,
                        const ImportProgress& progress, FolderRoads& roads,
                        const std::optional<emulation::ZentInspectAndPlan>& answers = std::nullopt);

// What the library answered about the file; none when it was not asked.
std::optional<emulation::ZentInspectAndPlan> answersAbout(const FileAnswers& answers,
                                                          const std::filesystem::path& item);

}  // namespace tolvane::app::importer
