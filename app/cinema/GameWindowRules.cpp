/*
 * Picks the desktop window most likely to be the running game, then derives the name to show for
 * it and whether to present it or fit the display anew. The search tokens are normalised once, the
 * listed windows are scored against them, and the highest score wins, then the largest area. The
 * combined search applies the strict rules first and the loose ones when those find nothing. Names
 * are compared lower-cased, so scoring relies on tokens that have been through normaliseTokens.
 * The functions share no changing state; each answer depends on the arguments alone.
 */
#include "app/cinema/GameWindowRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/text/AsciiCase.h"
#include "core/text/SimpleCase.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::cinema {
namespace {

// Store clients and their helpers, patchers and error handlers, the Windows system processes Wine runs, Wine's
// debugger, this application and CrossOver.
constexpr std::array<std::string_view, 28> kExcludedOwners = {
    "steam.exe",
    "steamwebhelper.exe",
    "steamservice.exe",
    "socialclubhelper.exe",
    "launcher.exe",
    "launcherpatcher.exe",
    "rockstarservice.exe",
    "rockstarerrorhandler.exe",
    "playrdr2.exe",
    "2klauncher.exe",
    "epicwebhelper.exe",
    "ubisoftconnect.exe",
    "eadesktop.exe",
    "eabackgroundservice.exe",
    "winedbg",
    "winedbg.exe",
    "services.exe",
    "winedevice.exe",
    "plugplay.exe",
    "svchost.exe",
    "rpcss.exe",
    "conhost.exe",
    "tabtip.exe",
    "start.exe",
    "wineboot.exe",
    "winemenubuilder.exe",
    "tolvane",
    "crossover",
};

// Kept in lower case because it is searched for in lower-cased titles.
constexpr std::string_view kWineDesktop = "wine desktop";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

struct SearchRules {
    double minimumWidth;
    double minimumHeight;
    int base;
};

SearchRules rulesOf(WindowSearch search) {
    return search == WindowSearch::general ? SearchRules{300, 200, 100} : SearchRules{480, 320, 120};
}

// Expects a lower-cased title. The space in "steam " matters: "steam settings" counts as the
// client, while a game titled "steamworld" does not.
bool isSteamClientTitle(std::string_view title) {
    return title == "steam" || title.starts_with("steam ") || contains(title, "friends list") ||
           contains(title, "special offers") || contains(title, "steam news");
}

// Earlier tokens weigh more, and the best match counts, not the sum: with base 120 the first token
// gives 120 and the third 110. A match far down the list falls to 0 (the 21st token with base 100)
// and then counts as no match. An empty token would match any window, which is why normaliseTokens
// drops them.
int tokenScore(std::string_view matchText, const std::vector<std::string>& tokens, int base) {
    int best = 0;
    for (std::size_t position = 0; position < tokens.size(); ++position) {
        if (!contains(matchText, tokens[position])) continue;
        best = std::max(best, base - 5 * static_cast<int>(position));
    }
    return best;
}

}  // namespace

// An empty needle is found in any text.
bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    return contains(text::simpleLowercased(text), text::simpleLowercased(needle));
}

std::vector<std::string> normaliseTokens(const std::vector<std::string>& tokens, WindowSearch search) {
    std::vector<std::string> normalised;
    for (const std::string& token : tokens) {
        std::string lowered = text::simpleLowercased(text::trimUnicodeWhiteSpace(token));
        if (lowered.empty()) continue;
        // Whole tokens are compared, so "steam" goes but "steam racer" stays and can still match.
        if (search == WindowSearch::ambient && (lowered == "steam" || lowered == "crossover" || lowered == "wine")) {
            continue;
        }
        normalised.push_back(std::move(lowered));
    }
    return normalised;
}

bool isExcludedOwner(std::string_view ownerName) {
    const std::string owner = text::simpleLowercased(ownerName);
    if (std::find(kExcludedOwners.begin(), kExcludedOwners.end(), owner) != kExcludedOwners.end()) return true;
    // Parts of names catch variants the exact list misses, such as "winedbg64.exe". "crossover" is
    // excluded as a whole name only; a longer name containing it can still be a candidate.
    return contains(owner, "winedbg") || contains(owner, "tolvane") || contains(owner, "steamwebhelper") ||
           contains(owner, "crashreport");
}

std::optional<int> candidateScore(const DiscoveredGameWindow& window, const std::vector<std::string>& normalisedTokens,
                                  WindowSearch search) {
    const SearchRules rules = rulesOf(search);
    if (window.layer < 0 || window.layer >= 26) return std::nullopt;
    // Falling short in one direction is enough to drop out; in the ambient search 480 by 320
    // passes and 1000 by 319 does not.
    if (window.width < rules.minimumWidth || window.height < rules.minimumHeight) return std::nullopt;

    const std::string owner = text::simpleLowercased(window.ownerName);
    const std::string title = text::simpleLowercased(window.title);
    if (isExcludedOwner(owner) || title == "program error" || contains(title, "rockstar games launcher") ||
        contains(title, "2k launcher")) {
        return std::nullopt;
    }
    if (search == WindowSearch::ambient && isSteamClientTitle(title)) return std::nullopt;

    // Owner and title are joined so that a token may match either one.
    int score = tokenScore(owner + " " + title, normalisedTokens, rules.base);
    if (search == WindowSearch::general) {
        if (score > 0) return score;
        // The last resort for a window no token matched. At 20 it stays below a match on any of
        // the first sixteen tokens, which give 25 or more.
        const bool windowsSide = owner.ends_with(".exe") || contains(owner, "wine") || contains(owner, "crossover");
        return windowsSide ? std::optional<int>(20) : std::nullopt;
    }
    // These are floors, not additions, and the first fitting case applies. An .exe window matched
    // by the ninth token has 120 - 40 = 80 and is raised to 85; one matched by the first keeps its
    // 120. A window with no token match and no floor stays at 0 and is dropped.
    if (contains(title, kWineDesktop)) {
        score = std::max(score, 95);
    } else if (owner.ends_with(".exe")) {
        score = std::max(score, 85);
    } else if (contains(owner, "wine") && !contains(title, "steam") && !title.empty()) {
        score = std::max(score, 65);
    }
    return score > 0 ? std::optional<int>(score) : std::nullopt;
}

