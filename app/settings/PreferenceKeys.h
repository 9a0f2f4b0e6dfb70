#pragma once

#include <string_view>

// Every preference the application stores: its name (as users' settings files hold it, so never renamed), the
// type it is stored as and, for flags, the value it reads as when absent or unreadable. Texts, numbers, lists
// and JSON values read as absent then, and their reader gives the meaning. Read and written through Defaults.
namespace tolvane::app::prefs {

struct FlagKey {
    std::string_view name;
    bool fallback;
};
struct TextKey {
    std::string_view name;
};
struct IntegerKey {
    std::string_view name;
};
struct TextListKey {
    std::string_view name;
};
struct JsonKey {
    std::string_view name;
};

// The HUD choice and the offline switch.
inline constexpr FlagKey kHUDVisible{"tolvane.hudVisible", false};
inline constexpr FlagKey kHUDCompact{"tolvane.hudCompact", true};
inline constexpr FlagKey kForceOfflineMode{"tolvane.forceOfflineMode", false};

// The graphics switches written into the bottle, and the saved games.
inline constexpr TextKey kPictureMode{"tolvane.pictureMode"};
inline constexpr FlagKey kEnableMetalFX{"tolvane.enableMetalFX", true};
inline constexpr FlagKey kEnableMetal4{"tolvane.enableMetal4", true};
inline constexpr FlagKey kEnableSpatialUpscale{"tolvane.enableSpatialUpscale", false};
inline constexpr TextListKey kSavedGameKeys{"tolvane.savedGameKeys"};

// The application model and the optimizer.
inline constexpr FlagKey kShareLibrary{"tolvane.shareLibrary", false};
inline constexpr JsonKey kLastProfile{"tolvane.lastProfile"};
inline constexpr FlagKey kFillScreen{"tolvane.fillScreen", true};
inline constexpr IntegerKey kSelectedGameAppID{"tolvane.selectedGameAppID"};

// Where the engines are: the chosen CrossOver bottle, the two CrossOver roots, the Whisky tool, the folder of the
// Wine bottles that stand in for Whisky's, and the address the Steam installer is downloaded from.
inline constexpr TextKey kSelectedCrossOverBottle{"tolvane.selectedCrossOverBottle"};
inline constexpr TextKey kCrossOverBottlesRoot{"tolvane.crossOverBottlesRoot"};
inline constexpr TextKey kCrossOverRoot{"tolvane.crossOverRoot"};
inline constexpr TextKey kWhiskyToolPath{"tolvane.whiskyToolPath"};
inline constexpr TextKey kWineBottlesFolder{"tolvane.wineBottlesFolder"};
// The Wine bottle that holds the Steam games, once chosen or first found; a bottle made later does not take its place.
inline constexpr TextKey kSelectedWineBottle{"tolvane.selectedWineBottle"};
inline constexpr TextKey kSteamInstallerURL{"tolvane.steamInstallerURL"};
// The Steam store the offline catalogue asks for games' categories (an https address), and the verdicts it keeps.
inline constexpr TextKey kSteamStoreURL{"tolvane.steamStoreURL"};
inline constexpr JsonKey kOfflineCatalog{"tolvane.offline.catalog.v1"};
// The release listings console engines are downloaded from: GitHub's REST interface and the Forgejo server of
// the Switch engine (https addresses).
inline constexpr TextKey kGitHubAPIBase{"tolvane.githubAPIBase"};
inline constexpr TextKey kForgejoAPIBase{"tolvane.forgejoAPIBase"};

// Where Steam artwork is downloaded from: the two image hosts and the store's application-details service
// (origins; https, or http to a loopback address).
inline constexpr TextKey kSteamArtworkImageHostA{"tolvane.steamArtwork.imageHostA"};
inline constexpr TextKey kSteamArtworkImageHostB{"tolvane.steamArtwork.imageHostB"};
inline constexpr TextKey kSteamArtworkStoreHost{"tolvane.steamArtwork.storeHost"};

// The pages offered when no engine is found: CrossOver's product page and Whisky's home page.
inline constexpr TextKey kCrossOverPageURL{"tolvane.crossOverPageURL"};
inline constexpr TextKey kWhiskyPageURL{"tolvane.whiskyPageURL"};

// The launch countdown: whether a game that is up minimises our windows, and the launch durations learned per
// launch key (one JSON object, since the keys hold ":" and may hold "/").
inline constexpr FlagKey kAutoMinimizeOnLaunch{"tolvane.autoMinimizeOnLaunch", true};
inline constexpr JsonKey kLearnedLaunchDurations{"tolvane.learnedLaunchDurations.v1"};

// The cinema mode: automatic entering, display fitting, the control pill, the global quick-menu shortcut and the
// start-up hint.
inline constexpr FlagKey kClassicGamesFullScreen{"tolvane.classicGamesFullScreen", true};
inline constexpr FlagKey kCinemaFitDisplayMode{"tolvane.cinemaFitDisplayMode", true};
inline constexpr FlagKey kShowTopGameControlPill{"tolvane.showTopGameControlPill", true};
inline constexpr FlagKey kGlobalQuickMenuEnabled{"tolvane.globalQuickMenuEnabled", true};
inline constexpr FlagKey kShowStartupShortcutHint{"tolvane.showStartupShortcutHint", true};

// The finished setup tour.
inline constexpr FlagKey kTutorialCompleted{"tolvane.tutorial.completed", false};

// The gamer profile: the vault folder (absent for the default), the hidden level badge, the shown name and the
// backup of imported games' saves when they end.
inline constexpr TextKey kVaultDirectoryPath{"tolvane.vaultDirectoryPath"};
inline constexpr FlagKey kHideProfileLevel{"tolvane.hideProfileLevel", false};
inline constexpr TextKey kGamerProfileName{"tolvane.gamerProfileName"};
inline constexpr FlagKey kAutoBackupSaves{"tolvane.autoBackupSaves", true};

// The web games browser: the two shield switches, the shown name of the agent profile, the saved entries' ids
// and the user's own bookmarks (a JSON array of entries).
inline constexpr FlagKey kWebAdBlock{"tolvane.web.adblock", true};
inline constexpr FlagKey kWebBlockPopups{"tolvane.web.blockPopups", true};
inline constexpr TextKey kWebAgentProfile{"tolvane.web.agentProfile"};
inline constexpr TextListKey kWebSavedIDs{"tolvane.web.savedIDs"};
inline constexpr JsonKey kWebCustomEntries{"tolvane.web.customEntries"};

// The launcher's input and display preferences, kept for the SteamOS engine under plain names.
inline constexpr FlagKey kVirtualPad{"virtualPad", true};
inline constexpr TextKey kInputMode{"inputMode"};
inline constexpr TextKey kPadType{"padType"};
inline constexpr FlagKey kDualSensePassthrough{"dualSensePassthrough", true};
inline constexpr FlagKey kAdditionalPads{"additionalPads", true};
inline constexpr FlagKey kSwapABXY{"swapABXY", false};
inline constexpr IntegerKey kStickDeadzone{"stickDeadzone"};
inline constexpr FlagKey kFollowMacKeyboard{"followMacKeyboard", true};
inline constexpr FlagKey kFollowMacTime{"followMacTime", true};
inline constexpr FlagKey kCaptureMouse{"captureMouse", true};
inline constexpr IntegerKey kRefreshRate{"refreshRate"};
inline constexpr FlagKey kShowMetalHUD{"showMetalHUD", false};

}  // namespace tolvane::app::prefs
