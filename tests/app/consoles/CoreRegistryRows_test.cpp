/*
 * Checks which cores the registry lists for a typed filter and the texts shown on a core's row,
 * using a small hand-built catalogue. Results are compared as lists of ids, so both the selection
 * and its order count.
 */
#include "app/consoles/CoreRegistryRows.h"

#include <gtest/gtest.h>

namespace tolvane::app::consoles {
namespace {

using emulation::ZentCatalogPayload;
using emulation::ZentCoreEntry;

// The version is the same for each entry and the repository address is built from the id, so the
// expected detail lines can be worked out from the arguments alone.
ZentCoreEntry core(std::string id, std::string name, std::string tier, std::vector<std::string> extensions,
                   std::vector<std::string> systems, bool available) {
    ZentCoreEntry entry;
    entry.id = std::move(id);
    entry.name = std::move(name);
    entry.version = "1.0";
    entry.tier = std::move(tier);
    entry.extensions = std::move(extensions);
    entry.systems = std::move(systems);
    entry.available_now = available;
    entry.source_repo = "https://example.org/" + entry.id;
    return entry;
}

ZentCatalogPayload catalogue() {
    ZentCatalogPayload payload;
    payload.cores = {
        core("zentaris.nes", "Zentaris NES", "Tier 1 Built-In", {"nes", "fds"}, {"nes"}, true),
        core("genesis_plus_gx", "Genesis Plus GX", "Libretro Dynamic (.so)", {"md", "gen"}, {"genesis"}, true),
        core("picodrive", "PicoDrive", "Libretro Dynamic (.so)", {"32x"}, {"genesis", "sega32x"}, false),
        core("rpcs3", "RPCS3", "Standalone Native Bridge", {}, {"ps3"}, false),
    };
    return payload;
}

std::vector<std::string> coreIDs(const std::vector<ZentCoreEntry>& cores) {
    std::vector<std::string> result;
    for (const ZentCoreEntry& entry : cores) result.push_back(entry.id);
    return result;
}

// The filter is trimmed and matched as a case-blind substring, so " NES \n" acts as "nes".
// "libretro" and "standalone" appear only in tiers, and "32x" only in an extension.
TEST(RegistryCores, FilterByNameIdTierAndExtensionsInCatalogueOrder) {
    const struct {
        QString filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {"zentaris.nes", "genesis_plus_gx", "picodrive", "rpcs3"}},
        {" NES \n", {"zentaris.nes", "genesis_plus_gx"}},  // "genesis" holds "nes" too
        {"genesis", {"genesis_plus_gx"}},                  // PicoDrive serves genesis, but systems are not searched
        {"standalone", {"rpcs3"}},
        {"GEN", {"genesis_plus_gx"}},
        {"libretro", {"genesis_plus_gx", "picodrive"}},
        {"32x", {"picodrive"}},
        {"snes", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coreIDs(registryCores(catalogue(), c.filter)), c.expected) << c.filter.toStdString();
    // With no catalogue loaded the list is empty.
    EXPECT_TRUE(registryCores(std::nullopt, "").empty());
}

TEST(RegistryCores, RowTexts) {
    const ZentCatalogPayload payload = catalogue();
    EXPECT_EQ(registryDetailLine(payload.cores[0]),
              "zentaris.nes · Extensions: nes, fds · https://example.org/zentaris.nes");
    // A core without extensions keeps the label, leaving two spaces before the separator.
    EXPECT_EQ(registryDetailLine(payload.cores[3]), "rpcs3 · Extensions:  · https://example.org/rpcs3");
    // These two entries differ in available_now: true gives "Active", false gives "Drop-In Slot"
    // here.
    EXPECT_EQ(registryStateWord(payload.cores[0]), "Active");
    EXPECT_EQ(registryStateWord(payload.cores[2]), "Drop-In Slot");
}

}  // namespace
}  // namespace tolvane::app::consoles
