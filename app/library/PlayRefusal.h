#pragma once

#include <optional>
#include <string>

#include "app/library/SteamGame.h"

namespace tolvane::app {

// Why a Steam game cannot start now, as every road that starts one says it: none when it can.
std::optional<std::string> playRefusal(const SteamGame& game);

}  // namespace tolvane::app
