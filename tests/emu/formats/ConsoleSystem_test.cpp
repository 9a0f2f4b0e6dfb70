/*
 * Checks the ConsoleSystem enumeration against the lookup functions around it. The enumerator's
 * integer value, its position in all_console_systems() and its slug have to agree, so the first
 * test pins sampled values by number. The second pins the display name, family and recommended
 * core of chosen systems. The last walks the whole list and turns each slug back into its system.
 */
#include "emu/formats/ConsoleSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zentaris::formats {
namespace {

TEST(ConsoleSystem, IndexOrderIsTheBindingOrder) {
    struct Case {
        ConsoleSystem system;
        int index;
        std::string_view slug;
    };
    // Samples spread from 0 to 33. Inserting or moving an enumerator shifts the ones after it, so
    // a later row fails even when the changed system is not listed here.
    const std::vector<Case> cases = {
        {ConsoleSystem::Ps1, 0, "ps1"},          {ConsoleSystem::PsVita, 6, "psvita"},
        {ConsoleSystem::Nes, 7, "nes"},          {ConsoleSystem::Switch, 13, "switch"},
        {ConsoleSystem::N3ds, 18, "3ds"},        {ConsoleSystem::Xbox360, 20, "xbox360"},
        {ConsoleSystem::Sega32x, 24, "sega32x"}, {ConsoleSystem::Chip8, 28, "chip8"},
        {ConsoleSystem::Arcade, 32, "arcade"},   {ConsoleSystem::Unknown, 33, "unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.system), c.index) << c.slug;
        EXPECT_EQ(slug(c.system), c.slug);
        // The enum value doubles as the array index: Switch is 13, so element 13 has to be Switch.
        EXPECT_EQ(all_console_systems()[static_cast<std::size_t>(c.index)], c.system);
    }
}

TEST(ConsoleSystem, FourTextsPerSystem) {
    EXPECT_EQ(display_name(ConsoleSystem::Ps2), "Sony PlayStation 2 (PS2)");
    EXPECT_EQ(family(ConsoleSystem::Ps2), "PlayStation");
    EXPECT_EQ(recommended_core(ConsoleSystem::Ps2), "libretro:pcsx2");
    EXPECT_EQ(display_name(ConsoleSystem::Gbc), "Nintendo Game Boy Color (CGB)");
    EXPECT_EQ(recommended_core(ConsoleSystem::Gbc), "zentaris-builtin-gameboy");
    EXPECT_EQ(family(ConsoleSystem::Xbox), "Xbox");
    EXPECT_EQ(recommended_core(ConsoleSystem::Xbox360), "standalone:xenia-canary");
    EXPECT_EQ(display_name(ConsoleSystem::SegaCd), "Sega CD / Mega-CD");
    EXPECT_EQ(family(ConsoleSystem::Atari2600), "Classic & Arcade");
    EXPECT_EQ(recommended_core(ConsoleSystem::Atari2600), "zentaris-builtin-atari2600");
    EXPECT_EQ(display_name(ConsoleSystem::Unknown), "Unknown Console Format");
    EXPECT_EQ(family(ConsoleSystem::Unknown), "Other");
    EXPECT_EQ(recommended_core(ConsoleSystem::Unknown), "none");
}

TEST(ConsoleSystem, SlugsAreUniqueAndReadBack) {
    std::set<std::string_view> seen;
    for (const ConsoleSystem system : all_console_systems()) {
        // insert() reports false in second when the slug was already seen, so a duplicate is named
        // in the failure.
        EXPECT_TRUE(seen.insert(slug(system)).second) << slug(system);
        EXPECT_EQ(console_system_from_slug(slug(system)), system);
        EXPECT_FALSE(display_name(system).empty());
    }
    EXPECT_EQ(seen.size(), kConsoleSystemCount);
    // Lookup is case-sensitive, and a text that matches no slug gives nullopt rather than Unknown.
    EXPECT_EQ(console_system_from_slug("PS1"), std::nullopt);
    EXPECT_EQ(console_system_from_slug(""), std::nullopt);
}

}  // namespace
}  // namespace zentaris::formats
