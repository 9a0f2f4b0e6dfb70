#pragma once

#include <filesystem>
#include <string>

#include "app/import/ArchiveExtraction.h"
#include "app/import/ImportClassification.h"
#include "app/platform/discs/DiscImages.h"

namespace tolvane::app::importer {

// The folder roads as this system takes them: a game folder is searched where it lies, a disc image is made
// available as a folder (and stays so after a successful import) and searched there, an archive is unpacked
// under the extract root and searched there.
class SystemImportRoads : public FolderRoads {
public:
    SystemImportRoads(platform::discs::DiscTools discTools, ExtractionSettings extraction)
        : discTools_(std::move(discTools)), extraction_(std::move(extraction)) {}

    // The system's tools and folders.
    static SystemImportRoads system();

    ImportResult importGameFolder(const std::filesystem::path& folder, const ImportProgress& progress) override;
    ImportResult importDiscImage(const std::filesystem::path& image, const std::string& extension,
                                 const ImportProgress& progress) override;
    ImportResult importArchive(const std::filesystem::path& archive, const std::string& extension,
                               const std::filesystem::path& extractRoot, const ImportProgress& progress) override;

private:
    platform::discs::DiscTools discTools_;
    ExtractionSettings extraction_;
};

}  // namespace tolvane::app::importer
