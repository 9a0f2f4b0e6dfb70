#pragma once

#include <functional>

#include "app/store/ScanResult.h"

namespace tolvane::app {

// The full rescan's gathering: every file-system and process probe, run off the GUI thread. It touches no
// store state; the store publishes the result.
ScanResult scanMachine(const std::function<model::HostSnapshot()>& hostSnapshot);

}  // namespace tolvane::app
