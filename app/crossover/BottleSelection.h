#pragma once

#include <QString>

#include <functional>

namespace tolvane::app {

class EngineBottles;

// What choosing another CrossOver bottle touches: the bottles' published choice, the old bottle's Steam artwork,
// the activity log, and the rescan that reads the new bottle.
struct BottleSelection {
    EngineBottles& bottles;
    std::function<void()> forgetSteamArtwork;
    std::function<void(const QString&)> note;
    std::function<void()> rescan;
};

// Stores the choice as the preference, publishes it, forgets the old bottle's Steam artwork, logs the switch and
// rescans.
void selectCrossOverBottle(const QString& name, const BottleSelection& selection);

// The same for the Wine bottle of the Steam games: stored as the preference the detection reads, logged, and the
// rescan (which detects the engine again) reads the new bottle. Its games, saves and Steam are from then on its own.
void selectWineBottle(const QString& name, const BottleSelection& selection);

}  // namespace tolvane::app
