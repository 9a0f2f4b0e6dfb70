#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/GameDefinition.h"

namespace tolvane::catalogue {

// The built-in catalogue of Windows titles, in its fixed order. Built once, on first use, and read-only after.
const std::vector<GameDefinition>& definitions();

// The row of an application id, or null.
const GameDefinition* definition(std::uint32_t appID);
// The row's facts, or TargetFacts::unknown.
model::TargetFacts facts(std::uint32_t appID);
// The row's executable names in table order, or an empty list.
std::vector<std::string> knownProcessNames(std::uint32_t appID);

}  // namespace tolvane::catalogue
