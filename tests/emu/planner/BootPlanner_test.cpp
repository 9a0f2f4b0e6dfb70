/*
 * Checks the plan that resolve_bootloader makes for a game and the texts and cache sizes that
 * compute_hardware_scaling gives for a machine. The plan tests write a game and placeholder engine
 * files into a temporary directory, build a registry over its folders and then resolve the game
 * path. A game that cannot be started still yields a plan, with can_boot_now false and a route
 * that says why; an error is returned when the path cannot be inspected. The scaling tests call
 * their function directly and need no files.
 */
#include <gtest/gtest.h>

#include <string>

#include "emu/planner/BootPlanner.h"
#include "emu/registry/FixedCores.h"
#include "tests/emu/planner/PlannerTestSupport.h"
#include "tests/support/TempDir.h"

namespace zentaris::planner {
namespace {

using registry::CoreRegistry;
using testing::nes_rom;
using testing::registry_with;
using tolvane::testing::TempDir;
namespace fs = std::filesystem;

// One row of the routing table: the files to create, then the fields expected in the plan.
struct RouteCase {
    std::string name;
    std::string game;
    std::string contents;
    // File names to create under Cores. Their content is just the word "core", so a plan that says
    // the game can boot rests on finding the file, not on loading it.
    std::vector<std::string> installed_cores;
    std::string route;
    // Set even when the engine is not installed, so that the plan can name what to install.
    std::string engine_id;
    bool can_boot_now;
    // Whether the plan carries the path of an engine file. Built-in cores have none, although they
    // can boot.
    bool has_engine_path;
};

TEST(BootPlanner, RoutesEachGameToTheTierThatWillRunIt) {
    const std::vector<RouteCase> cases = {
        {"nes on the built-in core",
         "game.nes",
         nes_rom(),
         {"mgba_libretro.so"},
         "tier1_builtin",
         "zentaris-builtin-nes",
         true,
         false},
        {"gba on mGBA",
         "game.gba",
         std::string(512, '\0'),
         {"mgba_libretro.so"},
         "tier2_libretro_dylib",
         "libretro:mgba",
         true,
         true},
        {"gba names the core to install",
         "game.gba",
         std::string(512, '\0'),
         {},
         "engine_install_required",
         "libretro:mgba",
         false,
         false},
        {"atari on the built-in core",
         "game.a26",
         std::string(4096, '\0'),
         {},
         "tier1_builtin",
         "zentaris-builtin-atari2600",
         true,
         false},
        {"atari follows opening onto Stella",
         "game.a26",
         std::string(4096, '\0'),
         {"stella_libretro.so"},
         "tier2_libretro_dylib",
         "libretro:stella",
         true,
         true},
    };
    for (const auto& c : cases) {
        // A new directory for each row keeps the cores of one case out of the next one's registry.
        TempDir dir;
        const auto game = dir.write(c.game, c.contents);
        // With no installed cores nothing is written here, and the registry gets the path of a
        // Cores folder that this loop did not create.
        for (const auto& core : c.installed_cores) dir.write("Cores/" + core, "core");
        const auto registry = registry_with({dir.path() / "Cores"});
        const auto plan = resolve_bootloader(registry, game, 16, true);
        // This must come before the value() calls below. A failure ends the whole test, so the
        // remaining rows are not run.
        ASSERT_TRUE(plan.ok()) << c.name << ": " << plan.error();
        EXPECT_EQ(route_token(plan.value().launch_route), c.route) << c.name;
        EXPECT_EQ(plan.value().engine_id, c.engine_id) << c.name;
        EXPECT_EQ(plan.value().can_boot_now, c.can_boot_now) << c.name;
        EXPECT_EQ(plan.value().engine_path.has_value(), c.has_engine_path) << c.name;
    }
}

TEST(BootPlanner, RetailEncryptedGamesAreRefusedEvenWithAnEngineInstalled) {
    TempDir dir;
    const auto engine = dir.write("Engines/AnyPS5", "#!/bin/sh\n");
    // Makes the script runnable by its owner, so a missing execute permission cannot be the reason
    // for the refusal.
    fs::permissions(engine, fs::perms::owner_all);
    // This metadata file is all the game folder contains; it is enough for the folder to be taken
    // as a PS5 game in the retail encrypted state.
    dir.write("ps5/SCE_SYS/PARAM.JSON", R"({"titleName":"Five","contentVersion":"01.000","sdkVersion":"2.0"})");
    const auto registry = registry_with({}, {dir.path() / "Engines"});

    const auto blocked = resolve_bootloader(registry, dir.path() / "ps5", 64, true);
    // The refusal is a successful result that holds a blocked plan, not an error.
    ASSERT_TRUE(blocked.ok()) << blocked.error();
    EXPECT_EQ(route_token(blocked.value().launch_route), "blocked_encrypted_drm");
    EXPECT_EQ(blocked.value().engine_id, "standalone:rps5e");
    EXPECT_FALSE(blocked.value().can_boot_now);
    const std::string json = blocked.value().to_json();
    // rfind with position 0 is a prefix test: the object must open with system_id.
    EXPECT_EQ(json.rfind("{\"system_id\":\"ps5\",", 0), 0u) << json;
    EXPECT_NE(json.find("\"encryption_state\":\"retail_encrypted_drm\","), std::string::npos) << json;
    // Neighbouring keys are searched as one string, which also fixes their order and the absence
    // of spaces. Route code 5 has to go with this token.
    EXPECT_NE(json.find("\"launch_route_code\":5,\"launch_route\":\"blocked_encrypted_drm\","), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"can_boot_now\":false,\"engine_id\":\"standalone:rps5e\","), std::string::npos) << json;
    // engine_path is null although a file was put into Engines. The tier and the 4096 MB cache
    // follow from the 64 and true passed above.
    EXPECT_NE(json.find("\"engine_path\":null,\"hardware_tier\":\"ARM64 Linux Max · 64 GB Unified\","
                        "\"recommended_scale\":\"1×–2× (1080p–1440p)\",\"shader_cache_mb\":4096,"),
              std::string::npos)
        << json;

