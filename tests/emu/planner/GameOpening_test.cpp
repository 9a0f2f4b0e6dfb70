/*
 * Checks open_rom_file, which turns a game path into a pair of the resolved package and a ready
 * core, or into an error text for the user. Each test writes its files into a temporary directory
 * and passes a registry built over the Cores folder there. The cases cover built-in systems,
 * systems that need an installed core, encrypted games and an installed core that takes precedence
 * over the built-in one.
 */
#include <gtest/gtest.h>

#include <string>

#include "emu/formats/PackageResolver.h"
#include "emu/planner/GameOpening.h"
#include "tests/emu/planner/PlannerTestSupport.h"
#include "tests/support/TempDir.h"

namespace zentaris::planner {
namespace {

using registry::CoreRegistry;
using testing::nes_rom;
using testing::registry_with;
using tolvane::testing::TempDir;
namespace fs = std::filesystem;

TEST(GameOpening, BuiltInSystemsOpenInProcessAndRespectTheSizeLimit) {
    TempDir dir;
    const auto registry = registry_with({dir.path() / "Cores"});
    const auto nes = dir.write("game.nes", nes_rom());
    auto opened = open_rom_file(registry, nes);
    ASSERT_TRUE(opened.ok()) << opened.error();
    // The package and the core each report a system, and the two must agree.
    EXPECT_EQ(opened.value().first.system, formats::ConsoleSystem::Nes);
    EXPECT_EQ(opened.value().second->system(), formats::ConsoleSystem::Nes);

    const auto large = dir.write("large.nes", nes_rom());
    // 67108865 bytes, one over the limit. Growing the file keeps the valid NES data at its start,
    // so only the size gives cause for refusal.
    fs::resize_file(large, 64ull * 1024 * 1024 + 1);
    const auto refused = open_rom_file(registry, large);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Cartridge ROM exceeds 64 MB safety limit.");

    const auto missing = open_rom_file(registry, dir.path() / "absent.nes");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().rfind("Failed to inspect game: ", 0), 0u) << missing.error();
}

TEST(GameOpening, OtherSystemsNeedALibretroCore) {
    TempDir dir;
    const auto registry = registry_with({dir.path() / "Cores"});
    const auto gba = dir.write("Hero.gba", std::string(512, '\0'));
    const auto failed = open_rom_file(registry, gba);
    ASSERT_FALSE(failed.ok());
    // Only fixed parts of the message are compared, because the folder named in it is a temporary
    // path that changes with each run.
    EXPECT_EQ(failed.error().rfind("Detected Nintendo Game Boy Advance (", 0), 0u) << failed.error();
    EXPECT_NE(failed.error().find("Drop a Libretro .so core for `libretro:mgba` into "), std::string::npos)
        << failed.error();
    EXPECT_NE(failed.error().find(" (or install its standalone engine) to launch directly inside Zentaris."),
              std::string::npos);

    dir.write("ps5/SCE_SYS/PARAM.JSON", R"({"titleName":"Five","contentVersion":"01.000","sdkVersion":"2.0"})");
    const auto encrypted = open_rom_file(registry, dir.path() / "ps5");
    ASSERT_FALSE(encrypted.ok());
    // Resolves the same folder separately to get the expected text, so the notes can be reworded
    // without editing this test.
    const auto package = formats::resolve_path(dir.path() / "ps5");
    ASSERT_TRUE(package.ok());
    EXPECT_EQ(package.value->encryption_state, formats::EncryptionState::RetailEncryptedDrm);
    // Without this check, two empty strings would satisfy the comparison below.
    EXPECT_FALSE(package.value->boot_notes.empty());
    EXPECT_EQ(encrypted.error(), package.value->boot_notes);
}

TEST(GameOpening, AnAtariGameGoesToAnInstalledLibretroCoreFirst) {
    TempDir dir;
    const auto game = dir.write("game.a26", std::string(4096, '\xEA'));
    // No Cores folder has been written yet, so the built-in core takes the game.
    const auto built_in = open_rom_file(registry_with({dir.path() / "Cores"}), game);
    ASSERT_TRUE(built_in.ok()) << built_in.error();
    EXPECT_EQ(built_in.value().second->system(), formats::ConsoleSystem::Atari2600);

    // A core file that is no library: the open fails with the loader's text instead of falling back.
    dir.write("Cores/stella_libretro.so", "not a library");
    // The registry is built again after the core file was written; game and call are otherwise the
    // same as above.
    const auto failed = open_rom_file(registry_with({dir.path() / "Cores"}), game);
    ASSERT_FALSE(failed.ok());
    // Only the file name is looked for, as the rest of the loader's text depends on the system.
    EXPECT_NE(failed.error().find("stella_libretro.so"), std::string::npos) << failed.error();
}

}  // namespace
}  // namespace zentaris::planner
