/*
 * Checks the functions behind the consoles grid: which systems appear in which section, and what
 * name, core subtitle and action a card shows. The grid tests run a made-up catalogue through
 * gridSections() and mostly compare just the family and size of the resulting sections. The card
 * tests are tables that pass single entries to the naming and action functions, with rows chosen
 * to show which rule wins when several could apply.
 */
#include "app/consoles/ConsoleGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::app::consoles {
namespace {

using emulation::ZentCoreEntry;
using emulation::ZentSystemEntry;

// The catalogue's 33 systems in its order, and one whose family is none of the sections.
std::vector<ZentSystemEntry> catalogueSystems() {
    const struct {
        const char* family;
        std::vector<std::string> ids;
    } families[] = {
        {"Nintendo", {"gb", "gbc", "gba", "nes", "snes", "n64", "gamecube", "wii", "wiiu", "switch", "nds", "3ds"}},
        {"PlayStation", {"ps1", "ps2", "ps3", "ps4", "ps5", "psp", "psvita"}},
        {"Xbox", {"xbox", "xbox360"}},
        {"Sega", {"sms", "gg", "genesis", "sega32x", "segacd", "saturn", "dreamcast"}},
        {"Classic & Arcade", {"chip8", "atari2600", "pce", "neogeo", "arcade"}},
        {"Other", {"pc98"}},
    };
    std::vector<ZentSystemEntry> systems;
    for (const auto& family : families) {
        for (const std::string& id : family.ids) {
            // Two entries differ from the generated pattern to give the searches a unique target:
            // "entertainment" occurs only in the name of nes, and "Snes9x" only as the core of
            // snes.
            const std::string name = id == "nes" ? "Nintendo Entertainment System" : "System " + id;
            const std::string core = id == "snes" ? "Snes9x" : "core-" + id;
            systems.push_back({id, name, family.family, core});
        }
    }
    return systems;
}

// The defaulted comparison lets whole vectors of counts be compared with EXPECT_EQ.
struct SectionCount {
    std::string family;
    std::size_t systems;
    friend bool operator==(const SectionCount&, const SectionCount&) = default;
};

std::vector<SectionCount> counts(const std::vector<GridSection>& sections) {
    std::vector<SectionCount> result;
    for (const GridSection& section : sections) result.push_back({section.family, section.systems.size()});
    return result;
}

struct QueryCase {
    const char* name;
    QString filter;
    bool onlyReady;
    std::set<std::string> ready;
    std::vector<SectionCount> expected;
};

class GridQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(GridQuery, KeepsTheSystemsThatPassAndDropsEmptySections) {
    const QueryCase& c = GetParam();
    EXPECT_EQ(counts(gridSections(catalogueSystems(), c.ready, c.filter, c.onlyReady)), c.expected) << c.name;
}

// The sections have an order of their own: Sega comes before Xbox, although the catalogue lists
// Xbox first. The sizes add up to 12 + 7 + 7 + 2 + 5 = 33, so pc98, in the family "Other", is the
// one left out.
const std::vector<SectionCount> kAllSections = {
    {"Nintendo", 12}, {"PlayStation", 7}, {"Sega", 7}, {"Xbox", 2}, {"Classic & Arcade", 5}};

// The filter ignores case and surrounding blanks and looks in family, name, id and recommended
// core. "Famicom" finds nothing because it stands only in the display name of nes, and "xbox3"
// matches the id xbox360 but not xbox. With onlyReady a system must pass both tests: for "chip"
// with gb and chip8 ready, gb fails the filter and chip8 alone remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridQuery,
    ::testing::Values(
        QueryCase{"EmptyFilterShowsTheFiveSectionsInOrderAndNeverOther", "", false, {}, kAllSections},
        QueryCase{"BlanksAreNoFilter", "  \n ", false, {}, kAllSections},
        QueryCase{"FamilyInCapitalsWithBlanks", " NINTENDO ", false, {}, {{"Nintendo", 12}}},
        QueryCase{"DisplayNameIsNotSearched", "Famicom", false, {}, {}},
        QueryCase{"NameIsSearched", "entertainment", false, {}, {{"Nintendo", 1}}},
        QueryCase{"RecommendedCoreIsSearched", "SNES9X", false, {}, {{"Nintendo", 1}}},
        QueryCase{"IdIsSearched", "xbox3", false, {}, {{"Xbox", 1}}},
        QueryCase{"ReadyOnlyWithoutReadySystemsShowsNothing", "", true, {}, {}},
        QueryCase{
            "ReadyOnlyKeepsReadySystems", "", true, {"gb", "nes", "chip8"}, {{"Nintendo", 2}, {"Classic & Arcade", 1}}},
        QueryCase{"ReadyOnlyAndFilterTogether", "chip", true, {"gb", "chip8"}, {{"Classic & Arcade", 1}}}));