std::optional<DiscoveredGameWindow> bestGameWindow(const std::vector<DiscoveredGameWindow>& frontToBack,
                                                   const std::vector<std::string>& tokens, WindowSearch search,
                                                   std::int32_t ownPid) {
    const std::vector<std::string> normalised = normaliseTokens(tokens, search);
    const DiscoveredGameWindow* best = nullptr;
    int bestScore = 0;
    double bestArea = 0;
    // One pass in list order, replacing only on a strictly better candidate: the front-most wins ties.
    for (const DiscoveredGameWindow& window : frontToBack) {
        // An ownPid of 0 turns this check off, so windows reporting process id 0 are not dropped
        // by it.
        if (ownPid > 0 && window.pid == ownPid) continue;
        const std::optional<int> score = candidateScore(window, normalised, search);
        if (!score) continue;
        const double area = std::fabs(window.width) * std::fabs(window.height);
        if (best == nullptr || *score > bestScore || (*score == bestScore && area > bestArea)) {
            // Points into the caller's list, which does not change during the pass; the window is
            // copied on return.
            best = &window;
            bestScore = *score;
            bestArea = area;
        }
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

std::optional<DiscoveredGameWindow> findGameWindow(const std::vector<DiscoveredGameWindow>& frontToBack,
                                                   const std::vector<std::string>& tokens, std::int32_t ownPid) {
    // An ambient answer ends the search even if the general rules would prefer another window: an
    // unnamed .exe window of 800 by 600 wins over a 400 by 300 window that a token names, because
    // the latter is too small for the ambient search.
    if (auto ambient = bestGameWindow(frontToBack, tokens, WindowSearch::ambient, ownPid)) return ambient;
    return bestGameWindow(frontToBack, tokens, WindowSearch::general, ownPid);
}

std::string friendlyTitle(const DiscoveredGameWindow& window) {
    const std::string owner = text::simpleLowercased(window.ownerName);
    const std::string title = text::simpleLowercased(window.title);
    // Checked before the title, so this fixed name replaces even a usable one.
    if (contains(owner, "speed2") || contains(title, "needforspeed")) return "Need for Speed Underground 2";
    if (!window.title.empty() && !contains(title, kWineDesktop)) return window.title;
    if (contains(title, kWineDesktop)) {
        // The suffix is ASCII, so ASCII folding finds it at the same byte offsets in the original title.
        constexpr std::string_view suffix = " - wine desktop";
        std::string rest = window.title;
        // After an erase the following text moves up to the same offset, so the search resumes
        // there on a freshly folded copy. "Foo - Wine desktop" becomes "Foo"; a title that is
        // nothing but the suffix leaves nothing, and the owner name is used instead.
        for (std::size_t at = text::asciiLowercased(rest).find(suffix); at != std::string::npos;
             at = text::asciiLowercased(rest).find(suffix, at)) {
            rest.erase(at, suffix.size());
        }
        std::string trimmed(text::trimUnicodeWhiteSpace(rest));
        if (!trimmed.empty()) return trimmed;
    }
    std::string name = window.ownerName;
    for (std::size_t at = text::asciiLowercased(name).find(".exe"); at != std::string::npos;
         at = text::asciiLowercased(name).find(".exe", at)) {
        name.erase(at, 4);
    }
    return name;
}

bool isWindowsProgramWindow(const DiscoveredGameWindow& window) {
    const std::string owner = text::simpleLowercased(window.ownerName);
    return owner.ends_with(".exe") || contains(owner, "wine") || contains(owner, "crossover") ||
           containsIgnoringCase(window.title, kWineDesktop);
}

bool qualifiesForAmbientCinema(const DiscoveredGameWindow& window, std::optional<ScreenSize> screen) {
    const ScreenSize size = screen.value_or(kFallbackScreenSize);
    // With the fallback screen the limits are 1648 and 1037, so a 1728 by 1000 window qualifies by
    // its height alone.
    const double limitWidth = size.width - 80;
    const double limitHeight = size.height - 80;
    return window.width < limitWidth || window.height < limitHeight ||
           containsIgnoringCase(window.title, kWineDesktop) ||
           text::simpleLowercased(window.ownerName).ends_with(".exe");
}

// Measured from the last fitted size rather than the previous reading, so small steps add up:
// fitted at 1280, a width of 1290 is ignored and 1304 triggers a refit.
bool needsRefit(ScreenSize lastFitted, ScreenSize now) {
    return std::fabs(now.width - lastFitted.width) >= 24 || std::fabs(now.height - lastFitted.height) >= 24;
}

}  // namespace tolvane::app::cinema
