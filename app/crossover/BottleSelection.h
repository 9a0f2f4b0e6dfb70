#pragma once

#include <QString>

#include <functional>

namespace tolvane::app {

class EngineBottles;

// What choosing another CrossOver bottle touches: the bottles' published choice, the activity log, and the rescan
// that reads the new bottle.
struct BottleSelection {
    EngineBottles& bottles;
    std::function<void(const QString&)> note;
    std::function<void()> rescan;
};

// Stores the choice as the preference, publishes it, forgets the old bottle's Steam artwork, logs the switch and
// rescans.
void selectCrossOverBottle(const QString& name, const BottleSelection& selection);

}  // namespace tolvane::app
