#pragma once

#include <filesystem>
#include <optional>

#include "app/artwork/ExtractedArt.h"

namespace tolvane::app::artwork {

// The front-end pictures of a game's texture packs, each noted "<pack file> · <texture name>".
struct EATPKPack {
    std::optional<ExtractedArt> splash;     // wide
    std::optional<ExtractedArt> logo;       // wide
    std::optional<ExtractedArt> badgeIcon;  // an icon
};

EATPKPack extractEATPKPack(const std::filesystem::path& gameFolder);

}  // namespace tolvane::app::artwork
