/*
 * Joins a game's achievement schema with the user's statistics into one list with counts.
 * parseAchievementProgress finds the game's "stats" map, visits each statistic that has "bits",
 * and treats each bit entry that is a map as one achievement. The user's data holds a value under
 * the same statistic ID, whose binary digits say what is unlocked, and may hold unlock times by
 * bit number. The counts are taken after the list is complete, and the percentages and points are
 * computed from those counts on request. Most helpers return pointers or references into the
 * parsed trees, so the trees have to stay alive during the walk.
 */
#include "core/steam/AchievementProgress.h"

#include <algorithm>
#include <cmath>

#include "core/steam/BinaryVdfTree.h"
#include "core/steam/TextVdf.h"
#include "core/text/CompletionPercent.h"

namespace tolvane::steam {
namespace {

const BinaryVdfMap kEmptyMap;

// Null both for a missing key and for a value that is not a map.
const BinaryVdfMap* mapAt(const BinaryVdfMap& map, std::string_view key) {
    const BinaryVdfValue* value = lookup(map, key);
    return value != nullptr ? value->asMap() : nullptr;
}

// The entries of a map ordered by their keys read as integers (anything else counts as 0); ties keep the map's
// own order.
std::vector<const BinaryVdfMap::value_type*> numericallyOrdered(const BinaryVdfMap& map) {
    // Plain text order would put "10" before "9"; the parsed number puts it after. The pointers
    // lead into the map, which has to outlive the result.
    std::vector<std::pair<std::int64_t, const BinaryVdfMap::value_type*>> keyed;
    keyed.reserve(map.size());
    for (const auto& entry : map) keyed.emplace_back(parseSignedDecimal(entry.first).value_or(0), &entry);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const BinaryVdfMap::value_type*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& [number, entry] : keyed) ordered.push_back(entry);
    return ordered;
}

// A display text: a string as it stands, or from a map of languages English first, else any other string.
std::optional<std::string> displayText(const BinaryVdfMap* display, std::string_view key) {
    if (display == nullptr) return std::nullopt;
    const BinaryVdfValue* value = lookup(*display, key);
    if (value == nullptr) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    const BinaryVdfMap* languages = value->asMap();
    if (languages == nullptr) return std::nullopt;
    // An "english" entry that is not a string is passed over, and the loop below then takes the
    // first string in the map's order.
    if (const BinaryVdfValue* english = lookup(*languages, "english"); english && english->asString()) {
        return *english->asString();
    }
    for (const auto& [language, text] : *languages) {
        if (text.asString() != nullptr) return *text.asString();
    }
    return std::nullopt;
}

// Numbers outside 0 to 31 are refused, because shifting a 32-bit value by 32 or more is undefined.
// With a statValue of 5, bits 0 and 2 are set and bit 1 is not.
bool bitIsSet(std::string_view bitNumber, std::uint32_t statValue) {
    const std::optional<std::int64_t> bit = parseSignedDecimal(bitNumber);
    return bit && *bit >= 0 && *bit <= 31 && ((statValue >> *bit) & 1U) != 0;
}

// Tries "cache", then "UserGameStats", and otherwise takes the root itself as the user's map. The
// result refers into root.
const BinaryVdfMap& userMapOf(const BinaryVdfMap& root) {
    if (const BinaryVdfMap* cache = mapAt(root, "cache")) return *cache;
    if (const BinaryVdfMap* stats = mapAt(root, "UserGameStats")) return *stats;
    return root;
}

}  // namespace

double SteamAchievementProgress::completionPercent() const {
    return text::completionPercent(unlockedCount, totalCount);
}

std::int64_t SteamAchievementProgress::roundedPercent() const {
    return text::roundedCompletionPercent(unlockedCount, totalCount);
}

std::string SteamAchievementProgress::formattedPercent() const {
    return text::formattedCompletionPercent(unlockedCount, totalCount);
}

std::int64_t SteamAchievementProgress::achievementPoints() const {
    // Without this test 0 of 0 would pass as complete and earn the extra 100. Beyond it, 7 of 10
    // gives 70 and 10 of 10 gives 200.
    if (totalCount <= 0 || unlockedCount <= 0) return 0;
    return 10 * unlockedCount + (unlockedCount == totalCount ? 100 : 0);
}

