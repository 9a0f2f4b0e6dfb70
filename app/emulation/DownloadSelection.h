#pragma once

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::emulation {

// Whether "download all missing" fetches the entry: not installed, and of a kind that downloads a release
// (built-in cores need nothing, source companions are built by the user).
bool isMissingDownload(const ZentDownloadEntry& entry);

}  // namespace tolvane::app::emulation
