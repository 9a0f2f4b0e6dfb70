#pragma once

#include <string_view>

// Where CrossOver keeps its bottles and its own tree on this platform. Both roots are settings (so a test or a
// custom installation can point elsewhere); these are their defaults.
namespace tolvane::app::CrossOverEngine::layout {

#ifdef __APPLE__
inline constexpr std::string_view kBottlesFolderInHome = "Library/Application Support/CrossOver/Bottles";
inline constexpr std::string_view kDefaultCrossOverRoot =
    "/Applications/CrossOver.app/Contents/SharedSupport/CrossOver";
// The folder of CrossOver's tree that holds its Wine launcher.
inline constexpr std::string_view kHostedFolder = "CrossOver-Hosted Application";
// Where the runtime host mirror reproduces CrossOver's tree, inside the mirror root.
inline constexpr std::string_view kMirrorCrossOverFolder = "Contents/SharedSupport/CrossOver";
inline constexpr std::string_view kMirrorResourcesFolder = "Contents/Resources";
#else
inline constexpr std::string_view kBottlesFolderInHome = ".cxoffice";
inline constexpr std::string_view kDefaultCrossOverRoot = "/opt/cxoffice";
inline constexpr std::string_view kHostedFolder = "bin";
inline constexpr std::string_view kMirrorCrossOverFolder = "CrossOver";
inline constexpr std::string_view kMirrorResourcesFolder = "Resources";
#endif

// The Whisky application's bottles, under the home folder (present only where Whisky runs).
inline constexpr std::string_view kWhiskyBottlesInHome = "Library/Containers/com.isaacmarovitz.Whisky/Bottles";

// Inside every bottle.
inline constexpr std::string_view kBottleConfigName = "cxbottle.conf";
inline constexpr std::string_view kUserRegistryName = "user.reg";
inline constexpr std::string_view kSteamFolderInDriveC = "Program Files (x86)/Steam";
inline constexpr std::string_view kSteamExecutableInDriveC = "Program Files (x86)/Steam/steam.exe";

// An environment variable naming the bottle for the whole process, ahead of the saved choice.
inline constexpr std::string_view kBottleOverrideVariable = "TOLVANE_CX_BOTTLE";

// Used when nothing else names them.
inline constexpr std::string_view kFallbackBottle = "Steam";
inline constexpr std::string_view kFallbackWindowsUser = "crossover";

}  // namespace tolvane::app::CrossOverEngine::layout
