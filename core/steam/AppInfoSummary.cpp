/*
 * Turns the raw store facts of one application into the texts and yes/no answers that get shown.
 * Most predicates test the category ids against small fixed id lists, and the badge builders
 * combine those predicates so that a specific badge replaces a more general one. Both release date
 * methods go through one conversion from Unix seconds to a calendar date, so they are absent for
 * the same inputs. Nothing is cached or modified: each call works from the current fields, so the
 * methods can be called in any order.
 */
#include "core/steam/AppInfoSummary.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/steam/TextVdf.h"

namespace tolvane::steam {
namespace {

bool holdsAny(const std::set<std::int64_t>& categories, std::initializer_list<std::int64_t> ids) {
    return std::any_of(ids.begin(), ids.end(), [&](std::int64_t id) { return categories.contains(id); });
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The proleptic Gregorian date of a day count since 1 January 1970 (Howard Hinnant's civil_from_days).
CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    // Division truncates toward zero, so negative counts are lowered first to get the floor; the
    // day of the era then stays within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close the shifted year, so they belong to the next calendar year.
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

constexpr std::int64_t kFirstOf1990 = 631152000;

// The bound itself is excluded: 631152000 gives nothing, one second more gives 1 January 1990.
// Everything past this check is positive, so the truncating division by 86400 yields whole UTC
// days.
std::optional<CivilDate> releaseDate(const std::optional<std::int64_t>& timestamp) {
    if (!timestamp || *timestamp <= kFirstOf1990) return std::nullopt;
    const std::int64_t seconds = *timestamp;
    return civilFromDays(seconds / 86400);
}

constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Ordered by review score, from 1 at index 0 to 9 at index 8; reordering the words would change
// the labels.
constexpr std::array<std::string_view, 9> kReviewWords{
    "Overwhelmingly Negative", "Very Negative", "Negative",      "Mostly Negative",        "Mixed",
    "Mostly Positive",         "Positive",      "Very Positive", "Overwhelmingly Positive"};

// Thresholds run from high to low and the first match wins: 85 fails 95, passes 80 and gives "Very
// Positive".
std::string_view reviewWordFromPercentage(std::int64_t percentage) {
    if (percentage >= 95) return "Overwhelmingly Positive";
    if (percentage >= 80) return "Very Positive";
    if (percentage >= 70) return "Mostly Positive";
    if (percentage >= 40) return "Mixed";
    return "Negative";
}

}  // namespace

bool AppInfoSummary::isSinglePlayer() const { return holdsAny(categories, {2}); }
// The id lists overlap on purpose of the badges below: 36 and 49 count as multiplayer and PvP, 38
// as co-op and online co-op, 39 as co-op and local play.
bool AppInfoSummary::isMultiplayer() const { return holdsAny(categories, {1, 36, 49}); }
bool AppInfoSummary::isCoop() const { return holdsAny(categories, {9, 38, 39}); }
bool AppInfoSummary::isOnlineCoop() const { return holdsAny(categories, {38}); }
bool AppInfoSummary::isLocalOrSplitScreen() const { return holdsAny(categories, {24, 37, 39}); }
bool AppInfoSummary::isPvP() const { return holdsAny(categories, {36, 49}); }
bool AppInfoSummary::isCrossPlatform() const { return holdsAny(categories, {27}); }
bool AppInfoSummary::hasSteamCloud() const { return holdsAny(categories, {23}); }
bool AppInfoSummary::hasAchievements() const { return holdsAny(categories, {22}); }
bool AppInfoSummary::hasWorkshop() const { return holdsAny(categories, {30}); }
bool AppInfoSummary::hasDualSense() const { return holdsAny(categories, {55, 57}); }
bool AppInfoSummary::hasFamilySharing() const { return holdsAny(categories, {62}); }
bool AppInfoSummary::hasRemotePlay() const { return holdsAny(categories, {41, 42, 44}); }
bool AppInfoSummary::hasVR() const { return holdsAny(categories, {52, 53, 54}); }

// The comparison is exact and case-sensitive, unlike the lowercased checks of the type and
// controller texts.
bool AppInfoSummary::hasNativeMacOS() const { return std::find(osList.begin(), osList.end(), "macos") != osList.end(); }

bool AppInfoSummary::hasNativeHostBuild() const {
#if defined(__APPLE__)
    return hasNativeMacOS();
#else
    return std::find(osList.begin(), osList.end(), "linux") != osList.end();
#endif
}

// An empty type counts as a game, so a record without a usable type is not dropped by this test.
bool AppInfoSummary::isGame() const {
    const std::string lower = text::asciiLowercased(type);
    return lower.empty() || lower == "game" || lower == "demo" || lower == "beta";
}

std::optional<std::string> AppInfoSummary::reviewLabel() const {
    if (!reviewPercentage || *reviewPercentage < 1) return std::nullopt;
    // A score from 1 to 9 picks the word even if the percentage suggests another; a missing or
    // out-of-range score, such as 0, falls back to the percentage.
    const std::string_view word = reviewScore && *reviewScore >= 1 && *reviewScore <= 9
                                      ? kReviewWords[static_cast<std::size_t>(*reviewScore - 1)]
                                      : reviewWordFromPercentage(*reviewPercentage);
    return std::to_string(*reviewPercentage) + "% " + std::string(word);
}

// The first match decides: DualSense categories, then the support text, then categories 28 and 18.
// A text of "partial" therefore wins over category 28.
std::optional<std::string> AppInfoSummary::controllerLabel() const {
    const std::string support = text::asciiLowercased(controllerSupport.value_or(""));
    if (hasDualSense()) return "Full Controller \xC2\xB7 DualSense";
    if (support == "full") return "Full Controller Support";
    if (support == "partial") return "Partial Controller Support";
    if (categories.contains(28)) return "Full Controller Support";
    if (categories.contains(18)) return "Partial Controller Support";
    return std::nullopt;
}

std::optional<std::string> AppInfoSummary::formattedReleaseDate() const {
    const std::optional<CivilDate> date = releaseDate(releaseTimestamp);
    if (!date) return std::nullopt;
    return std::string(kMonthNames[date->month - 1]) + " " + std::to_string(date->day) + ", " +
           std::to_string(date->year);
}

std::optional<std::int64_t> AppInfoSummary::releaseYear() const {
    const std::optional<CivilDate> date = releaseDate(releaseTimestamp);
    if (!date) return std::nullopt;
    return date->year;
}

// Online co-op hides plain co-op, and PvP or any co-op hides "Multiplayer". Categories 1, 9 and 38
// give just "Online Co-op", while 39 alone gives "Co-op" and "Split-Screen / Local".
std::vector<std::string> AppInfoSummary::playModeBadges() const {
    std::vector<std::string> badges;
    if (isSinglePlayer()) badges.emplace_back("Single-Player");
    if (isOnlineCoop()) {
        badges.emplace_back("Online Co-op");
    } else if (isCoop()) {
        badges.emplace_back("Co-op");
    }
    if (isLocalOrSplitScreen()) badges.emplace_back("Split-Screen / Local");
    if (isPvP()) {
        // Ids 36 and 49 are already taken by the PvP branch, so "Multiplayer" can come only from
        // category 1.
        badges.emplace_back("Online PvP");
    } else if (isMultiplayer() && !isCoop()) {
        badges.emplace_back("Multiplayer");
    }
    if (isCrossPlatform()) badges.emplace_back("Cross-Platform");
    return badges;
}

// DualSense has no badge of its own because the controller label, placed first, already carries
// it.
std::vector<std::string> AppInfoSummary::featureBadges() const {
    std::vector<std::string> badges;
    if (std::optional<std::string> controller = controllerLabel()) badges.push_back(std::move(*controller));
    if (hasSteamCloud()) badges.emplace_back("Steam Cloud");
    if (hasAchievements()) badges.emplace_back("Achievements");
    if (hasWorkshop()) badges.emplace_back("Steam Workshop");
    if (hasFamilySharing()) badges.emplace_back("Family Sharing");
    if (hasRemotePlay()) badges.emplace_back("Remote Play");
    if (hasVR()) badges.emplace_back("VR Supported");
    return badges;
}

}  // namespace tolvane::steam
