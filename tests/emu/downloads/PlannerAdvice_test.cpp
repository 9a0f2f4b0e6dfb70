/*
 * Ties the boot planner to the download catalogue by playing through an installation. For each
 * kind of game the planner is asked with an empty registry, the core it names is looked up in the
 * catalogue, and a file is created at the place the entry describes. A second registry over those
 * folders must then let the planner boot the same game on that core.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "emu/downloads/DownloadCatalog.h"
#include "emu/planner/BootPlanner.h"
#include "tests/emu/planner/PlannerTestSupport.h"
#include "tests/support/TempDir.h"

namespace zentaris::downloads {
namespace {

using planner::testing::registry_with;
using tolvane::testing::TempDir;
namespace fs = std::filesystem;

// The engine_id is expected twice: as the core advised while nothing is installed, and as the core
// the plan uses afterwards.
struct AdviceCase {
    std::string game;
    std::string system_id;
    std::string engine_id;
};

// For a game no installed core can run, the plan names a core to install; the catalogue must offer exactly
// that core, and installing what the catalogue describes must make the plan boot on it.
TEST(PlannerAdvice, TheCoreToInstallIsOfferedAndBootsOnceInstalled) {
    const std::vector<AdviceCase> cases = {
        {"game.gba", "gba", "libretro:mgba"},
        {"game.sfc", "snes", "libretro:snes9x"},
        {"game.z64", "n64", "libretro:mupen64plus_next"},
        {"game.rvz", "gamecube", "libretro:dolphin"},
        {"game.wbfs", "wii", "libretro:dolphin"},
        {"game.wud", "wiiu", "standalone:cemu"},
        {"game.nsp", "switch", "standalone:switch-core"},
        {"game.nds", "nds", "libretro:melonds"},
        {"game.3ds", "3ds", "libretro:azahar"},
        {"game.sfb", "ps3", "standalone:rpcs3"},
        {"game.cso", "psp", "libretro:ppsspp"},
        {"game.vpk", "psvita", "standalone:vita3k"},
        {"game.xbe", "xbox", "standalone:xemu"},
        {"game.xex", "xbox360", "standalone:xenia-canary"},
        {"game.sms", "sms", "libretro:genesis_plus_gx"},
        {"game.gg", "gg", "libretro:genesis_plus_gx"},
        {"game.md", "genesis", "libretro:genesis_plus_gx"},
        {"game.32x", "sega32x", "libretro:picodrive"},
        {"game.cdi", "dreamcast", "libretro:flycast"},
        // The PC Engine and arcade plans name the first registry core for the system, which comes before the
        // systems table's recommendation; the catalogue offers both.
        {"game.pce", "pce", "libretro:mesen"},
        {"game.neo", "neogeo", "libretro:fbneo"},
        {"game.zip", "arcade", "libretro:fbneo"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Every game has the same 256 zero bytes, so the file name is all that distinguishes one
        // system from another here.
        const auto game = dir.write(c.game, std::string(256, '\0'));
        const auto nothing = registry_with({}, {});
        const auto advice = planner::resolve_bootloader(nothing, game, 16, false);
        // The advice is read repeatedly below, so a failure has to end the test at this point.
        ASSERT_TRUE(advice.ok()) << c.game << ": " << advice.error();
        EXPECT_EQ(advice.value().package.metadata.system, formats::console_system_from_slug(c.system_id)) << c.game;
        EXPECT_EQ(planner::route_token(advice.value().launch_route), "engine_install_required") << c.game;
        EXPECT_EQ(advice.value().engine_id, c.engine_id) << c.game;

        // The catalogue gets the same two folders that the second registry searches later. If they
        // differed, the file would be installed where the registry does not look.
        const InstallFolders folders{(dir.path() / "Cores").string(), (dir.path() / "Engines").string()};
        const auto entries = build_download_catalog(nothing, folders);
        const auto offered = std::find_if(entries.begin(), entries.end(),
                                          [&](const DownloadEntry& e) { return e.id == advice.value().engine_id; });
        ASSERT_NE(offered, entries.end()) << c.game << ": nothing offers " << advice.value().engine_id;
        // The planner and the catalogue must also show the same name, so that a user can recognise
        // the advised core in the list.
        EXPECT_EQ(offered->name, advice.value().engine_name) << c.game;

        // The path is built from the entry alone, with no knowledge of the engine kind. Wrong
        // values in either field would leave the file where the second plan cannot find it.
        const auto installed = fs::path(offered->install_target_dir) / offered->dest_filename;
        // The target is absolute while the helper takes a name below its folder, so the path is
        // made relative first, for example to "Cores/snes9x_libretro.so".
        dir.write(fs::relative(installed, dir.path()).string(), "#!/bin/sh\n");
        // Engines are programs and need the execute permission. Cores get it too, since this step
        // treats both alike.
        fs::permissions(installed, fs::perms::owner_all);
        // A new registry is built after the file is written; the earlier one was given no folders
        // and cannot find it.
        const auto registry = registry_with({dir.path() / "Cores"}, {dir.path() / "Engines"});
        const auto plan = planner::resolve_bootloader(registry, game, 16, false);
        ASSERT_TRUE(plan.ok()) << c.game << ": " << plan.error();
        EXPECT_TRUE(plan.value().can_boot_now) << c.game << " after installing " << installed;
        EXPECT_EQ(plan.value().engine_id, c.engine_id) << c.game;
        EXPECT_EQ(plan.value().engine_path, installed.string()) << c.game;
    }
}

}  // namespace
}  // namespace zentaris::downloads
