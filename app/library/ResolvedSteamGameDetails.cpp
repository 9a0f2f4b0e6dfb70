/*
 * Merges what Steam's summary, the catalogue row and the discovery filing say of one game into the
 * labels and pills a view shows. resolve() gathers the three sources once, and the other methods
 * only read them. The summary and the row may each be absent, so every use tests for them first
 * and falls back where another source has an answer. The three play modes go through
 * summaryDecidesModes(), which keeps pills and badge in agreement on them.
 */
#include "app/library/ResolvedSteamGameDetails.h"

#include <cctype>

#include "core/catalogue/Discovery.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace {

// The separator goes in only once some text stands before it: "A" and "B" give "A, B", and empty
// parts at the front leave no stray separator.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// The first letter of each word upper case, the others lower case.
std::string capitalised(std::string_view entry) {
    std::string text(entry);
    bool wordStart = true;
    for (char& letter : text) {
        // The character functions of the C library are undefined for negative values, which a
        // plain char may hold for bytes outside ASCII; hence the unsigned byte. It also keeps the
        // letter as it was for the white space test below.
        const auto byte = static_cast<unsigned char>(letter);
        letter = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        // Only white space starts a word: "steam deck" becomes "Steam Deck", but "steam-os"
        // becomes "Steam-os".
        wordStart = std::isspace(byte) != 0;
    }
    return text;
}

// The known names are matched in lower case only. They need their own lines because capitalising
// would turn "macos" into "Macos".
std::string platformName(const std::string& entry) {
    if (entry == "windows") return "Windows";
    if (entry == "macos") return "macOS";
    if (entry == "linux") return "Linux";
    return capitalised(entry);
}

}  // namespace

std::string_view themeColourName(PillTint tint) {
    switch (tint) {
    case PillTint::primary: return "primary";
    case PillTint::secondary: return "secondary";
    case PillTint::accent: return "accent";
    case PillTint::green: return "green";
    case PillTint::cyan: return "cyan";
    case PillTint::blue: return "blue";
    case PillTint::purple: return "purple";
    case PillTint::indigo: return "indigo";
    case PillTint::teal: return "teal";
    case PillTint::yellow: return "yellow";
    case PillTint::orange: return "orange";
    case PillTint::mint: return "mint";
    case PillTint::pink: return "pink";
    case PillTint::red: return "red";
    }
    // Reached only by a value outside the enumeration; a new colour needs its own case above or it
    // would show as this one.
    return "secondary";
}

ResolvedSteamGameDetails ResolvedSteamGameDetails::resolve(std::uint32_t appID, std::string title,
                                                           const SteamAppInfo& appInfo) {
    ResolvedSteamGameDetails details;
    details.appID = appID;
    // The title is read here before the next line moves it away; swapping the two would look up
    // the filing with a moved-from text.
    details.discovery = catalogue::discoveryMetadata(appID, title);
    details.title = std::move(title);
    // The summary is copied, so the details do not depend on the map after this call.
    if (const auto found = appInfo.find(appID); found != appInfo.end()) details.info = found->second;
    details.definition = catalogue::definition(appID);
    return details;
}

// A summary with an empty category set does not count as an answer of "no" to all three modes; the
// filing answers instead.
bool ResolvedSteamGameDetails::summaryDecidesModes() const { return info && !info->categories.empty(); }

bool ResolvedSteamGameDetails::isSinglePlayer() const {
    return summaryDecidesModes() ? info->isSinglePlayer() : discovery.isSinglePlayer;
}

bool ResolvedSteamGameDetails::isCoop() const { return summaryDecidesModes() ? info->isCoop() : discovery.isCoop; }

bool ResolvedSteamGameDetails::isMultiplayer() const {
    return summaryDecidesModes() ? info->isMultiplayer() : discovery.isMultiplayer;
}

