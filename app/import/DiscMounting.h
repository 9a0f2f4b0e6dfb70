#pragma once

#include <filesystem>

#include "app/platform/discs/DiscImages.h"

namespace tolvane::app::importer {

// The folder of a disc image, reused when the image is available already (`mountedByUs` false) or made now.
// Throws GameImportError::mountFailed with the reason. The lookup and the detach are
// platform::discs::existingMountPoint and platform::discs::detachMountPoint.
platform::discs::DiscMount mountDiscImageWithOrigin(
    const std::filesystem::path& image, const platform::discs::DiscTools& tools = platform::discs::DiscTools::system());

}  // namespace tolvane::app::importer
