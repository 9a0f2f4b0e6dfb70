/*
 * Builds the home page's lists in one pass over the inputs: the spotlight, one gallery per shelf
 * mode and the imported games, with each gallery and imported row carrying the facts that the
 * discovery filters test. deriveHomeLists does the work, sorting index vectors over the library
 * rather than the games themselves and filling in facts through a cache that lives for that one
 * call. The result holds copies of the games but plain pointers to catalogue definitions, so those
 * must outlive it. The remaining functions answer questions about finished lists: whether a row
 * passes the filters, how the shelf's cells are arranged and which spotlight entry is active.
 */
#include "app/home/HomeLists.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "app/home/HomeRules.h"
#include "app/import/ImportedGamesModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/SteamLibrary.h"
#include "core/catalogue/Discovery.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app::home {

namespace {

using catalogue::GameCollectionFilter;
using catalogue::GameControlFilter;
using catalogue::GameGenre;

// The enumerator's numeric value is the array index, so a new enumerator also needs a slot in the
// array it indexes.
constexpr std::size_t slot(GameCollectionFilter filter) { return static_cast<std::size_t>(filter); }
constexpr std::size_t slot(ShelfFilter filter) { return static_cast<std::size_t>(filter); }

// An id outside the curated list yields the list's size, which sorts it behind the curated ones
// and leaves uncurated ids tied with each other.
std::size_t curatedPosition(std::uint32_t appID) {
    const auto found = std::find(kCuratedSpotlightIDs.begin(), kCuratedSpotlightIDs.end(), appID);
    return static_cast<std::size_t>(found - kCuratedSpotlightIDs.begin());
}

// The position of each text in the locale's case-insensitive order; equal texts share a position. The texts are
// case-folded before they are keyed: under the C locale a collator's sort keys keep letter case.
std::vector<int> collationRanks(const std::vector<QString>& texts) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Keys are built once per text, so the sort compares ready keys instead of collating the
    // strings again at each comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts) keys.push_back(collator.sortKey(text.toCaseFolded()));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<int> ranks(texts.size());
    int rank = 0;
    for (std::size_t at = 0; at < order.size(); ++at) {
        // The rank jumps to the sorted position when the key changes, so ranks can have gaps: "b",
        // "A", "a" sort as A, a, b and yield 2, 0, 0. Ranks are comparable only within one call's
        // result.
        if (at > 0 && keys[order[at - 1]].compare(keys[order[at]]) != 0) rank = static_cast<int>(at);
        ranks[order[at]] = rank;
    }
    return ranks;
}

// What the orders read of each store game, read once.
struct GameFacts {
    std::int64_t minutes = 0;
    bool blocked = false;
    bool playable = false;
    // Position from curatedPosition; lower comes first.
    std::size_t curated = 0;
    int nameRank = 0;
};

// Fills what Steam and imported games have in common. The slot for `all` is set here so that
// passes() can look up the chosen collection without a special case; the callers set the other
// slots that apply to them.
DiscoveryFacts filed(const catalogue::DiscoveryMetadata& metadata) {
    DiscoveryFacts facts;
    facts.genre = metadata.genre;
    facts.collections[slot(GameCollectionFilter::all)] = true;
    facts.controller = metadata.supportsController;
    facts.keyboardMouse = metadata.supportsKeyboardMouse;
    return facts;
}

// Facts of one entry, shared by the lists that show the same id under the same title.
class SteamFactsCache {
public:
    // Keeps references only, so both arguments must outlive the cache.
    SteamFactsCache(const SteamAppInfo& appInfo, const QSet<QString>& saved) : appInfo_(appInfo), saved_(saved) {}

