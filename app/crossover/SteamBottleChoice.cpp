/*
 * Picks the Steam bottle from a list of names, with the Steam test supplied by the caller. The
 * second function turns the first one's name back into an index and adds a fallback.
 */
#include "app/crossover/SteamBottleChoice.h"

#include <algorithm>

#include "app/paths/CrossOverLayout.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app {

std::optional<std::string> steamBottleAmong(const std::vector<std::string>& names,
                                            const std::optional<std::string>& savedChoice,
                                            const std::function<bool(std::size_t index)>& holdsSteam) {
    // The saved name must match exactly, case included, and `holdsSteam` is not asked about it.
    if (savedChoice && std::ranges::find(names, *savedChoice) != names.end()) return savedChoice;
    std::optional<std::string> firstWithSteam;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        if (!holdsSteam(index)) continue;
        // Ends the search even when another bottle was remembered: with "Games" and then "steam"
        // both holding Steam, "steam" is returned.
        if (text::equalsIgnoringAsciiCase(name, CrossOverEngine::layout::kFallbackBottle)) return name;
        if (!firstWithSteam) firstWithSteam = name;
    }
    return firstWithSteam;
}

std::size_t wineSteamBottleAmong(const std::vector<std::string>& names, const std::optional<std::string>& savedChoice,
                                 const std::function<bool(std::size_t index)>& holdsSteam) {
    const std::string chosen = steamBottleAmong(names, savedChoice, holdsSteam)
                                   .value_or(std::string(CrossOverEngine::layout::kFallbackBottle));
    const auto found = std::ranges::find(names, chosen);
    // Index 0 stands for "not listed" here, which is a valid index only because the list is not
    // empty.
    return found != names.end() ? static_cast<std::size_t>(found - names.begin()) : 0;
}

}  // namespace tolvane::app