    // Nothing exists at this path, so there is no plan at all; only the start of the message is
    // compared.
    const auto missing = resolve_bootloader(registry, dir.path() / "absent.nes", 8, false);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().rfind("Could not inspect path: ", 0), 0u) << missing.error();
}

TEST(BootPlanner, HardwareScalingByMemoryAndSystem) {
    using S = formats::ConsoleSystem;
    struct Case {
        S system;
        std::uint32_t gb;
        // Passed as the third argument. In these tests true gives the ARM64 wording and false the
        // x86-64 wording.
        bool apple;
        std::string scale;
        std::uint32_t cache;
    };
    // The memory sizes sit on both sides of the steps: with the flag true, the cache is 1024 at 31
    // GB and 4096 at 32 GB, then 4096 at 95 GB and 8192 at 96 GB. The scale depends on the system
    // too, so changing a limit can affect rows of both kinds.
    for (const auto& c : std::vector<Case>{{S::Ps4, 16, false, "1× Native (720p–1080p)", 512},
                                           {S::Nes, 16, false, "2× Native", 512},
                                           {S::Switch, 31, true, "1×–2× (1080p)", 1024},
                                           {S::Snes, 32, true, "4× (4K HiDPI)", 4096},
                                           {S::Xbox360, 95, true, "1×–2× (1080p–1440p)", 4096},
                                           {S::WiiU, 96, true, "4×–6× (4K/5K HiDPI)", 8192},
                                           {S::Ps5, 128, true, "2×–4× (1440p–4K Vulkan)", 8192}}) {
        const auto profile = compute_hardware_scaling(c.system, c.gb, c.apple);
        // The slug and memory size in the message tell which row failed, since the loop goes on
        // after a mismatch.
        EXPECT_EQ(profile.recommended_scale, c.scale) << formats::slug(c.system) << " " << c.gb;
        EXPECT_EQ(profile.shader_cache_mb, c.cache) << formats::slug(c.system) << " " << c.gb;
    }
}

TEST(BootPlanner, HardwareTextsNameTheMachineThisProgramRunsOn) {
    using S = formats::ConsoleSystem;
    const auto x86 = compute_hardware_scaling(S::Nes, 16, false);
    EXPECT_EQ(x86.hardware_tier, "x86-64 Linux · 16 GB");
    EXPECT_EQ(x86.memory_advisory,
              "x86-64 host; a GPU with its own fast memory gives much higher bandwidth for PS3–PS5.");
    // Same system and memory as above with only the flag changed, so the different advisory comes
    // from the flag alone.
    const auto small = compute_hardware_scaling(S::Nes, 16, true);
    EXPECT_EQ(small.memory_advisory,
              "Smooth 60 FPS on this Linux machine; scales automatically up to 4K on larger ARM64 Linux machines.");
    // Now only the system differs from the previous call: 16 GB is enough for NES but tight for
    // PS5.
    const auto heavy = compute_hardware_scaling(S::Ps5, 16, true);
    EXPECT_EQ(
        heavy.memory_advisory,
        "16 GB unified RAM is tight for PS4/PS5 shaders; scales automatically to 2×–4× on 32–512 GB Linux machines.");
}

}  // namespace
}  // namespace zentaris::planner