    // Holds one result per id and recomputes it when the title differs, because the title also
    // feeds the facts: a game whose library name differs from its catalogue title is worked out
    // again and replaces the earlier result. The definition is not compared, so callers must pass
    // the one belonging to the id.
    DiscoveryFacts operator()(const SpotlightEntry& entry) {
        auto [found, inserted] = cache_.try_emplace(entry.appID);
        // The check of `inserted` matters for an entry with an empty title, which would otherwise
        // match the freshly made blank slot and return default facts.
        if (!inserted && found->second.first == entry.title) return found->second.second;
        const auto info = appInfo_.find(entry.appID);
        DiscoveryFacts facts = steamDiscoveryFacts(entry, info == appInfo_.end() ? nullptr : &info->second,
                                                   saved_.contains(steamGameKey(entry.appID)));
        found->second = {entry.title, facts};
        return facts;
    }

private:
    const SteamAppInfo& appInfo_;
    const QSet<QString>& saved_;
    std::unordered_map<std::uint32_t, std::pair<QString, DiscoveryFacts>> cache_;
};

}  // namespace

bool DiscoverySelection::isActive() const {
    return genre != GameGenre::all || collection != GameCollectionFilter::all || control != GameControlFilter::any;
}

// The three filters are combined with "and"; a filter left at its neutral value lets the row
// through.
bool DiscoveryFacts::passes(const DiscoverySelection& selection) const {
    if (selection.genre != GameGenre::all && selection.genre != genre) return false;
    if (!collections[slot(selection.collection)]) return false;
    switch (selection.control) {
    case GameControlFilter::any: return true;
    case GameControlFilter::controller: return controller;
    case GameControlFilter::keyboardMouse: return keyboardMouse;
    }
    // Reached only by a value outside the enumerators, which then matches nothing.
    return false;
}

// Merges two sources, the catalogue's metadata and the account's app info, where a yes from either
// is enough. `info` may be null when the account knows nothing of the id; the catalogue then
// answers alone.
DiscoveryFacts steamDiscoveryFacts(const SpotlightEntry& entry, const steam::AppInfoSummary* info, bool saved) {
    const catalogue::DiscoveryMetadata metadata = catalogue::discoveryMetadata(entry.appID, entry.title.toStdString());
    DiscoveryFacts facts = filed(metadata);
    const bool infoCoop = info != nullptr && info->isCoop();
    const bool infoMultiplayer = info != nullptr && info->isMultiplayer();
    facts.collections[slot(GameCollectionFilter::coop)] = infoCoop || metadata.isCoop;
    // Co-op counts as playing together, so a row in the co-op collection is in this one too.
    facts.collections[slot(GameCollectionFilter::playTogether)] =
        infoCoop || infoMultiplayer || metadata.isCoop || metadata.isMultiplayer;
    facts.collections[slot(GameCollectionFilter::nativeMac)] =
        (entry.definition != nullptr && entry.definition->hasNativeHostBuild()) ||
        (info != nullptr && info->hasNativeHostBuild());
    // The optimizer's settings targets are exactly the catalogue rows with a settings format and path, so the
    // row answers for the bottle without a look at its files.
    facts.collections[slot(GameCollectionFilter::autoTuned)] =
        entry.definition != nullptr && entry.definition->supportsAutoSettings();
    facts.collections[slot(GameCollectionFilter::saved)] = saved;
    // Replaces the value from filed() with the wider answer; keyboard and mouse support stays as
    // the metadata gave it.
    facts.controller = (info != nullptr && info->controllerLabel().has_value()) || metadata.supportsController;
    return facts;
}

// An imported game has no Steam id to look up, so genre, co-op and control support are inferred
// from its title alone.
DiscoveryFacts importedDiscoveryFacts(const importer::ImportedGame& game, bool saved) {
    const catalogue::DiscoveryMetadata metadata = catalogue::inferDiscoveryMetadata(game.title);
    DiscoveryFacts facts = filed(metadata);
    facts.collections[slot(GameCollectionFilter::coop)] = metadata.isCoop;
    facts.collections[slot(GameCollectionFilter::playTogether)] = metadata.isCoop || metadata.isMultiplayer;
    facts.collections[slot(GameCollectionFilter::nativeMac)] = game.kind == importer::ImportedGameKind::macApp;
    facts.collections[slot(GameCollectionFilter::classicLocal)] = true;
    facts.collections[slot(GameCollectionFilter::saved)] = saved;
    return facts;
}