// In two places a more exact pill replaces a general one: online co-op replaces co-op, and PvP
// replaces multiplayer. The plain multiplayer pill is also held back for co-op games, so a game
// without a summary that is filed as both co-op and multiplayer shows only "Co-op".
std::vector<GamePill> ResolvedSteamGameDetails::playModePills() const {
    std::vector<GamePill> pills;
    if (isSinglePlayer()) pills.push_back({"Single-Player", "person.fill", PillTint::secondary});
    if (info && info->isOnlineCoop()) {
        pills.push_back({"Online Co-op", "person.2.wave.2.fill", PillTint::green});
    } else if (isCoop()) {
        pills.push_back({"Co-op", "person.2.wave.2.fill", PillTint::green});
    }
    if (info && info->isLocalOrSplitScreen()) {
        pills.push_back({"Split-Screen / Local", "rectangle.split.2x1.fill", PillTint::cyan});
    }
    if (info && info->isPvP()) {
        pills.push_back({"Online PvP", "person.3.fill", PillTint::blue});
    } else if (isMultiplayer() && !isCoop()) {
        pills.push_back({"Multiplayer", "person.2.fill", PillTint::blue});
    }
    if (info && info->isCrossPlatform()) {
        pills.push_back({"Cross-Platform", "arrow.triangle.2.circlepath", PillTint::purple});
    }
    return pills;
}

std::vector<GamePill> ResolvedSteamGameDetails::featurePills() const {
    std::vector<GamePill> pills;
    // Steam's own controller label wins, then the filing's flag. The last branch needs no data,
    // which is why the list always has a first pill.
    if (const std::optional<std::string> controller = info ? info->controllerLabel() : std::nullopt) {
        pills.push_back({*controller, "gamecontroller.fill", PillTint::indigo});
    } else if (discovery.supportsController) {
        pills.push_back({"Controller Ready", "gamecontroller.fill", PillTint::indigo});
    } else {
        pills.push_back({"Keyboard & Mouse", "keyboard", PillTint::secondary});
    }
    // Either source is enough for this pill, so a game without a summary can still get it from its
    // catalogue row.
    if ((info && info->hasNativeHostBuild()) || (definition != nullptr && definition->hasNativeHostBuild())) {
        pills.push_back({std::string(text::platformWordingOfFixedText("Native macOS")), "apple.logo", PillTint::teal});
    }
    // The pills below rest on the summary alone; leaving here also guards the dereferences that
    // follow.
    if (!info) return pills;
    if (info->hasSteamCloud()) pills.push_back({"Steam Cloud", "icloud.fill", PillTint::blue});
    if (info->hasAchievements()) pills.push_back({"Achievements", "trophy.fill", PillTint::yellow});
    if (info->hasWorkshop()) pills.push_back({"Workshop Mods", "wrench.and.screwdriver.fill", PillTint::orange});
    if (info->hasFamilySharing()) pills.push_back({"Family Sharing", "person.2.circle.fill", PillTint::mint});
    if (info->hasRemotePlay()) pills.push_back({"Remote Play", "iphone.radiowaves.left.and.right", PillTint::cyan});
    if (info->hasVR()) pills.push_back({"VR Supported", "visionpro", PillTint::pink});
    return pills;
}

std::string ResolvedSteamGameDetails::genreText() const {
    if (info && !info->steamGenres.empty()) return joined(info->steamGenres, ", ");
    return std::string(catalogue::textForm(discovery.genre));
}

std::string ResolvedSteamGameDetails::platformText() const {
    // Entries "windows" and "macos" give "Windows · macOS", in the list's order. The catalogue's
    // port flags count only when this list is missing or empty.
    if (info && !info->osList.empty()) {
        std::vector<std::string> names;
        names.reserve(info->osList.size());
        for (const std::string& entry : info->osList) names.push_back(platformName(entry));
        return joined(names, " \u00B7 ");
    }
    std::string text = "Windows";
    if (definition != nullptr && definition->nativeMacOSAvailable) text += " \u00B7 macOS";
    if (definition != nullptr && definition->nativeLinuxAvailable) text += " \u00B7 Linux";
    return text;
}

// The first match wins, so the order is the ranking: a game with both online co-op and PvP shows
// "Online Co-op". The last line is a fallback and does not ask isSinglePlayer().
std::string ResolvedSteamGameDetails::compactCoopBadge() const {
    if (info && info->isOnlineCoop()) return "Online Co-op";
    if (isCoop()) return "Co-op";
    if (info && info->isLocalOrSplitScreen()) return "Split-Screen";
    if (info && info->isPvP()) return "Multiplayer PvP";
    if (isMultiplayer()) return "Multiplayer";
    return "Single-Player";
}

}  // namespace tolvane::app
