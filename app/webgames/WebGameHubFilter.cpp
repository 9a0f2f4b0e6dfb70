/*
 * Decides which entries the portal section and the games grid list. combinedEntries builds the one
 * list both start from; portals() and games() then walk it, drop what a filter rejects and keep
 * the order. Both end with matchesSearch, so the text narrows the two lists alike.
 */
#include "app/webgames/WebGameHubFilter.h"

#include "app/webgames/WebGameCatalog.h"

namespace tolvane::app::webgames {

namespace {

// Only the haystack is lower-cased here; the needle must arrive that way, or "RPG" would not be
// found in "RPG".
bool contains(std::string_view haystack, const QString& lowerNeedle) {
    return QString::fromUtf8(haystack.data(), static_cast<qsizetype>(haystack.size())).toLower().contains(lowerNeedle);
}

bool passesCollection(const WebGameEntry& entry, WebGameSetupMode collection, const std::set<std::string>& savedIDs) {
    switch (collection) {
    case WebGameSetupMode::all: return true;
    case WebGameSetupMode::readyToStart: return !entry.requiresOwnFiles;
    case WebGameSetupMode::multiplayer: return entry.isMultiplayer;
    case WebGameSetupMode::bringGameFiles: return entry.requiresOwnFiles;
    case WebGameSetupMode::saved: return savedIDs.contains(entry.id);
    }
    // Reached only by a value outside the enumeration; such a collection lists nothing.
    return false;
}

bool passesControls(const WebGameEntry& entry, WebGameControlType controls) {
    switch (controls) {
    case WebGameControlType::any: return true;
    case WebGameControlType::keyboardMouse: return entry.supportsKeyboardMouse;
    case WebGameControlType::gamepad: return entry.supportsGamepad;
    }
    return false;
}

}  // namespace

bool WebGameHubFilter::matchesSearch(const WebGameEntry& entry) const {
    const QString query = searchOrURLText.trimmed().toLower();
    if (query.isEmpty()) return true;
    // "play.example" leaves the lists whole, while "v1.5 maps" has a space and is searched as
    // text.
    if (query.contains(u'.') && !query.contains(u' ')) return true;
    return contains(entry.title, query) || contains(rawValue(entry.genre), query) ||
           contains(entry.engineBadge, query) || contains(entry.description, query);
}

std::vector<WebGameEntry> WebGameHubFilter::portals(const std::vector<WebGameEntry>& combined,
                                                    const std::set<std::string>& savedIDs) const {
    std::vector<WebGameEntry> kept;
    if (genre != WebGameGenre::all && genre != WebGameGenre::portals) return kept;
    // Ready to Start lets portals through without a look at requiresOwnFiles, whereas games() does
    // test that flag.
    if (collection != WebGameSetupMode::all && collection != WebGameSetupMode::readyToStart &&
        collection != WebGameSetupMode::saved) {
        return kept;
    }
    for (const WebGameEntry& entry : combined) {
        if (!entry.isPortal) continue;
        if (collection == WebGameSetupMode::saved && !savedIDs.contains(entry.id)) continue;
        if (matchesSearch(entry)) kept.push_back(entry);
    }
    return kept;
}

std::vector<WebGameEntry> WebGameHubFilter::games(const std::vector<WebGameEntry>& combined,
                                                  const std::set<std::string>& savedIDs) const {
    std::vector<WebGameEntry> kept;
    for (const WebGameEntry& entry : combined) {
        if (entry.isPortal && genre != WebGameGenre::portals) continue;
        // Under the genre Portals this compares the entry's own genre, not isPortal: a portal
        // filed under another genre is dropped from the grid.
        if (genre != WebGameGenre::all && entry.genre != genre) continue;
        // Portals listed under the genre Portals pass through here too, so the controls filter
        // applies to them in the grid though not in the portal section.
        if (!passesCollection(entry, collection, savedIDs) || !passesControls(entry, controls)) continue;
        if (matchesSearch(entry)) kept.push_back(entry);
    }
    return kept;
}

std::vector<WebGameEntry> combinedEntries(const std::vector<WebGameEntry>& customEntries) {
    // Entries that share an id are not merged; each stays in the list.
    std::vector<WebGameEntry> all = customEntries;
    all.insert(all.end(), catalog::portals().begin(), catalog::portals().end());
    all.insert(all.end(), catalog::games().begin(), catalog::games().end());
    return all;
}

}  // namespace tolvane::app::webgames
