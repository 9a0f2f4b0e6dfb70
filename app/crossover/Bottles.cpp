/*
 * Finds the bottle in use and builds the paths inside it from the environment, the preferences and
 * the disk. The chain runs from realUserHome to bottlesFolder, then discoverBottleName and
 * bottleURL, on which most other lookups rest. When Wine bottles stand in for CrossOver's,
 * steamWineBottle supplies the games' prefix and the configuration path instead. As each call
 * resolves the chain again, two calls can give different bottles if a preference or folder changes
 * between them; work that must stay in one bottle should keep the path it got first.
 */
#include "app/crossover/Bottles.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/crossover/SteamBottleChoice.h"
#include "app/paths/CrossOverLayout.h"
#include "app/platform/process/UserAccount.h"
#include "app/settings/Defaults.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "core/engine/UserFolders.h"
#include "core/patchers/FileSystem.h"
#include "core/paths/DriveCPath.h"
#include "core/steam/TextVdf.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::CrossOverEngine {

namespace {

// Looks at the entry itself and not at a link's target, so a dangling symbolic link counts as
// present. The error argument keeps a failed look from throwing.
bool isPresent(const Path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Entry names in the order the system lists them; nothing for a folder that cannot be listed.
std::vector<std::string> listing(const Path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A failure part way through ends the loop and keeps the names read so far. Plain files and
    // hidden entries are included, so callers filter for themselves.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

// An empty preference counts as unset, so clearing one brings its default back.
std::optional<std::string> savedText(const prefs::TextKey& key) {
    const auto value = Defaults::read(key);
    if (!value || value->isEmpty()) return std::nullopt;
    return value->toStdString();
}

Path configuredRoot(const prefs::TextKey& key, const Path& fallback) {
    if (const auto value = savedText(key)) return Path(engine::expandTilde(*value));
    return fallback;
}

// A Windows path inside a bottle's drive_c, spelled as on disk; the literal spelling when it is not there.
Path inDriveC(const Path& bottle, std::string_view windowsPath) {
    const Path driveC = bottle / "drive_c";
    if (auto found = paths::resolveInDriveC(driveC, windowsPath)) return *found;
    // The Windows path must be relative: joining an absolute path would replace drive_c instead of
    // extending it.
    return driveC / Path(std::string(windowsPath));
}

bool holdsSteam(const Path& bottle) {
    return paths::resolveInDriveC(bottle / "drive_c", layout::kSteamExecutableInDriveC).has_value();
}

// The whole file when it reads and is valid UTF-8.
std::optional<std::string> readUtf8(const Path& file) {
    try {
        return patchers::localFileSystem().readText(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

Path realUserHome() {
    const Path current(engine::homeFolder());
    // Tests only the default folder inside a home; the preference for the bottles root plays no
    // part in choosing the home.
    const auto holdsBottles = [](const Path& home) { return isPresent(home / layout::kBottlesFolderInHome); };
    if (holdsBottles(current)) return current;
    if (const auto home = platform::passwordDatabaseHome(); home && holdsBottles(*home)) return Path(*home);
    if (const auto login = platform::loginName()) {
        const Path home = Path(platform::homesFolder()) / *login;
        if (holdsBottles(home)) return home;
    }
    return current;
}

Path bottlesFolder() {
    return configuredRoot(prefs::kCrossOverBottlesRoot, realUserHome() / layout::kBottlesFolderInHome);
}

Path crossOverRoot() { return configuredRoot(prefs::kCrossOverRoot, Path(layout::kDefaultCrossOverRoot)); }

std::string discoverBottleName() {
    // The override is returned as it stands, without testing that such a bottle exists, whereas a
    // saved choice is dropped below when its folder is gone.
    if (const char* forced = std::getenv(layout::kBottleOverrideVariable.data()); forced && *forced) return forced;
    const Path folder = bottlesFolder();
    std::optional<std::string> saved = savedText(prefs::kSelectedCrossOverBottle);
    if (saved && !isPresent(folder / *saved)) saved.reset();
    const std::vector<std::string> names = listing(folder);
    // The index refers to names, so that list must keep its order until the choice is made.
    return steamBottleAmong(names, saved, [&](std::size_t index) { return holdsSteam(folder / names[index]); })
        .value_or(std::string(layout::kFallbackBottle));
}

std::vector<std::string> availableBottles() {
    const Path folder = bottlesFolder();
    std::vector<std::string> bottles;
    for (std::string& name : listing(folder)) {
        if (name.starts_with('.')) continue;
        // Requiring the configuration file leaves out stray files and unrelated folders. The name
        // is moved out only after the path test has used it.
        if (isPresent(folder / name / layout::kBottleConfigName)) bottles.push_back(std::move(name));
    }
    // Directory order is not fixed, so sorting gives a stable list. Byte order puts capitals
    // first: "Zeta" comes before "alpha".
    std::sort(bottles.begin(), bottles.end());
    return bottles;
}

// May name a folder that does not exist, since both the override and the fallback name are used
// untested.
Path bottleURL() { return bottlesFolder() / discoverBottleName(); }

namespace {

// The Wine bottle of the Steam games, when the Wine bottles stand in for CrossOver's.
std::optional<Path> steamWineBottle() {
    const std::vector<whisky::WineBottle> wine = whisky::wineBottlesInPlaceOf(bottleURL());
    // The choice below is used as an index straight away, so an empty list has to leave here.
    if (wine.empty()) return std::nullopt;
    std::vector<std::string> names;
    for (const whisky::WineBottle& bottle : wine) names.push_back(bottle.name);
    // names and wine run in parallel, so the chosen index serves for both; filtering one alone
    // would pick the wrong folder.
    const std::size_t chosen = wineSteamBottleAmong(names, whisky::chosenSteamWineBottle(),
                                                    [&](std::size_t index) { return holdsSteam(wine[index].folder); });
    return wine[chosen].folder;
}

}  // namespace

Path steamGamesPrefix() { return steamWineBottle().value_or(bottleURL()); }

Path bottleConfigURL() {
    // Without CrossOver's bottle the switches write the settings of the Wine bottle of the Steam games, which the
    // bottles tool gives every program it starts there.
    if (const std::optional<Path> wine = steamWineBottle()) return whisky::bottleConfigOf(*wine);
    return bottleURL() / layout::kBottleConfigName;
}

void makeMissingWineBottleConfig(const Path& config) {
    whisky::makeMissingBottleConfig(whisky::wineBottlesFolder(), config);
}

// The path may lead to nothing, so callers test for the file before relying on it.
Path steamExecutable() { return inDriveC(bottleURL(), layout::kSteamExecutableInDriveC); }

std::string discoverWindowsUser() { return discoverWindowsUser(bottleURL()); }

std::string discoverWindowsUser(const Path& bottle) {
    std::optional<std::string> firstOther;
    for (const std::string& name : listing(inDriveC(bottle, "users"))) {
        const std::string lower = text::asciiLowercased(name);
        if (lower == "public" || lower == "all users") continue;
        // Returns the spelling found on disk. With "Public", "alice" and "CrossOver" the answer is
        // "CrossOver" wherever it is listed; without that folder it is "alice".
        if (lower == layout::kFallbackWindowsUser) return name;
        if (!firstOther) firstOther = name;
    }
    return firstOther.value_or(std::string(layout::kFallbackWindowsUser));
}

std::vector<Path> steamRootDirectories() {
    std::vector<Path> roots;
    if (auto own = paths::resolveInDriveC(bottleURL() / "drive_c", layout::kSteamFolderInDriveC)) {
        roots.push_back(std::move(*own));
    }
    const Path whisky = realUserHome() / layout::kWhiskyBottlesInHome;
    // A missing Whisky folder lists as empty and adds nothing.
    for (const std::string& name : listing(whisky)) {
        if (auto steam = paths::resolveInDriveC(whisky / name / "drive_c", layout::kSteamFolderInDriveC)) {
            roots.push_back(std::move(*steam));
        }
    }
    // The local variable whisky does not hide the namespace here, because a name before :: is
    // looked up only among namespaces, types and templates.
    for (const whisky::WineBottle& bottle : whisky::wineBottlesInPlaceOf(bottleURL())) {
        if (auto steam = paths::resolveInDriveC(bottle.folder / "drive_c", layout::kSteamFolderInDriveC)) {
            roots.push_back(std::move(*steam));
        }
    }
    return roots;
}

Path settingsURL() {
    return inDriveC(bottleURL(), "users/" + discoverWindowsUser() +
                                     "/Documents/Rockstar Games/Red Dead Redemption 2/Settings/system.xml");
}

bool isBottleRetinaModeEnabled() {
    const auto registry = readUtf8(bottleURL() / layout::kUserRegistryName);
    if (!registry) return false;
    bool inMacDriverKey = false;
    for (const std::string_view line : steam::vdfLines(*registry, steam::LineBreaks::EveryLineEnd)) {
        // The whole line is lowercased, so the literals compared with it must be lowercase too.
        const std::string lower = text::asciiLowercased(line);
        if (lower.starts_with('[')) {
            // Key names in user.reg have doubled backslashes, hence four in the literal. Every
            // section header sets the flag anew, so a RetinaMode value under another key is not
            // taken for this one.
            inMacDriverKey = lower.find("software\\\\wine\\\\mac driver") != std::string::npos;
        } else if (inMacDriverKey && lower.starts_with("\"retinamode\"")) {
            // The first RetinaMode value in the key decides: "y" gives true, anything else false.
            // Without the file, the key or the value the answer is also false.
            return lower.find("\"y\"") != std::string::npos;
        }
    }
    return false;
}

}  // namespace tolvane::app::CrossOverEngine
