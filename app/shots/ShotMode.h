#pragma once

#include <string>

#include "app/shell/StudioExtension.h"

namespace tolvane::app::shots {

// The screenshot run that TOLVANE_RENDER_SHOTS asks for, as the whole life of the process: a private home made
// from the sample tree before any Qt object exists, one store over it, no window, no single-instance socket and no
// runtime mirror; outbound requests fail before they connect, the companion bridge is never bound and secrets stay
// in memory. The extension joins as it joins the studio, so its pages are drawn over their models. Then the shots
// into `folder`, and the private home is removed. Returns the exit status: 0 when every shot was saved, 1 otherwise.
int runShotMode(int argc, char** argv, const std::string& folder, const StudioExtension& extension = {});

}  // namespace tolvane::app::shots
