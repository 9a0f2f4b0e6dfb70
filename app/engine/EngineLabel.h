#pragma once

#include <QString>

namespace tolvane::app {

class AppModel;
class EngineBottles;

// The engine the Windows games run on, as the archive and the engine pages name it: CrossOver with its chosen
// bottle, else Whisky with its bottle, else "No engine".
QString activeEngineLabel(const AppModel& appModel, const EngineBottles& bottles);

}  // namespace tolvane::app