const std::vector<ImportedRow>& HomeLists::importedGames(ShelfFilter filter) const {
    // Static so that the returned reference stays valid for a shelf without imported games.
    static const std::vector<ImportedRow> none;
    switch (filter) {
    case ShelfFilter::all:
    case ShelfFilter::installed: return imported;
    case ShelfFilter::mostPlayed: return importedMostPlayed;
    case ShelfFilter::picks: return none;
    }
    return none;
}

int HomeLists::galleryCount(ShelfFilter filter) const {
    return static_cast<int>(entries(filter).size() + importedGames(filter).size());
}

// Imported games lead the shelf, except in Most Played, where they follow the ranked entries. Rank
// 0 means unranked: two entries and one imported game give ranks 1, 2, 0 there. Ranks count the
// entries passed in, so leaving one out beforehand moves the later ones up.
std::vector<ShelfCell> shelfCells(ShelfFilter mode, const std::vector<SpotlightEntry>& entries,
                                  const std::vector<ImportedRow>& imported) {
    std::vector<ShelfCell> cells;
    cells.reserve(entries.size() + imported.size());
    const bool ranked = mode == ShelfFilter::mostPlayed;
    if (!ranked) {
        for (const ImportedRow& row : imported) cells.push_back({row, 0});
    }
    for (std::size_t at = 0; at < entries.size(); ++at) {
        cells.push_back({entries[at], ranked ? static_cast<int>(at) + 1 : 0});
    }
    if (ranked) {
        for (const ImportedRow& row : imported) cells.push_back({row, 0});
    }
    return cells;
}

