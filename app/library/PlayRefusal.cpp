/*
 * Builds the refusal sentence from the game's name when isPlayable() says no.
 */
#include "app/library/PlayRefusal.h"

namespace tolvane::app {

std::optional<std::string> playRefusal(const SteamGame& game) {
    if (game.isPlayable()) return std::nullopt;
    return game.name.toStdString() + " is still downloading in Steam.";
}

}  // namespace tolvane::app
