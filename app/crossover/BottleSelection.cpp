#include "app/crossover/BottleSelection.h"

#include "app/crossover/EngineBottles.h"
#include "app/settings/Defaults.h"

namespace tolvane::app {

void selectCrossOverBottle(const QString& name, const BottleSelection& selection) {
    Defaults::write(prefs::kSelectedCrossOverBottle, name);
    selection.bottles.setActiveCrossOverBottle(name);
    // Steam's artwork of the old bottle is not the new one's.
    if (selection.forgetSteamArtwork) selection.forgetSteamArtwork();
    // The line comes before anything the rescan writes.
    if (selection.note) selection.note(QStringLiteral("Switched CrossOver bottle to ") + name + QLatin1Char('.'));
    if (selection.rescan) selection.rescan();
}

void selectWineBottle(const QString& name, const BottleSelection& selection) {
    Defaults::write(prefs::kSelectedWineBottle, name);
    if (selection.forgetSteamArtwork) selection.forgetSteamArtwork();
    if (selection.note) selection.note(QStringLiteral("Switched Wine bottle to ") + name + QLatin1Char('.'));
    if (selection.rescan) selection.rescan();
}

}  // namespace tolvane::app
