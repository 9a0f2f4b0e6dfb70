/*
 * Checks how a game's details are put together from up to three sources: Steam's app info, the
 * catalogue, and a filing guessed from the title when the catalogue has no entry. Each case fills
 * an app info map, resolves one ID and title against it, and compares the pills and texts derived
 * from the result. The table covers which source wins and in what order pills appear, and the
 * separate tests cover genres, symbols and colours. Pill order is part of the expectation
 * throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/library/ResolvedSteamGameDetails.h"

namespace tolvane::app {
namespace {

// An id the catalogue and its filing table do not know: its filing is guessed from the title.
constexpr std::uint32_t kUnknownID = 3999999;
// Catalogue titles with a native port: for macOS only, and for macOS and Linux.
constexpr std::uint32_t kMacPortID = 1086940;
constexpr std::uint32_t kLinuxPortID = 413150;

// The defaults let a case name only the facts it is about. An empty OS list stands for no platform
// information, and the cases for the unknown ID then expect plain "Windows"; without controller
// text, the controller pill comes from the category flags or the filing.
steam::AppInfoSummary summary(std::set<std::int64_t> categories, std::vector<std::string> osList = {},
                              std::optional<std::string> controllerSupport = std::nullopt) {
    steam::AppInfoSummary info;
    info.categories = std::move(categories);
    info.osList = std::move(osList);
    info.controllerSupport = std::move(controllerSupport);
    return info;
}

// Keeps order and duplicates, so comparing the result also catches a pill that moved or appeared
// twice. Symbols and tints are dropped here and checked in the last test.
std::vector<std::string> labels(const std::vector<GamePill>& pills) {
    std::vector<std::string> result;
    for (const GamePill& pill : pills) result.push_back(pill.label);
    return result;
}

struct DetailsCase {
    const char* name;
    std::uint32_t appID;
    const char* title;
    // Empty means the app has no entry in the map, whereas a summary with empty fields is an entry
    // that says nothing. The two can resolve differently, because a present summary may still
    // bring an OS list or controller text.
    std::optional<steam::AppInfoSummary> info;
    // An empty list here is a real expectation, that no play mode is shown, and not a check left
    // out.
    std::vector<std::string> playModes;
    std::vector<std::string> features;
    std::string genre;
    std::string platform;
    // The one short text that sums up the play modes. It can be set even when playModes is empty.
    std::string badge;
};

class ResolvedDetailsTable : public ::testing::TestWithParam<DetailsCase> {};

// The suite below names its instances by number, so the trace is what puts the readable case name
// into a failure message.
TEST_P(ResolvedDetailsTable, PillsAndTextsFollowTheSourcesInOrder) {
    const DetailsCase& c = GetParam();
    SCOPED_TRACE(c.name);
    SteamAppInfo appInfo;
    // The entry is added only when the case has one, which keeps "no app info" apart from "app
    // info without content".
    if (c.info) appInfo[c.appID] = *c.info;
    const ResolvedSteamGameDetails details = ResolvedSteamGameDetails::resolve(c.appID, c.title, appInfo);
    EXPECT_EQ(details.title, c.title);
    EXPECT_EQ(labels(details.playModePills()), c.playModes);
    EXPECT_EQ(labels(details.featurePills()), c.features);
    EXPECT_EQ(details.genreText(), c.genre);
    EXPECT_EQ(details.platformText(), c.platform);
    EXPECT_EQ(details.compactCoopBadge(), c.badge);
}

// Modes come from the filing only while the category set is empty: {} gives "Single-Player" for
// "Quiet Lantern", but {22} gives no mode, just "Achievements". For the badge, co-op outranks PvP,
// as {36, 9} shows. Feature pills have their own order and do not follow the category numbers, or
// "Achievements" would lead in the row with all features. Unrecognised OS spellings are
// capitalised word by word, so "MacOS" becomes "Macos". Instances are named by index because the
// case names contain spaces, so inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvedDetailsTable,
    ::testing::Values(
        // Neither app info nor a catalogue row: the filing guessed from the title alone.
        DetailsCase{"unknown title",
                    kUnknownID,
                    "Quiet Lantern",
                    std::nullopt,
                    {"Single-Player"},
                    {"Controller Ready"},
                    "Action",
                    "Windows",
                    "Single-Player"},
        DetailsCase{"unknown multiplayer title",
                    kUnknownID,
                    "Stone Valley",
                    std::nullopt,
                    {"Single-Player", "Multiplayer"},
                    {"Controller Ready"},
                    "Sandbox & Indie",
                    "Windows",
                    "Multiplayer"},
        DetailsCase{"unknown title without controller",
                    kUnknownID,
                    "Chess Club",
                    std::nullopt,
                    {"Single-Player", "Multiplayer"},
                    {"Keyboard & Mouse"},
                    "Strategy",
                    "Windows",
                    "Multiplayer"},
        // An empty category set: the filing decides the modes, Steam flags are all off, the OS list and the
        // controller text still count.
        DetailsCase{"empty categories",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({}, {"windows", "linux"}, "full"),
                    {"Single-Player"},
                    {"Full Controller Support", "Native Linux"},
                    "Action",
                    "Windows \u00B7 Linux",
                    "Single-Player"},
        // A macOS build is no Linux build.
        DetailsCase{"a macOS build only",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({2}, {"windows", "macos"}),
                    {"Single-Player"},
                    {"Controller Ready"},
                    "Action",
                    "Windows \u00B7 macOS",
                    "Single-Player"},
        DetailsCase{"PvP with co-op",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({36, 9}),
                    {"Co-op", "Online PvP"},
                    {"Controller Ready"},
                    "Action",
                    "Windows",
                    "Co-op"},
        DetailsCase{"online co-op",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({2, 38}),
                    {"Single-Player", "Online Co-op"},
                    {"Controller Ready"},
                    "Action",
                    "Windows",
                    "Online Co-op"},
        DetailsCase{"multiplayer without co-op or PvP",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({1}),
                    {"Multiplayer"},
                    {"Controller Ready"},
                    "Action",
                    "Windows",
                    "Multiplayer"},
        DetailsCase{"split screen and cross-platform",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({24, 27}),
                    {"Split-Screen / Local", "Cross-Platform"},
                    {"Controller Ready"},
                    "Action",
                    "Windows",
                    "Split-Screen"},
        DetailsCase{"PvP without co-op",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({49}),
                    {"Online PvP"},
                    {"Controller Ready"},
                    "Action",
                    "Windows",
                    "Multiplayer PvP"},
        DetailsCase{"an OS entry spelled otherwise is capitalised",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({2}, {"windows", "MacOS", "steam deck"}),
                    {"Single-Player"},
                    {"Controller Ready"},
                    "Action",
                    "Windows \u00B7 Macos \u00B7 Steam Deck",
                    "Single-Player"},
        DetailsCase{"every Steam feature",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({2, 28, 23, 22, 30, 62, 41, 52}),
                    {"Single-Player"},
                    {"Full Controller Support", "Steam Cloud", "Achievements", "Workshop Mods", "Family Sharing",
                     "Remote Play", "VR Supported"},
                    "Action",
                    "Windows",
                    "Single-Player"},
        // Catalogue titles with a native port and no app info: a macOS port, and one with a Linux build too.
        DetailsCase{"macOS port without app info",
                    kMacPortID,
                    "Baldur's Gate 3",
                    std::nullopt,
                    {"Single-Player", "Co-op"},
                    {"Controller Ready"},
                    "RPG",
                    "Windows \u00B7 macOS",
                    "Co-op"},
        DetailsCase{"Linux build without app info",
                    kLinuxPortID,
                    "Stardew Valley",
                    std::nullopt,
                    {"Single-Player", "Co-op"},
                    {"Controller Ready", "Native Linux"},
                    "Sandbox & Indie",
                    "Windows \u00B7 macOS \u00B7 Linux",
                    "Co-op"},
        // No play-together signal: the badge says single player even when the summary does not flag it.
        DetailsCase{"no signal at all",
                    kUnknownID,
                    "Quiet Lantern",
                    summary({22}),
                    {},
                    {"Controller Ready", "Achievements"},
                    "Action",
                    "Windows",
                    "Single-Player"}),
    [](const ::testing::TestParamInfo<DetailsCase>& info) { return std::to_string(info.index); });

// The title is one whose guessed genre is known from the table, so the first check shows the
// fallback still works when app info is present but lists no genres.
TEST(ResolvedSteamGameDetails, SteamGenresReplaceTheFilingsGenre) {
    steam::AppInfoSummary info = summary({2});
    // The map holds its own copy of the summary, so the later change has to go through the map;
    // editing info would have no effect on what is resolved.
    SteamAppInfo appInfo{{kUnknownID, info}};
    EXPECT_EQ(ResolvedSteamGameDetails::resolve(kUnknownID, "Stone Valley", appInfo).genreText(), "Sandbox & Indie");
    // A single Steam genre list replaces the guess completely instead of adding to it, and its
    // entries are joined with commas in the order given.
    appInfo[kUnknownID].steamGenres = {"Action", "Adventure", "Indie"};
    EXPECT_EQ(ResolvedSteamGameDetails::resolve(kUnknownID, "Stone Valley", appInfo).genreText(),
              "Action, Adventure, Indie");
}

TEST(ResolvedSteamGameDetails, PillsCarryTheirSymbolsAndThemeColours) {
    // Two modes with different tints and a partial controller text, so one resolve covers three
    // distinct pills.
    const SteamAppInfo appInfo{{kUnknownID, summary({2, 38}, {}, "partial")}};
    const ResolvedSteamGameDetails details = ResolvedSteamGameDetails::resolve(kUnknownID, "Quiet Lantern", appInfo);
    const std::vector<GamePill> modes = details.playModePills();
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(modes.size(), 2U);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(modes[0], (GamePill{"Single-Player", "person.fill", PillTint::secondary}));
    EXPECT_EQ(modes[1], (GamePill{"Online Co-op", "person.2.wave.2.fill", PillTint::green}));
    // The controller pill leads the features, as it does in every row of the table, so the front
    // element is the one to compare.
    EXPECT_EQ(details.featurePills().front(),
              (GamePill{"Partial Controller Support", "gamecontroller.fill", PillTint::indigo}));
    // The colour name is the text form of a tint; these lines pin the exact spelling, which the
    // pill comparisons above cannot do because they compare enumerators.
    EXPECT_EQ(themeColourName(PillTint::green), "green");
    EXPECT_EQ(themeColourName(PillTint::mint), "mint");
}

}  // namespace
}  // namespace tolvane::app
