#pragma once

#include <array>

#include "emu/formats/ConsoleSystem.h"

namespace zentaris::registry {

// The 33 systems the catalogues list, in the order shown to the user (grouped by family); never `Unknown`.
const std::array<formats::ConsoleSystem, 33>& catalogue_systems();

}  // namespace zentaris::registry