std::optional<SteamAchievementProgress> parseAchievementProgress(
    std::uint32_t appID, std::span<const std::uint8_t> schemaData,
    std::optional<std::span<const std::uint8_t>> userStatsData) {
    const BinaryVdfMap schema = parseBinaryVdf(schemaData);
    const BinaryVdfMap* game = mapAt(schema, std::to_string(appID));
    if (game == nullptr) {
        // When the app's own ID is not a key with a map, the first map in the schema is taken,
        // whatever its key.
        const auto firstMap = std::find_if(schema.begin(), schema.end(),
                                           [](const auto& entry) { return entry.second.asMap() != nullptr; });
        if (firstMap != schema.end()) game = firstMap->second.asMap();
    }
    if (game == nullptr) return std::nullopt;
    const BinaryVdfMap* stats = mapAt(*game, "stats");
    if (stats == nullptr) return std::nullopt;

    SteamAchievementProgress progress;
    progress.appID = appID;
    if (const BinaryVdfValue* name = lookup(*game, "gamename"); name && name->asString()) {
        progress.gameName = *name->asString();
    }

    // Kept in a named variable because user refers into it. Without a statistics file it is empty,
    // so each lookup below misses and the achievements come out locked.
    const BinaryVdfMap userRoot = userStatsData ? parseBinaryVdf(*userStatsData) : BinaryVdfMap{};
    const BinaryVdfMap& user = userMapOf(userRoot);

    for (const auto* stat : numericallyOrdered(*stats)) {
        const std::string& statID = stat->first;
        const BinaryVdfMap* statMap = stat->second.asMap();
        if (statMap == nullptr || statMap->empty()) continue;
        const BinaryVdfMap* bits = mapAt(*statMap, "bits");
        if (bits == nullptr || bits->empty()) continue;

        std::uint32_t statValue = 0;
        // Points at an empty map until unlock times are found, so the lookup by bit number needs
        // no null test.
        const BinaryVdfMap* times = &kEmptyMap;
        if (const BinaryVdfMap* userStat = mapAt(user, statID)) {
            const BinaryVdfValue* data = lookup(*userStat, "data");
            statValue = data ? data->asUInt32().value_or(0) : 0;
            if (const BinaryVdfMap* achievementTimes = mapAt(*userStat, "AchievementTimes")) times = achievementTimes;
        }

        for (const auto* bit : numericallyOrdered(*bits)) {
            const BinaryVdfMap* achievement = bit->second.asMap();
            if (achievement == nullptr) continue;
            SteamAchievementItem item;
            const BinaryVdfValue* name = lookup(*achievement, "name");
            // A missing name is replaced by an ID built from both keys, such as ach_3_7. The ID
            // has to be set before the title, which falls back to it.
            item.id = name && name->asString() ? *name->asString() : "ach_" + statID + "_" + bit->first;
            const BinaryVdfMap* display = mapAt(*achievement, "display");
            item.title = displayText(display, "name").value_or(item.id);
            item.detail = displayText(display, "desc").value_or("");
            const bool set = bitIsSet(bit->first, statValue);
            const BinaryVdfValue* time = lookup(*times, bit->first);
            const std::optional<std::uint32_t> unlockTime = time ? time->asUInt32() : std::nullopt;
            if (!unlockTime) {
                item.unlocked = set;
            } else {
                // A time other than 0 counts as unlocked even when the bit is clear. A time of 0
                // leaves the decision to the bit and records no date.
                item.unlocked = *unlockTime != 0 || set;
                if (*unlockTime != 0) item.unlockedAtUnixSeconds = *unlockTime;
            }
            progress.items.push_back(std::move(item));
        }
    }
    if (progress.items.empty()) return std::nullopt;

    progress.totalCount = static_cast<std::int64_t>(progress.items.size());
    progress.unlockedCount = std::count_if(progress.items.begin(), progress.items.end(),
                                           [](const SteamAchievementItem& item) { return item.unlocked; });
    const BinaryVdfValue* crc = lookup(user, "crc");
    const std::optional<std::uint32_t> crcValue = crc ? crc->asUInt32() : std::nullopt;
    // With nothing unlocked, a "crc" other than 0 still shows that user data was there.
    progress.hasSyncedUserStats = progress.unlockedCount > 0 || (crcValue && *crcValue != 0);
    return progress;
}

}  // namespace tolvane::steam