// Clamps rather than rejects a stale index: with five entries, 9 selects the last and -1 the
// first. The pointer refers into the vector and is valid only until that vector changes.
const SpotlightEntry* activeSpotlight(const std::vector<SpotlightEntry>& spotlight, int index) {
    if (spotlight.empty()) return nullptr;
    const auto last = static_cast<int>(spotlight.size()) - 1;
    return &spotlight[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

HomeLists deriveHomeLists(const HomeInputs& inputs) {
    HomeLists lists;
    const GameQueries& queries = inputs.queries;
    const std::vector<SteamGame>& games = std::as_const(inputs.library).games();
    const SteamAppInfo& appInfo = inputs.account.steamAppInfo();
    const QStringList savedList = queries.savedGameKeys();
    const QSet<QString> saved(savedList.begin(), savedList.end());
    // Refers to `appInfo` and `saved`, which therefore have to stay alive and unchanged until the
    // last list is filled.
    SteamFactsCache factsOf(appInfo, saved);

    std::unordered_map<std::uint32_t, std::size_t> gameIndex;
    std::vector<QString> names;
    names.reserve(games.size());
    for (std::size_t at = 0; at < games.size(); ++at) {
        // If an id occurs twice in the library, the first occurrence is kept.
        gameIndex.try_emplace(games[at].appID, at);
        names.push_back(games[at].name);
    }
    const std::vector<int> nameRanks = collationRanks(names);
    // Gathered up front so the sort comparisons need no queries; `facts`, `games` and `nameRanks`
    // share the same index.
    std::vector<GameFacts> facts(games.size());
    for (std::size_t at = 0; at < games.size(); ++at) {
        const SteamGame& game = games[at];
        facts[at] = {queries.playtimeMinutes(game.appID), isBlocked(catalogue::definition(game.appID)),
                     game.isPlayable(), curatedPosition(game.appID), nameRanks[at]};
    }
    const auto entryOf = [&games](std::size_t at) {
        const SteamGame& game = games[at];
        return SpotlightEntry{game.appID, game.name, game, catalogue::definition(game.appID)};
    };

    // The spotlight: the Steam library's games in spotlight order, topped up from the curated ids.
    std::vector<std::size_t> order(games.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&facts, &games](std::size_t a, std::size_t b) {
        const GameFacts& x = facts[a];
        const GameFacts& y = facts[b];
        // Blocked games sink to the end but are not dropped, so they can still fill a short
        // spotlight. Uncurated games tie on position and are decided by size, larger first, then
        // by name.
        if (x.blocked != y.blocked) return !x.blocked;
        if (x.playable != y.playable) return x.playable;
        if (x.curated != y.curated) return x.curated < y.curated;
        if (games[a].sizeBytes != games[b].sizeBytes) return games[a].sizeBytes > games[b].sizeBytes;
        return x.nameRank < y.nameRank;
    });
    std::unordered_set<std::uint32_t> taken;
    for (const std::size_t at : order) {
        if (lists.spotlight.size() == kSpotlightLimit) break;
        if (taken.insert(games[at].appID).second) lists.spotlight.push_back(entryOf(at));
    }
    for (const std::uint32_t appID : kCuratedSpotlightIDs) {
        if (lists.spotlight.size() >= kSpotlightLimit) break;
        const catalogue::GameDefinition* definition = catalogue::definition(appID);
        // The insert comes last so that only an id that is really added gets marked as taken.
        // Unlike library games, blocked curated ones are skipped outright.
        if (definition == nullptr || isBlocked(definition) || !taken.insert(appID).second) continue;
        lists.spotlight.push_back({appID, QString::fromStdString(definition->title), std::nullopt, definition});
    }

    // All and Installed: the Steam library's games in gallery order; All then adds the catalogue's other rows.
    std::stable_sort(order.begin(), order.end(), [&facts](std::size_t a, std::size_t b) {
        const GameFacts& x = facts[a];
        const GameFacts& y = facts[b];
        // Here being playable outweighs being blocked, the reverse of the spotlight. The sort is
        // stable over the previous order, so full ties keep their spotlight order.
        if (x.minutes != y.minutes) return x.minutes > y.minutes;
        if (x.playable != y.playable) return x.playable;
        if (x.blocked != y.blocked) return !x.blocked;
        return x.nameRank < y.nameRank;
    });
    std::vector<GalleryRow>& all = lists.gallery[slot(ShelfFilter::all)];
    std::vector<GalleryRow>& installed = lists.gallery[slot(ShelfFilter::installed)];
    // From here on the set holds the ids already in All, which keeps the catalogue pass below from
    // adding them twice.
    taken.clear();
    for (const std::size_t at : order) {
        if (!taken.insert(games[at].appID).second) continue;
        SpotlightEntry entry = entryOf(at);
        // Has to be computed before the entry is moved into `all`.
        const DiscoveryFacts entryFacts = factsOf(entry);
        installed.push_back({entry, entryFacts});
        all.push_back({std::move(entry), entryFacts});
    }
    std::vector<GalleryRow>& picks = lists.gallery[slot(ShelfFilter::picks)];
    std::unordered_set<std::uint32_t> picked;
    // One walk serves two lists: each unblocked id becomes a pick, and those the library lacks are
    // also appended to All, in catalogue order.
    for (const catalogue::GameDefinition& definition : catalogue::definitions()) {
        if (isBlocked(&definition) || !picked.insert(definition.appID).second) continue;
        const QString title = QString::fromStdString(definition.title);
        const auto installedAt = gameIndex.find(definition.appID);
        SpotlightEntry pick{definition.appID, title, std::nullopt, &definition};
        // The pick carries the installed game but keeps the catalogue's title, which may differ
        // from the name shown under Installed.
        if (installedAt != gameIndex.end()) pick.installedGame = games[installedAt->second];
        picks.push_back({pick, factsOf(pick)});
        // Library ids are all in the set by now, so the row built below rightly has no installed
        // game.
        if (!taken.insert(definition.appID).second) continue;
        SpotlightEntry row{definition.appID, title, std::nullopt, &definition};
        all.push_back({row, factsOf(row)});
    }

    // Most Played: every id with play time that is a real game, most minutes first.
    std::vector<std::uint32_t> candidates;
    for (const auto& [appID, record] : inputs.account.steamPlaytime()) candidates.push_back(appID);
    for (const SteamGame& game : games) {
        // Library games missing from the account's records are candidates too, since the minutes
        // are asked of `queries` further down and not taken from those records.
        if (!inputs.account.steamPlaytime().contains(game.appID)) candidates.push_back(game.appID);
    }
    // Sorting makes duplicates adjacent, as `unique` requires, and sets the id order that later
    // settles ties.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<GalleryRow> played;
    std::vector<std::int64_t> playedMinutes;
    for (const std::uint32_t appID : candidates) {
        const std::int64_t minutes = queries.playtimeMinutes(appID);
        if (minutes <= 0 || !queries.isPlayedRealSteamGame(appID)) continue;
        SpotlightEntry entry{appID, {}, std::nullopt, catalogue::definition(appID)};
        // The title comes from the first source that has one: the library, the catalogue, then the
        // account's app info. If none knows the id, the entry stays in the list with an empty
        // title.
        if (const auto at = gameIndex.find(appID); at != gameIndex.end()) {
            entry.installedGame = games[at->second];
            entry.title = entry.installedGame->name;
        } else if (entry.definition != nullptr) {
            entry.title = QString::fromStdString(entry.definition->title);
        } else if (const auto info = appInfo.find(appID); info != appInfo.end()) {
            entry.title = QString::fromStdString(info->second.name);
        }
        const DiscoveryFacts entryFacts = factsOf(entry);
        played.push_back({std::move(entry), entryFacts});
        // Pushed in step with `played`, so one index addresses both.
        playedMinutes.push_back(minutes);
    }
    std::vector<QString> titles;
    titles.reserve(played.size());
    for (const GalleryRow& row : played) titles.push_back(row.entry.title);
    // Ranked afresh because these titles include games outside the library, which `nameRanks` does
    // not cover.
    const std::vector<int> titleRanks = collationRanks(titles);
    std::vector<std::size_t> playedOrder(played.size());
    std::iota(playedOrder.begin(), playedOrder.end(), std::size_t{0});
    // The candidates are in id order, so a stable sort leaves equal minutes and titles by id.
    std::stable_sort(playedOrder.begin(), playedOrder.end(), [&](std::size_t a, std::size_t b) {
        if (playedMinutes[a] != playedMinutes[b]) return playedMinutes[a] > playedMinutes[b];
        return titleRanks[a] < titleRanks[b];
    });
    std::vector<GalleryRow>& mostPlayed = lists.gallery[slot(ShelfFilter::mostPlayed)];
    mostPlayed.reserve(played.size());
    // The moves empty `played`, so titles and order must be settled first; each index occurs once
    // in `playedOrder`.
    for (const std::size_t at : playedOrder) mostPlayed.push_back(std::move(played[at]));

    // The imported games of the kinds the page shows; installers never.
    const launch::PlaytimeTracker& playtime = inputs.playtime;
    for (const importer::ImportedGame& game : std::as_const(inputs.importedGames).games()) {
        if (!isShownOnHome(game.kind)) continue;
        // The same key finds both the local play time and the saved state.
        const QString key = importedGameKey(game);
        lists.imported.push_back(
            {game, key, playtime.localMinutes(key.toStdString()), importedDiscoveryFacts(game, saved.contains(key))});
    }
    for (const ImportedRow& row : lists.imported) {
        if (row.localMinutes > 0) lists.importedMostPlayed.push_back(row);
    }
    // Equal minutes keep the order of `imported`: games with 30, 0, 90 and 30 minutes become 90,
    // then the two with 30 in their original order, and the unplayed one is left out.
    std::stable_sort(lists.importedMostPlayed.begin(), lists.importedMostPlayed.end(),
                     [](const ImportedRow& a, const ImportedRow& b) { return a.localMinutes > b.localMinutes; });
    return lists;
}

}  // namespace tolvane::app::home
