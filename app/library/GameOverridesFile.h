#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "core/catalogue/PerGameOverride.h"

// The per-game overrides in the support folder: compact JSON with "/" written as "\/", the flat array that
// alternates an application id and that game's override object. The good pairs are kept; a document of the wrong
// shape is moved aside, one with bad pairs copied aside.
namespace tolvane::app::statefiles {

inline constexpr const char* kGameOverridesFile = "game-overrides.json";

using GameOverrides = std::map<std::uint32_t, catalogue::PerGameOverride>;

GameOverrides loadGameOverrides(const std::filesystem::path& file);
std::string encodeGameOverrides(const GameOverrides& overrides);

}  // namespace tolvane::app::statefiles
