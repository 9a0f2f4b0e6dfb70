#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SteamGame.h"
#include "core/patchers/BottleState.h"

// The machine-readable lines of the live launch verification, each one line without its line feed.
namespace tolvane::app::startup {

struct BottleLineFacts {
    std::string bottleName;
    std::size_t gameCount = 0;
    std::optional<std::string> steamAccount;
    // Absent when the bottle configuration could not be read: every flag then reads false.
    std::optional<patchers::GraphicsState> graphics;
    std::optional<patchers::HUDState> hud;
};

std::string bottleLine(const BottleLineFacts& facts);
std::string notFoundLine(std::uint32_t appID, const std::vector<SteamGame>& games);
std::string startingLine(const SteamGame& game);
std::string tickLine(int tick, bool running, const std::string& phaseLabel, std::size_t wineWindows);
std::string resultLine(bool launched, bool stoppedCleanly);

}  // namespace tolvane::app::startup
