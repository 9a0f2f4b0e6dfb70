/*
 * Fills the store's models with showcase data for shots, and adds prebuilt kits to the imported
 * games.
 */
#include "app/shots/ShowcaseData.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

void TolvaneStore::prepareShowcaseDataForShots() {
    shots::fillShowcaseData(
        {optimizer_, histories_, machine_, library_, diagnostics_, zentaris_,
         [this](std::uint32_t appID) { return gameOverrides_.contains(appID); },
         [this](std::uint32_t appID, const catalogue::PerGameOverride& entry) { setGameOverride(appID, entry); }});
}

void TolvaneStore::syncPrebuiltMetadataForShots() {
    // An empty result means there is nothing to replace, and the current list stays.
    if (std::optional<std::vector<importer::ImportedGame>> games = shots::withPrebuiltKits(importedGames())) {
        setImportedGames(std::move(*games));
    }
}

}  // namespace tolvane::app
