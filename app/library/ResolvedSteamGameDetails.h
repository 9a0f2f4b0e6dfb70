#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/library/SteamAccountData.h"
#include "core/catalogue/DiscoveryFilters.h"
#include "core/catalogue/GameDefinition.h"
#include "core/steam/AppInfoSummary.h"

namespace tolvane::app {

// The colours a pill or chip may take: each is a named colour of the design system's theme, which the views
// look up by themeColourName().
enum class PillTint {
    primary,
    secondary,
    accent,
    green,
    cyan,
    blue,
    purple,
    indigo,
    teal,
    yellow,
    orange,
    mint,
    pink,
    red
};
std::string_view themeColourName(PillTint tint);

// A short labelled fact: its text, the name of its symbol and its colour.
struct GamePill {
    std::string label;
    std::string_view symbol;
    PillTint tint = PillTint::secondary;

    friend bool operator==(const GamePill&, const GamePill&) = default;
};

// Everything known of one Steam application id, brought together for display: Steam's app info summary (when
// the store read one), the built-in catalogue row (when the catalogue knows the id) and the catalogue's
// discovery filing (always). Built fresh wherever it is shown; it keeps nothing.
//
// Single player, co-op and multiplayer come from the summary when its category set is not empty, else from the
// discovery filing. Every other Steam flag comes from the summary alone.
struct ResolvedSteamGameDetails {
    std::uint32_t appID = 0;
    std::string title;
    std::optional<steam::AppInfoSummary> info;
    // Points into the catalogue's fixed table.
    const catalogue::GameDefinition* definition = nullptr;
    catalogue::DiscoveryMetadata discovery;

    // The id's app info, its catalogue row and its filing; the title is kept as given.
    static ResolvedSteamGameDetails resolve(std::uint32_t appID, std::string title, const SteamAppInfo& appInfo);

    bool isSinglePlayer() const;
    bool isCoop() const;
    bool isMultiplayer() const;

    // Single player, co-op, split screen, PvP or multiplayer, cross-platform; possibly none.
    std::vector<GamePill> playModePills() const;
    // The controller pill first, then the platform and Steam feature pills; never empty.
    std::vector<GamePill> featurePills() const;
    // Steam's genres, else the filing's genre name.
    std::string genreText() const;
    // Steam's platforms in its order, else Windows (with macOS for a catalogue title with a native port).
    std::string platformText() const;
    // The strongest play-together signal in a word or two, down to "Single-Player".
    std::string compactCoopBadge() const;

private:
    // The summary decides the three play modes only when it has categories.
    bool summaryDecidesModes() const;
};

}  // namespace tolvane::app
