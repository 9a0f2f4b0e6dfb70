/*
 * Applies gameExtractRoot to both drive C folders, with the plain Wine prefix first and the
 * CrossOver bottle second.
 */
#include "app/import/GameExtractRoots.h"

#include "app/crossover/Bottles.h"
#include "app/import/ArchiveImport.h"
#include "app/paths/Paths.h"

namespace tolvane::app::importer {

std::vector<std::filesystem::path> gameExtractRoots() {
    return {gameExtractRoot(Paths::driveC()), gameExtractRoot(CrossOverEngine::bottleURL() / "drive_c")};
}

}  // namespace tolvane::app::importer
