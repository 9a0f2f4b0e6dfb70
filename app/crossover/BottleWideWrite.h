#pragma once

#include <string_view>

namespace tolvane::app {

// A write into a bottle configuration that is not tied to one game (the graphics switches, the HUD toggles): a
// refusal names this where it would name the game.
inline constexpr std::string_view kBottleWideGame = "the game";

}  // namespace tolvane::app
