/*
 * Holds the table of preference keys to its stored names and flag fallbacks, and keeps those names
 * out of the rest of the application's sources. The first test compares the keys with literal
 * names and checks that no name is used twice. The second walks the source tree at run time and
 * searches it line by line for quoted preference names, so it needs the sources to be present
 * where the build found them.
 */
#include "app/settings/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tolvane::app {
namespace {

using AnyKey = std::variant<prefs::FlagKey, prefs::TextKey, prefs::IntegerKey, prefs::TextListKey, prefs::JsonKey>;

// The generic lambda is compiled once for each key type in the variant, so a type added to AnyKey
// must also have a name member, of the same type as the others.
std::string_view nameOf(const AnyKey& key) {
    return std::visit([](const auto& typed) { return typed.name; }, key);
}

// The variant lets keys of different types share one table; only their names are compared through
// it.
struct KeyRow {
    AnyKey key;
    const char* storedName;
};

// Users' settings files hold these names: a renamed key silently forgets the user's choice.
TEST(PreferenceKeys, KeepTheirStoredNamesTypesAndFallbacks) {
    const std::vector<KeyRow> rows = {
        {prefs::kHUDVisible, "tolvane.hudVisible"},
        {prefs::kHUDCompact, "tolvane.hudCompact"},
        {prefs::kForceOfflineMode, "tolvane.forceOfflineMode"},
        {prefs::kPictureMode, "tolvane.pictureMode"},
        {prefs::kEnableMetalFX, "tolvane.enableMetalFX"},
        {prefs::kEnableMetal4, "tolvane.enableMetal4"},
        {prefs::kEnableSpatialUpscale, "tolvane.enableSpatialUpscale"},
        {prefs::kSavedGameKeys, "tolvane.savedGameKeys"},
        {prefs::kShareLibrary, "tolvane.shareLibrary"},
        {prefs::kLastProfile, "tolvane.lastProfile"},
        {prefs::kFillScreen, "tolvane.fillScreen"},
        {prefs::kSelectedGameAppID, "tolvane.selectedGameAppID"},
        {prefs::kSelectedCrossOverBottle, "tolvane.selectedCrossOverBottle"},
        {prefs::kCrossOverBottlesRoot, "tolvane.crossOverBottlesRoot"},
        {prefs::kCrossOverRoot, "tolvane.crossOverRoot"},
        {prefs::kWhiskyToolPath, "tolvane.whiskyToolPath"},
        {prefs::kWineBottlesFolder, "tolvane.wineBottlesFolder"},
        {prefs::kSteamInstallerURL, "tolvane.steamInstallerURL"},
        {prefs::kCrossOverPageURL, "tolvane.crossOverPageURL"},
        {prefs::kWhiskyPageURL, "tolvane.whiskyPageURL"},
        {prefs::kTutorialCompleted, "tolvane.tutorial.completed"},
        {prefs::kClassicGamesFullScreen, "tolvane.classicGamesFullScreen"},
        {prefs::kCinemaFitDisplayMode, "tolvane.cinemaFitDisplayMode"},
        {prefs::kShowTopGameControlPill, "tolvane.showTopGameControlPill"},
        {prefs::kGlobalQuickMenuEnabled, "tolvane.globalQuickMenuEnabled"},
        {prefs::kShowStartupShortcutHint, "tolvane.showStartupShortcutHint"},
        {prefs::kWebAdBlock, "tolvane.web.adblock"},
        {prefs::kWebBlockPopups, "tolvane.web.blockPopups"},
        {prefs::kWebAgentProfile, "tolvane.web.agentProfile"},
        {prefs::kWebSavedIDs, "tolvane.web.savedIDs"},
        {prefs::kWebCustomEntries, "tolvane.web.customEntries"},
    };
    // insert reports false for a name already in the set. Two keys with one name would overwrite
    // each other's stored value.
    std::set<std::string_view> names;
    for (const KeyRow& row : rows) {
        EXPECT_EQ(nameOf(row.key), row.storedName);
        EXPECT_TRUE(names.insert(nameOf(row.key)).second) << row.storedName << " is named twice";
    }

    // The fallback is what a user who never touched the setting gets, so changing one changes the
    // application for them. The member type also holds each key listed here to being a FlagKey,
    // which the table above does not.
    struct FlagRow {
        prefs::FlagKey key;
        bool fallback;
    };
    for (const FlagRow& row :
         {FlagRow{prefs::kHUDVisible, false}, FlagRow{prefs::kHUDCompact, true},
          FlagRow{prefs::kForceOfflineMode, false}, FlagRow{prefs::kEnableMetalFX, true},
          FlagRow{prefs::kEnableMetal4, true}, FlagRow{prefs::kEnableSpatialUpscale, false},
          FlagRow{prefs::kShareLibrary, false}, FlagRow{prefs::kFillScreen, true},
          FlagRow{prefs::kTutorialCompleted, false}, FlagRow{prefs::kClassicGamesFullScreen, true},
          FlagRow{prefs::kCinemaFitDisplayMode, true}, FlagRow{prefs::kShowTopGameControlPill, true},
          FlagRow{prefs::kGlobalQuickMenuEnabled, true}, FlagRow{prefs::kShowStartupShortcutHint, true},
          FlagRow{prefs::kWebAdBlock, true}, FlagRow{prefs::kWebBlockPopups, true}}) {
        EXPECT_EQ(row.key.fallback, row.fallback) << row.key.name;
    }
}

// Every reader and writer names its key from the one table, so a preference is never spelled twice.
TEST(PreferenceKeys, NoApplicationSourceSpellsAPreferenceName) {
    namespace fs = std::filesystem;
    // TOLVANE_SOURCE_DIR must be defined by the build as the root of the source tree.
    const fs::path app = fs::path(TOLVANE_SOURCE_DIR) / "app";
    const fs::path table = app / "settings" / "PreferenceKeys.h";
    // Matches an opening double quote, then tolvane, a dot and a letter, so "tolvane.hudVisible"
    // is found while the same words without the quote directly before them are not.
    const std::regex name(R"re("tolvane\.[A-Za-z])re");
    // Lets through lines that begin with a comment, and lines that declare a logging category,
    // whose names have the same dotted form. The test works on single lines: a name in a comment
    // after code is still reported, and so is a category name wrapped onto the line after its
    // macro.
    const std::regex commentOrCategory(R"(^\s*//|Q_LOGGING_CATEGORY)");
    std::vector<std::string> found;
    // Without an error_code argument the iterator throws if the folder is missing, so a wrong path
    // fails the test instead of passing with nothing searched.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(app)) {
        const std::string extension = entry.path().extension().string();
        // The table itself is the one source file allowed to spell the names. Comparing the paths
        // works because both are built from the same app prefix.
        if (!entry.is_regular_file() || entry.path() == table) continue;
        if (extension != ".cpp" && extension != ".h" && extension != ".qml" && extension != ".js") continue;
        std::ifstream in(entry.path());
        std::string line;
        // Counting starts at 1 so that the reported number is the one an editor shows.
        for (int number = 1; std::getline(in, line); ++number) {
            if (std::regex_search(line, name) && !std::regex_search(line, commentOrCategory)) {
                found.push_back(entry.path().lexically_relative(app).string() + ":" + std::to_string(number));
            }
        }
    }
    // Matches are gathered first and printed together, as path:line relative to the app folder, so
    // one run shows every place to change.
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace tolvane::app
