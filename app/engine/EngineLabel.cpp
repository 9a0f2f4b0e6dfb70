/*
 * Builds the engine label by asking for CrossOver first, so the Whisky engine is looked at only
 * when CrossOver is not in use.
 */
#include "app/engine/EngineLabel.h"

#include "app/crossover/EngineBottles.h"
#include "app/engine/AppModel.h"
#include "app/text/QtText.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

QString activeEngineLabel(const AppModel& appModel, const EngineBottles& bottles) {
    if (appModel.isCrossOver()) return QStringLiteral("CrossOver · ") + bottles.activeCrossOverBottle();
    if (!appModel.windowsEngineMissing()) {
        // A model without a bottle name is labelled with "Steam" in its place.
        return qtText(text::platformWording("Whisky · ")) + appModel.bottleName().value_or(QStringLiteral("Steam"));
    }
    return QStringLiteral("No engine");
}

}  // namespace tolvane::app
