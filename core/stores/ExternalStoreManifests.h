#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stores/ExternalStoreGame.h"

namespace tolvane::stores {

// Display order of two titles: true when `a` sorts before `b`. The application passes its locale-aware,
// case-insensitive comparison; the default folds ASCII case and compares the bytes.
using TitleOrder = std::function<bool(std::string_view a, std::string_view b)>;
bool asciiCaseInsensitiveOrder(std::string_view a, std::string_view b);

struct ExternalStoreLocations {
    std::filesystem::path home;
    // Each sub-folder is a bottle with its own "drive_c".
    std::filesystem::path bottles;

    // Heroic's folders (the plain and the flatpak install) and CrossOver's bottles below `home`.
    static ExternalStoreLocations forHome(const std::filesystem::path& home);
};

// Games of Epic's launcher, Heroic, GOG Galaxy and Battle.net, free of duplicates, sorted for display.
std::vector<ExternalStoreGame> discoverInstalledGames(const ExternalStoreLocations& locations,
                                                      const TitleOrder& order = asciiCaseInsensitiveOrder);

std::optional<ExternalStoreGame> parseEpicItemJSON(std::string_view bytes,
                                                   const std::optional<std::string>& bottleName);
std::vector<ExternalStoreGame> parseHeroicInstalledJSON(std::string_view bytes, ExternalStoreKind store,
                                                        const TitleOrder& order = asciiCaseInsensitiveOrder);
std::optional<ExternalStoreGame> parseGOGInfoJSON(std::string_view bytes, const std::string& gameDirPath,
                                                  const std::optional<std::string>& bottleName);

// The launch address of an Epic game; the app name is one percent-encoded path segment.
std::string epicLaunchURI(std::string_view appName);

// `base` and `sub` joined by one "/", backslashes turned into slashes.
std::string joinPath(std::string_view base, std::string_view sub);

}  // namespace tolvane::stores
