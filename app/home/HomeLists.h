#pragma once

#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "app/home/HomeInputs.h"
#include "app/home/ShelfFilter.h"
#include "app/home/SpotlightEntry.h"
#include "app/import/ImportedGame.h"
#include "app/library/SteamAccountData.h"
#include "core/catalogue/DiscoveryFilters.h"

namespace tolvane::app::home {

// The curated spotlight ids, in curated order.
inline constexpr std::array<std::uint32_t, 9> kCuratedSpotlightIDs = {1174180, 1091500, 1086940, 1593500, 1245620,
                                                                      1145350, 292030,  367520,  1782210};
inline constexpr std::size_t kSpotlightLimit = 6;

// The three discovery filters of the page.
struct DiscoverySelection {
    catalogue::GameGenre genre = catalogue::GameGenre::all;
    catalogue::GameCollectionFilter collection = catalogue::GameCollectionFilter::all;
    catalogue::GameControlFilter control = catalogue::GameControlFilter::any;

    // Any filter differs from its first case.
    bool isActive() const;
    friend bool operator==(const DiscoverySelection&, const DiscoverySelection&) = default;
};

// What the discovery filters ask of one game, answered once per store publish.
struct DiscoveryFacts {
    catalogue::GameGenre genre = catalogue::GameGenre::action;
    // Whether the game belongs to each collection, by GameCollectionFilter order ("all" always).
    std::array<bool, catalogue::kAllGameCollectionFilters.size()> collections{};
    bool controller = false;
    bool keyboardMouse = false;

    bool passes(const DiscoverySelection& selection) const;
    friend bool operator==(const DiscoveryFacts&, const DiscoveryFacts&) = default;
};

// A Steam or catalogue entry: its filing from its id and title, Steam's app info (when the store read one), its
// definition and whether it is saved. Never "Classic .exe & Local".
DiscoveryFacts steamDiscoveryFacts(const SpotlightEntry& entry, const steam::AppInfoSummary* info, bool saved);
// An imported game: its filing from its title alone. Always "Classic .exe & Local", never "Auto-Tuned".
DiscoveryFacts importedDiscoveryFacts(const importer::ImportedGame& game, bool saved);

struct GalleryRow {
    SpotlightEntry entry;
    DiscoveryFacts facts;

    friend bool operator==(const GalleryRow&, const GalleryRow&) = default;
};

struct ImportedRow {
    importer::ImportedGame game;
    QString key;
    std::int64_t localMinutes = 0;
    DiscoveryFacts facts;

    friend bool operator==(const ImportedRow&, const ImportedRow&) = default;
};

// One cell of the shelf's grid or list: a Steam or catalogue entry (ranked from 1 under Most Played, else 0) or an
// imported game.
struct ShelfCell {
    std::variant<SpotlightEntry, ImportedRow> item;
    int rank = 0;

    const SpotlightEntry* entry() const { return std::get_if<SpotlightEntry>(&item); }
    const ImportedRow* imported() const { return std::get_if<ImportedRow>(&item); }
    friend bool operator==(const ShelfCell&, const ShelfCell&) = default;
};

// The shelf's cells in the order the page shows them: under Most Played the ranked entries, then the imported
// games; under any other shelf the imported games first, then the entries without rank.
std::vector<ShelfCell> shelfCells(ShelfFilter mode, const std::vector<SpotlightEntry>& entries,
                                  const std::vector<ImportedRow>& imported);

// Every list of the home page before the page's own filters: derived together from one reading of the store, so
// a change of the shelf or of a filter only picks from them.
struct HomeLists {
    std::vector<SpotlightEntry> spotlight;
    // By ShelfFilter order.
    std::array<std::vector<GalleryRow>, kAllShelfFilters.size()> gallery;
    // The imported games of the shown kinds in list order, and those played here, most played first.
    std::vector<ImportedRow> imported;
    std::vector<ImportedRow> importedMostPlayed;

    const std::vector<GalleryRow>& entries(ShelfFilter filter) const {
        return gallery[static_cast<std::size_t>(filter)];
    }
    const std::vector<ImportedRow>& importedGames(ShelfFilter filter) const;
    // The shelf's games before the discovery filters: the chip's number.
    int galleryCount(ShelfFilter filter) const;
};

// The lists of the inputs as they stand now. Names are ordered as the user's locale orders them, ignoring case;
// ties the rules leave open go by application id.
HomeLists deriveHomeLists(const HomeInputs& inputs);

// The spotlight entry a stored position reads: below 0 the first, past the end the last; none when empty.
const SpotlightEntry* activeSpotlight(const std::vector<SpotlightEntry>& spotlight, int index);

}  // namespace tolvane::app::home
