/*
 * Guards the built-in game table and the discovery data beside it. The totals by status, backend
 * and format catch a row that was added, lost or changed by accident, and the lookups check single
 * rows and the answers for unknown IDs. The last tests check that the discovery table takes
 * precedence over a guess from the title, and what that guess gives when it stands alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/catalogue/Discovery.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::catalogue {
namespace {

using model::GraphicsBackendID;
using patchers::ConfigFormat;

// Key appears only in the return type, so callers must name it, while Field is deduced from the
// lambda. A value that no row uses gets no entry, so comparing whole maps also fails when a row
// starts to use a value that is not in the expected map.
template <typename Key, typename Field>
std::map<Key, int> countBy(Field field) {
    std::map<Key, int> counts;
    for (const GameDefinition& game : definitions()) ++counts[field(game)];
    return counts;
}

TEST(GameCatalog, CountsByStatusBackendAndFormat) {
    // This has to be an ASSERT: front() and back() below are undefined on an empty table.
    ASSERT_EQ(definitions().size(), 59u);
    EXPECT_EQ(definitions().front().title, "Red Dead Redemption 2");
    EXPECT_EQ(definitions().back().appID, 359550u);
    EXPECT_EQ(definitions().back().title, "Tom Clancy's Rainbow Six Siege");

    using S = CompatibilityStatus;
    // Each of the three maps adds up to the 59 rows, here 32 + 13 + 5 + 3 + 2 + 2 + 1 + 1. A new
    // title therefore changes the size above and one number in each map.
    const std::map<S, int> statuses{{S::supported, 32},       {S::nativePreferred, 13}, {S::blockedAntiCheat, 5},
                                    {S::cautionAntiCheat, 3}, {S::verifiedLocal, 2},    {S::storySupported, 2},
                                    {S::heavy24GB, 1},        {S::m3MeshAdvised, 1}};
    EXPECT_EQ(countBy<S>([](const GameDefinition& g) { return g.status; }), statuses);

    const std::map<GraphicsBackendID, int> backends{
        {GraphicsBackendID::d3dMetal, 35}, {GraphicsBackendID::dxmt, 13}, {GraphicsBackendID::recommended, 11}};
    EXPECT_EQ(countBy<GraphicsBackendID>([](const GameDefinition& g) { return g.recommendedBackend; }), backends);

    const std::map<ConfigFormat, int> formats{{ConfigFormat::none, 37},       {ConfigFormat::unrealINI, 11},
                                              {ConfigFormat::reEngineINI, 6}, {ConfigFormat::creationINI, 3},
                                              {ConfigFormat::rdr2XML, 1},     {ConfigFormat::jsonConfig, 1}};
    EXPECT_EQ(countBy<ConfigFormat>([](const GameDefinition& g) { return g.configFormat; }), formats);

    // A set drops duplicates, so a size of 59 at the end proves that no app ID occurs twice.
    std::set<std::uint32_t> ids;
    for (const GameDefinition& game : definitions()) {
        ids.insert(game.appID);
        EXPECT_FALSE(game.recommendedNote.empty()) << game.appID;
    }
    EXPECT_EQ(ids.size(), 59u);
}

TEST(GameCatalog, ExactlyTwelveTitlesSupportAutomaticSettings) {
    std::set<std::uint32_t> automatic;
    int withPath = 0;
    for (const GameDefinition& game : definitions()) {
        // A path alone is not enough for automatic settings. Of the 16 titles with a path, 12
        // qualify; 292030 is one of the other four, with a path but no format.
        if (game.relativeSettingsPath) ++withPath;
        if (game.supportsAutoSettings()) automatic.insert(game.appID);
    }
    EXPECT_EQ(withPath, 16);
    EXPECT_EQ(automatic, (std::set<std::uint32_t>{1174180, 1808500, 1091500, 990080, 1716740, 2358720, 1903340, 2124490,
                                                  377160, 489830, 1778820, 548430}));
}

TEST(GameCatalog, Lookups) {
    const GameDefinition* dota = definition(570);
    ASSERT_NE(dota, nullptr);
    EXPECT_EQ(dota->title, "Dota 2");
    EXPECT_EQ(dota->recommendedBackend, GraphicsBackendID::recommended);
    EXPECT_EQ(dota->graphicsAPI, "Native Vulkan");
    EXPECT_EQ(definition(0), nullptr);

    EXPECT_EQ(facts(271590), (model::TargetFacts{false, true}));
    // An unknown ID is not an error: definition() gives null, facts() the unknown value and
    // knownProcessNames() an empty list.
    EXPECT_EQ(facts(12345), model::TargetFacts::unknown);
    EXPECT_EQ(knownProcessNames(1174180), (std::vector<std::string>{"RDR2.exe", "PlayRDR2.exe"}));
    EXPECT_TRUE(knownProcessNames(12345).empty());
    // A process name may contain spaces and still is one entry.
    EXPECT_EQ(knownProcessNames(2183900), (std::vector<std::string>{"Warhammer 40000 Space Marine 2 - Retail.exe"}));
    // What was measured through D3DMetal says so; the composed notes and graphics lines are worded as well.
    EXPECT_EQ(definition(1174180)->recommendedNote,
              "Measured 59.2 FPS at 1440p FSR 2 Quality (borderless window) and 59.7 FPS full screen via D3DMetal "
              "(CrossOver for macOS only).");
    EXPECT_EQ(definition(1145350)->graphicsAPI, "Native (macOS only)");
    EXPECT_EQ(definition(1145350)->recommendedNote,
              "Supergiant title whose native build is for macOS only; the Windows build uses CrossOver's recommended "
              "backend.");
}

TEST(GameCatalog, DiscoveryTablesCoverTheCatalogue) {
    // The table is larger than the catalogue, with 72 entries against 59 titles, so matching sizes
    // would prove nothing. The loop below checks coverage one title at a time.
    EXPECT_EQ(discoveryEntryCount(), 72u);
    EXPECT_EQ(knownCoopCount(), 25u);
    for (const GameDefinition& game : definitions()) {
        // No catalogue title is a racing game, so a racing result means the title decided, not the table.
        EXPECT_NE(discoveryMetadata(game.appID, "Forza").genre, GameGenre::racing) << game.appID;
    }
    // The table wins over the title; co-op comes from the co-op set.
    EXPECT_EQ(discoveryMetadata(289070, "Forza"),
              (DiscoveryMetadata{GameGenre::strategy, false, true, true, true, true}));
    // The empty title does no harm, because the table answers for this ID.
    EXPECT_EQ(discoveryMetadata(1091500, ""), (DiscoveryMetadata{GameGenre::rpg, true, true, false, false, true}));
    // ID 1 is not in the table, so the genre can only come from the title.
    EXPECT_EQ(discoveryMetadata(1, "Forza Horizon 5"),
              (DiscoveryMetadata{GameGenre::racing, true, true, false, false, true}));
}

TEST(GameCatalog, InferredDiscoveryFromTitles) {
    // Words are found inside other words, which is why Grace, containing "race", counts as racing.
    // F1 alone is not enough, but F1 followed by a year is. StarCraft Empire shares "craft" with
    // Minecraft and still ends up as strategy. A title without any known word, or an empty one,
    // falls back to action.
    const std::vector<std::pair<std::string, GameGenre>> cases{
        {"F1 2024", GameGenre::racing},
        {"F1", GameGenre::action},
        {"Grace", GameGenre::racing},
        {"Minecraft", GameGenre::sandbox},
        {"StarCraft Empire", GameGenre::strategy},
        {"Empire", GameGenre::strategy},
        {"", GameGenre::action},
        {"DOOM Eternal", GameGenre::shooters},
        {"The Witcher", GameGenre::rpg},
    };
    for (const auto& [title, genre] : cases) {
        const DiscoveryMetadata metadata = inferDiscoveryMetadata(title);
        EXPECT_EQ(metadata.genre, genre) << title;
        // A guess from the title claims single player and never co-op in these cases, whatever the
        // genre.
        EXPECT_FALSE(metadata.isCoop);
        EXPECT_TRUE(metadata.isSinglePlayer);
    }
}

}  // namespace
}  // namespace tolvane::catalogue
