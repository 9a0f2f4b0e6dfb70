/*
 * Turns a game that is not playable into a sentence saying why, and a playable one into no value.
 */
#include "app/launch/PlayRefusal.h"

namespace tolvane::app::launch {

std::optional<std::string> playRefusal(const SteamGame& game) {
    if (game.isPlayable()) return std::nullopt;
    return game.name.toStdString() + " is still downloading in Steam.";
}

}  // namespace tolvane::app::launch