TEST(GridSections, KeepCatalogueOrderWithinASection) {
    const std::vector<GridSection> sections = gridSections(catalogueSystems(), {}, "", false);
    // The next lines index the first section, so an empty result has to end the test here.
    ASSERT_FALSE(sections.empty());
    std::vector<std::string> ids;
    for (const ZentSystemEntry& system : sections[0].systems) ids.push_back(system.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"gb", "gbc", "gba", "nes", "snes", "n64", "gamecube", "wii", "wiiu",
                                             "switch", "nds", "3ds"}));
}

TEST(DisplayName, AliasesTheKnownIdsExactlyAndKeepsTheCatalogueNameOtherwise) {
    // Some systems are known by two ids, such as gc and gamecube, and both give the same name. The
    // match is case-sensitive, so "GB" falls back to the catalogue name, as does pc98, which has
    // no alias.
    const struct {
        std::string id;
        QString expected;
    } cases[] = {
        {"gb", "Game Boy (DMG)"},     {"nes", "NES / Famicom"},
        {"gc", "Nintendo GameCube"},  {"gamecube", "Nintendo GameCube"},
        {"vita", "PlayStation Vita"}, {"psvita", "PlayStation Vita"},
        {"32x", "Sega 32X"},          {"ps3", "PlayStation 3"},
        {"arcade", "Arcade (MAME)"},  {"GB", "Catalogue Name"},
        {"pc98", "Catalogue Name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayName({c.id, "Catalogue Name", "Nintendo", "core"}), c.expected) << c.id;
    }
}

TEST(CoreSubtitle, NamesTheCoreThatRunsTheSystem) {
    const ZentSystemEntry snes{"snes", "Super Nintendo", "Nintendo", "snes9x_libretro"};
    ZentCoreEntry core;
    core.name = "Snes9x (SNES)";
    core.version = "1.62";
    core.tier = "Libretro Dynamic (.so)";
    // With no core entry, the subtitle is the core named by the catalogue's system entry.
    EXPECT_EQ(coreSubtitle(snes, std::nullopt), "snes9x_libretro");
    // The name is cut before its parenthesis and the version added: "Snes9x (SNES)" and "1.62"
    // give "Snes9x 1.62".
    EXPECT_EQ(coreSubtitle(snes, core), "Snes9x 1.62");
    core.name = "bsnes";
    EXPECT_EQ(coreSubtitle(snes, core), "bsnes 1.62") << "a name without a parenthesis stays whole";
    // The tier outranks the name: a built-in core gets the fixed words, and neither "bsnes" nor
    // its version appears.
    core.tier = "Tier 1 Built-In (MIT)";
    EXPECT_EQ(coreSubtitle(snes, core), "Built-In Core");
}

TEST(CardAction, TakesTheFirstMatchingBranch) {
    ZentCoreEntry standalone;
    standalone.tier = "Standalone Native Bridge";
    ZentCoreEntry libretro;
    libretro.tier = "Libretro Dynamic (.so)";
    // The demo comes first: gbc offers it without being ready, and atari2600 offers it even with a
    // ready standalone core. For a standalone core, readiness decides between Launch and Get
    // Engine. A ready snes opens a game whether or not a core entry is known.
    const struct {
        std::string id;
        bool ready;
        std::optional<ZentCoreEntry> core;
        CardAction expected;
        QString word;
    } cases[] = {
        {"gbc", false, std::nullopt, CardAction::playDemo, "Play Demo"},
        {"atari2600", true, standalone, CardAction::playDemo, "Play Demo"},
        {"ps3", true, standalone, CardAction::launchEngine, "Launch"},
        {"ps3", false, standalone, CardAction::getEngine, "Get Engine"},
        {"snes", true, libretro, CardAction::openGame, "Open ROM"},
        {"snes", true, std::nullopt, CardAction::openGame, "Open ROM"},
        {"ps3", false, std::nullopt, CardAction::getEngine, "Get Engine"},
    };
    for (const auto& c : cases) {
        const CardAction action = cardAction(c.id, c.ready, c.core);
        EXPECT_EQ(action, c.expected) << c.id;
        EXPECT_EQ(actionWord(action), c.word) << c.id;
    }
}

TEST(CardAction, TheColourCardPlaysTheGameBoyDemo) {
    // gbc has no demo key of its own and is mapped to gb; the other ids come back unchanged.
    EXPECT_EQ(demoKey("gbc"), "gb");
    EXPECT_EQ(demoKey("gb"), "gb");
    EXPECT_EQ(demoKey("nes"), "nes");
}

TEST(CardAction, GetEngineNamesTheSystemByItsDisplayName) {
    // The catalogue name here is "Sony PlayStation 3", so the shorter name in the banner can only
    // come from the alias for ps3.
    EXPECT_EQ(downloadOptionsBanner({"ps3", "Sony PlayStation 3", "PlayStation", "rpcs3"}),
              "Showing in-app download options for PlayStation 3.");
}

}  // namespace
}  // namespace tolvane::app::consoles
