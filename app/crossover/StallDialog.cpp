/*
 * Recognises windows that block a launch by searching their lower-cased titles for known
 * fragments. A constant table pairs each fragment with a dialog name and a hint, and the first
 * match over titles, then rows, decides the answer.
 */
#include "app/crossover/StallDialog.h"

#include <string_view>

#include "core/text/AsciiCase.h"

namespace tolvane::app::CrossOverEngine {

namespace {

constexpr std::string_view kCloudTitle = "Steam Cloud Sync Dialog";
constexpr std::string_view kCloudHint = "Click \u201CPlay Anyway\u201D in Steam's window to proceed immediately.";
constexpr std::string_view kOfflineTitle = "Steam Offline Prompt";
constexpr std::string_view kOfflineHint =
    "Click \u201CStart in Offline Mode\u201D in Steam's window to continue without internet.";
constexpr std::string_view kSignInTitle = "Activation / Sign-In Prompt";
constexpr std::string_view kSignInHint =
    "Bring the launcher window forward to complete offline or sign-in confirmation.";
constexpr std::string_view kDiscTitle = "Disc Check Dialog";
constexpr std::string_view kDiscHint = "Tolvane is attaching the companion .iso disc image for this game.";
constexpr std::string_view kRockstarTitle = "Rockstar Games Launcher";
constexpr std::string_view kRockstarHint = "Bring the Rockstar window forward to finish sign-in or launch handoff.";

// The views point at string literals, which live as long as the program, so a row owns nothing.
struct Row {
    // Must be written in lower case: the title is lower-cased before the search, so a fragment
    // with a capital would never match.
    std::string_view titleContains;
    std::string_view dialog;
    std::string_view hint;
};

// Row order decides when one title holds several fragments: "Steam Cloud - Connection Error"
// matches "steam cloud" first and is reported as the cloud dialog. Rows for the same dialog share
// their texts, so either fragment gives an equal result.
constexpr Row kRows[] = {
    {"steam cloud", kCloudTitle, kCloudHint},
    {"unable to sync", kCloudTitle, kCloudHint},
    {"cloud sync", kCloudTitle, kCloudHint},
    {"offline mode", kOfflineTitle, kOfflineHint},
    {"could not connect", kOfflineTitle, kOfflineHint},
    {"connection error", kOfflineTitle, kOfflineHint},
    {"steam guard", kSignInTitle, kSignInHint},
    {"activation required", kSignInTitle, kSignInHint},
    {"insert disc", kDiscTitle, kDiscHint},
    {"please insert", kDiscTitle, kDiscHint},
    {"rockstar games launcher", kRockstarTitle, kRockstarHint},
    {"social club", kRockstarTitle, kRockstarHint},
};

}  // namespace

std::optional<StallDialog> detectStallDialog(const std::vector<std::string>& windowTitles) {
    // Window order outranks row order: for the titles "Social Club" and "Steam Cloud" the Rockstar
    // entry is returned, although its row stands last.
    for (const std::string& title : windowTitles) {
        const std::string lower = text::asciiLowercased(title);
        for (const Row& row : kRows) {
            if (lower.find(row.titleContains) != std::string::npos) {
                // The views are copied into strings that the caller owns.
                return StallDialog{std::string(row.dialog), std::string(row.hint)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace tolvane::app::CrossOverEngine
