/*
 * Works out which bottle holds the imported games' saves and starts the manager's vault sync on
 * it.
 */
#include "app/profile/ImportedGamesSaves.h"

#include "app/crossover/Bottles.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/whisky/WineBottlesPlaces.h"

namespace tolvane::app::gamer {

void backUpImportedGamesSaves(TolvaneProfileManager& manager, const std::vector<importer::ImportedGame>& games,
                              const std::optional<std::filesystem::path>& bottlesFolder,
                              const std::optional<QString>& chosenBottle) {
    const std::filesystem::path crossOverBottle =
        bottlesFolder ? *bottlesFolder / CrossOverEngine::discoverBottleName() : CrossOverEngine::bottleURL();
    // Without CrossOver the games ran in the Wine bottle of the same name.
    const std::filesystem::path bottle = whisky::bottleOfTheGames(
        crossOverBottle, chosenBottle ? chosenBottle->toStdString() : CrossOverEngine::discoverBottleName());
    // The Windows user is looked up in the resolved bottle, not in crossOverBottle, because the
    // two can differ.
    manager.syncVaultForImportedGames(games, bottle, CrossOverEngine::discoverWindowsUser(bottle));
}

}  // namespace tolvane::app::gamer
