#pragma once

#include <string>

namespace tolvane::app::shots {

// The screenshot run that TOLVANE_RENDER_SHOTS asks for, as the whole life of the process: a private home made
// from the sample tree before any Qt object exists, one store over it, no window, no single-instance socket and no
// runtime mirror; outbound requests fail before they connect, the companion bridge is never bound and secrets stay
// in memory. Then the shots into `folder`, and the private home is removed. Returns the exit status: 0 when every
// shot was saved, 1 otherwise.
int runShotMode(int argc, char** argv, const std::string& folder);

}  // namespace tolvane::app::shots
