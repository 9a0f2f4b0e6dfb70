#pragma once

#include <filesystem>
#include <optional>

#include "app/artwork/ExtractedArt.h"

namespace tolvane::app::artwork {

// The pictures of a Windows program's resources: the largest wide picture of its bitmaps and embedded picture
// files (at least 240 x 140), and its largest icon (at least 24 wide).
struct PEArtResult {
    std::optional<ExtractedArt> wideSplash;  // noted "<file> · RT_BITMAP" or "<file> · RT_RCDATA"
    std::optional<ExtractedArt> icon;        // noted "<file> · RT_ICON"
};

// Sizes are read from the resources' headers; only the two winners are decoded. Never fails.
PEArtResult extractFromPEExecutable(const std::filesystem::path& program);

}  // namespace tolvane::app::artwork
