/*
 * Decides how well a game plays offline from its store category names. A fixed exception for one
 * id is consulted first; otherwise two flags, single-player and online, are gathered over all
 * categories and combined into a verdict. A single table supplies each verdict's stored name,
 * label and note, so texts and verdicts stay together.
 */
#include "core/offline/OfflineRules.h"

#include "core/text/AsciiCase.h"

#include <algorithm>
#include <array>

#include "core/steam/TextVdf.h"

namespace tolvane::offline {
namespace {

struct VerdictRow {
    OfflineVerdict verdict;
    std::string_view raw;
    std::string_view label;
    std::string_view note;
};

// Rows must stand in the order of the enum's values, because row() uses the value as an index.
constexpr std::array<VerdictRow, 4> kVerdicts{{
    {OfflineVerdict::WorksOffline, "worksOffline", "Works offline",
     "Single-player with no online categories. Install it once while online, then Steam Offline Mode runs it "
     "without a network."},
    {OfflineVerdict::NeedsFirstSignIn, "needsFirstSignIn", "Needs internet once",
     "Single-player with online modes beside it. Steam must have started it online once; then Offline Mode "
     "should run the story."},
    {OfflineVerdict::OnlineOnly, "onlineOnly", "Online only",
     "Multiplayer or online categories only \xE2\x80\x94 this game needs the internet while it runs."},
    {OfflineVerdict::Unknown, "unknown", "Offline: unknown",
     "Steam did not list categories for this game, so Tolvane will not promise offline play."},
}};

// There is no search and no bounds check, so the verdict must be one of the four in the table.
const VerdictRow& row(OfflineVerdict verdict) { return kVerdicts[static_cast<std::size_t>(verdict)]; }

constexpr std::uint32_t kRedDeadRedemption2 = 1174180;

// Searched for inside lower-cased names, so entries must be lower case. Plain "Co-op" does not
// match "online co-op" and leaves the online flag unset.
constexpr std::array<std::string_view, 5> kOnlineWords{"multi-player", "online pvp", "online co-op", "mmo",
                                                       "cross-platform multiplayer"};

}  // namespace

std::string_view rawValue(OfflineVerdict verdict) { return row(verdict).raw; }
std::string_view label(OfflineVerdict verdict) { return row(verdict).label; }

// The match is exact and case-sensitive, and it is made against the stored name, not the label.
std::optional<OfflineVerdict> verdictFromRaw(std::string_view raw) {
    for (const VerdictRow& candidate : kVerdicts) {
        if (candidate.raw == raw) return candidate.verdict;
    }
    return std::nullopt;
}

std::optional<OfflineClassification> knownException(std::uint32_t appID) {
    if (appID != kRedDeadRedemption2) return std::nullopt;
    return OfflineClassification{
        OfflineVerdict::NeedsFirstSignIn,
        "Measured 25 Nov 2026: with Steam in Offline Mode the Rockstar launcher paused about two minutes, then "
        "Red Dead reached its main menu at 59.75 FPS. Offline play works after the first online sign-in."};
}

OfflineClassification classify(std::uint32_t appID, const std::vector<std::string>& categories) {
    // The exception wins over the categories, so this id gets its fixed verdict even with an empty
    // list.
    if (std::optional<OfflineClassification> exception = knownException(appID)) return *exception;
    bool singlePlayer = false;
    bool online = false;
    for (const std::string& category : categories) {
        const std::string lower = text::asciiLowercased(category);
        // The hyphenated form may appear anywhere in the name, but the spaced form must be the
        // whole name.
        if (lower.find("single-player") != std::string::npos || lower == "single player") singlePlayer = true;
        // One category may set either flag and neither is ever cleared, so the order of the
        // categories does not matter.
        if (std::any_of(kOnlineWords.begin(), kOnlineWords.end(),
                        [&](std::string_view word) { return lower.find(word) != std::string::npos; })) {
            online = true;
        }
    }
    // Unknown stands when no category sets a flag, as with an empty list. "Single-player" alone
    // gives WorksOffline, and adding "Online Co-op" turns that into NeedsFirstSignIn.
    OfflineVerdict verdict = OfflineVerdict::Unknown;
    if (online && singlePlayer) {
        verdict = OfflineVerdict::NeedsFirstSignIn;
    } else if (online) {
        verdict = OfflineVerdict::OnlineOnly;
    } else if (singlePlayer) {
        verdict = OfflineVerdict::WorksOffline;
    }
    return OfflineClassification{verdict, std::string(row(verdict).note)};
}

json::JsonValue toJson(const OfflineClassification& classification) {
    json::JsonValue out = json::JsonValue::object();
    out.add("verdict", rawValue(classification.verdict));
    // The label is looked up from the verdict at writing time, as the classification itself holds
    // only the verdict and note.
    out.add("label", label(classification.verdict));
    out.add("note", classification.note);
    return out;
}

}  // namespace tolvane::offline
