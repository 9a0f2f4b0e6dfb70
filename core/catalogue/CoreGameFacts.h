#pragma once

#include <cstdint>
#include <optional>

#include "core/catalogue/GameDefinition.h"
#include "core/model/TargetFacts.h"

namespace tolvane::catalogue {

// The core library's short list of known games: ten rows of the built-in catalogue, with the library's own
// titles and advice where they differ. Absent for any other application id.
std::optional<GameDefinition> coreLibraryDefinition(std::uint32_t appID);
std::optional<model::TargetFacts> coreLibraryFacts(std::uint32_t appID);

}  // namespace tolvane::catalogue
