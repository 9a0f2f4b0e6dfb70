/*
 * Files a game under a genre with its control and player flags. An application id is looked up
 * first in a built-in map, and the co-op flag is then added from a separate set of ids. An id
 * outside the map is filed by words in its title, and a title without such a word ends up as an
 * action game. The map and the set are built on first use and stay unchanged afterwards, so
 * lookups share them by reference.
 */
#include "core/catalogue/Discovery.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/text/AsciiCase.h"

namespace tolvane::catalogue {
namespace {

using G = GameGenre;

struct DiscoveryGroup {
    GameGenre genre;
    bool controller;
    bool keyboardMouse;
    bool multiplayer;
    std::vector<std::uint32_t> appIDs;
};

// Games with the same genre and flags share one group, which is flattened here into one map entry
// per id. To file another game, add its id to the group whose four values fit it.
const std::unordered_map<std::uint32_t, DiscoveryMetadata>& discoveryByAppID() {
    static const std::unordered_map<std::uint32_t, DiscoveryMetadata> map = [] {
        const std::vector<DiscoveryGroup> groups{
            {G::action,
             true,
             true,
             true,
             {1174180, 271590, 3240220, 2215430, 1888160, 1364780, 1778820, 386180, 223750}},
            {G::action,
             true,
             true,
             false,
             {2358720, 2322010, 1593500, 1817070, 2420110, 2561580, 1888930, 814380, 1627720, 2050650, 1196590, 2124490,
              870780, 1145350, 894020, 3564860}},
            {G::rpg,
             true,
             true,
             false,
             {1091500, 292030, 990080, 1716740, 2054970, 1903340, 1771300, 2909400, 377160, 489830, 1687950}},
            {G::rpg, true, true, true, {1245620, 1086940, 2246340, 1446780, 39210}},
            {G::rpg, false, true, true, {1284210}},
            {G::shooters,
             true,
             true,
             true,
             {1808500, 2183900, 553850, 548430, 1085660, 1172470, 578080, 359550, 397540, 2073850, 2767030}},
            {G::shooters, false, true, true, {730}},
            {G::strategy, false, true, true, {289070, 813780, 1466860, 570, 1124300, 1128810}},
            {G::strategy, false, true, false, {1366540}},
            {G::racing, true, true, true, {2483190, 2225070}},
            {G::racing, true, true, false, {284160}},
            {G::sandbox, false, true, true, {1782210}},
            {G::sandbox, true, true, true, {1623730, 275850, 413150, 892970}},
            {G::sandbox, true, true, false, {753640, 367520, 264710}},
        };
        std::unordered_map<std::uint32_t, DiscoveryMetadata> built;
        for (const DiscoveryGroup& group : groups) {
            for (std::uint32_t appID : group.appIDs) {
                // The last two values are isCoop and isSinglePlayer, so each entry starts as
                // single-player and not co-op; discoveryMetadata adds co-op later. With
                // try_emplace, an id listed in two groups would keep the filing of the earlier
                // one.
                built.try_emplace(appID, DiscoveryMetadata{group.genre, group.controller, group.keyboardMouse,
                                                           group.multiplayer, false, true});
            }
        }
        return built;
    }();
    return map;
}

// Consulted only for ids that discoveryByAppID also holds. An id added here alone would still be
// filed by its title and come back with isCoop false.
const std::unordered_set<std::uint32_t>& knownCoopAppIDs() {
    static const std::unordered_set<std::uint32_t> set{1174180, 271590,  3240220, 2215430, 1245620, 1086940, 2246340,
                                                       1446780, 1808500, 2183900, 553850,  548430,  1085660, 397540,
                                                       1623730, 275850,  413150,  892970,  1782210, 289070,  813780,
                                                       1466860, 1284210, 39210,   2483190};
    return set;
}

// Words must be in lower case, since only the title is lowered before the search. They match
// inside longer words too: "empire" finds "Age of Empires". The space in "f1 " is part of the
// match, so "F1 23" is found but a title ending in "F1" is not.
struct TitleWords {
    std::vector<std::string_view> words;
    DiscoveryMetadata metadata;
};

// Tried in order; the first group with a word in the title decides.
const std::array<TitleWords, 5> kTitleWords{{
    {{"need for speed", "forza", "race", "rally", "drift", "trackmania", "f1 ", "beamng", "kart"},
     {G::racing, true, true, false, false, true}},
    {{"civilization", "empire", "strategy", "chess", "dyson", "factorio", "cities", "risk", "humankind"},
     {G::strategy, false, true, true, false, true}},
    {{"counter-strike", "shooter", "call of duty", "doom", "quake", "halo", "battlefield", "borderlands", "finals",
      "apex", "pubg", "destiny"},
     {G::shooters, true, true, true, false, true}},
    {{"rpg", "witcher", "skyrim", "fallout", "diablo", "final fantasy", "baldur", "persona", "cyberpunk"},
     {G::rpg, true, true, false, false, true}},
    {{"craft", "valley", "terraria", "valheim", "subnautica", "palworld"}, {G::sandbox, true, true, true, false, true}},
}};

}  // namespace

DiscoveryMetadata discoveryMetadata(std::uint32_t appID, std::string_view title) {
    const auto& entries = discoveryByAppID();
    const auto found = entries.find(appID);
    if (found == entries.end()) return inferDiscoveryMetadata(title);
    DiscoveryMetadata metadata = found->second;
    // 1245620 is in the set and becomes co-op; 730 is not and stays multiplayer without co-op.
    metadata.isCoop = metadata.isCoop || knownCoopAppIDs().contains(appID);
    return metadata;
}

// Group order settles titles that fit more than one: "Kart Empire" would be filed under racing,
// because that group is searched before strategy.
DiscoveryMetadata inferDiscoveryMetadata(std::string_view title) {
    const std::string lowered = text::asciiLowercased(title);
    for (const TitleWords& group : kTitleWords) {
        for (std::string_view word : group.words) {
            if (lowered.find(word) != std::string::npos) return group.metadata;
        }
    }
    // The same values as a default-constructed DiscoveryMetadata. An empty title also ends here,
    // as no word can be found in it.
    return DiscoveryMetadata{G::action, true, true, false, false, true};
}

std::size_t discoveryEntryCount() { return discoveryByAppID().size(); }
std::size_t knownCoopCount() { return knownCoopAppIDs().size(); }

}  // namespace tolvane::catalogue
