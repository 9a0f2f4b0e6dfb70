#pragma once

#include "app/shell/StudioExtension.h"

namespace tolvane::app::webgames {

// The web games in the studio: what the web engine needs is settled before the application object (its views share
// the window's graphics contexts) while the engine itself loads only when the first page shows, the store takes the
// one browser for the whole run, and the web games section gets its page with the page's model.
StudioExtension studioExtension();

}  // namespace tolvane::app::webgames
