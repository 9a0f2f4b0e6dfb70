#pragma once

namespace tolvane::app {

// Removes the empty configuration folder that a screenshot run is started with (see EarlyShotConfig.cpp) and gives
// XDG_CONFIG_HOME back its own value; nothing in any other run.
void removeEarlyShotConfigFolder();

}  // namespace tolvane::app
