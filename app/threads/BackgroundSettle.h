#pragma once

#include <chrono>

namespace tolvane::app {

// Drops the background work that has not started and waits up to `limit` for what runs, so no task still draws
// text or posts to the application object when it goes. True when nothing runs any more.
bool settleBackgroundWork(std::chrono::milliseconds limit);

}  // namespace tolvane::app
