#pragma once

#include <QString>

#include <set>
#include <string>
#include <vector>

#include "app/webgames/WebGameEntry.h"

// What the hub lists for its filters and the address field's text. Both lists come from one combined list: the
// user's entries, then the built-in portals, then the built-in games, each in its own order.
namespace tolvane::app::webgames {

struct WebGameHubFilter {
    QString searchOrURLText;
    WebGameGenre genre = WebGameGenre::all;
    WebGameSetupMode collection = WebGameSetupMode::all;
    WebGameControlType controls = WebGameControlType::any;

    // The trimmed, lower-cased text is found in the title, the genre's shown name, the badge or the description.
    // Empty text, and text with a dot and no space (an address being typed), match everything.
    bool matchesSearch(const WebGameEntry& entry) const;

    // The portal section: portals only, never for a genre other than All or Portals or for the Play Together and
    // Bring Game Files collections; the controls filter plays no part.
    std::vector<WebGameEntry> portals(const std::vector<WebGameEntry>& combined,
                                      const std::set<std::string>& savedIDs) const;
    // The games grid: every filter applies; portals are listed here only under the genre Portals.
    std::vector<WebGameEntry> games(const std::vector<WebGameEntry>& combined,
                                    const std::set<std::string>& savedIDs) const;
};

// The user's entries, then the built-in portals and games.
std::vector<WebGameEntry> combinedEntries(const std::vector<WebGameEntry>& customEntries);

}  // namespace tolvane::app::webgames
