/*
 * Loads fixture cores through LibretroDynamicCore::load and checks what is settled before the
 * first frame: API version, required symbols, game info, options, port device, picture size and
 * timing. A test writes the fixture's settings first, loads, then reads the fixture's observations
 * or the core's getters. The fixture keeps its own handle on the library, so its counters stay
 * readable after the loaded core is gone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "emu/libretro/LibretroDynamicCore.h"
#include "tests/emu/libretro/LibretroTestSupport.h"

namespace zentaris::libretro {
namespace {

using formats::ConsoleSystem;
using testing::SoftwareFixture;

class LibretroLoad : public testing::LibretroHostTest {};

// Loads three bytes with no path, the common case here; tests that need a path or a missing file
// call load directly.
Outcome<std::unique_ptr<LibretroDynamicCore>> load_bytes(const SoftwareFixture& fixture,
                                                         ConsoleSystem system = ConsoleSystem::Nes) {
    return LibretroDynamicCore::load(fixture.path(), system, "Test Game", std::nullopt, {1, 2, 3});
}

TEST_F(LibretroLoad, RefusesOtherApiVersionsAndMissingEntryPoints) {
    SoftwareFixture version2("fixture_api2");
    auto refused = load_bytes(version2);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Unsupported Libretro API version 2");
    // The version is checked before the core's init runs, so a refused core has nothing to undo.
    // The missing symbol below is caught equally early.
    EXPECT_EQ(version2.observed().init_calls, 0u);

    SoftwareFixture no_serialize("fixture_no_serialize");
    auto missing = load_bytes(no_serialize);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Missing required Libretro symbol `retro_serialize`");
    EXPECT_EQ(no_serialize.observed().init_calls, 0u);

    auto absent = LibretroDynamicCore::load("/nonexistent/core.so", ConsoleSystem::Nes, "x", std::nullopt, {});
    ASSERT_FALSE(absent.ok());
    // The rest of the message is the system loader's own wording, so just the prefix is compared.
    EXPECT_EQ(absent.error().rfind("dlopen failed: ", 0), 0u) << absent.error();
}

TEST_F(LibretroLoad, RejectedGameIsReportedAndTheCoreDeinitialised) {
    SoftwareFixture fixture;
    fixture.settings().reject_game = true;
    auto rejected = load_bytes(fixture);
    ASSERT_FALSE(rejected.ok());
    EXPECT_EQ(rejected.error(), "Libretro core `Fixture Soft` rejected ROM `Test Game`");
    // By the time a game is rejected the core has been initialised, so the failure path must
    // balance that with one deinit.
    EXPECT_EQ(fixture.observed().deinit_calls, 1u);
}

TEST_F(LibretroLoad, IdentityGameInfoAndOptionsReachTheCore) {
    SoftwareFixture fixture;
    auto loaded = load_bytes(fixture, ConsoleSystem::Gb);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto& core = *loaded.value();
    EXPECT_EQ(core.core_id(), "libretro:fixture_soft");
    EXPECT_EQ(core.title(), "Test Game");
    EXPECT_EQ(core.system(), ConsoleSystem::Gb);
    EXPECT_EQ(core.frame_count(), 0u);
    // Without a path the core still receives a name, `memory.rom`, next to the three bytes.
    EXPECT_EQ(std::string(fixture.observed().game_path), "memory.rom");
    EXPECT_TRUE(fixture.observed().game_had_data);
    EXPECT_EQ(fixture.observed().game_size, 3u);
    EXPECT_TRUE(fixture.observed().variable_found);
    EXPECT_EQ(fixture.observed().port_device_calls, 1u);
    EXPECT_EQ(fixture.observed().last_port_device, unsigned{RETRO_DEVICE_JOYPAD});
}

TEST_F(LibretroLoad, GameByPathAloneHasNoData) {
    SoftwareFixture fixture;
    auto loaded = LibretroDynamicCore::load(fixture.path(), ConsoleSystem::Nes, "t", "/games/some game.nes", {});
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(std::string(fixture.observed().game_path), "/games/some game.nes");
    EXPECT_FALSE(fixture.observed().game_had_data);
    EXPECT_EQ(fixture.observed().game_size, 0u);
}

TEST_F(LibretroLoad, PortDeviceFollowsTheSystemAndIsOptional) {
    SoftwareFixture fixture;
    // The loaded core is a temporary and is destroyed at the end of this statement, before the
    // next load starts. The observed device outlives it in the fixture.
    EXPECT_TRUE(load_bytes(fixture, ConsoleSystem::Dreamcast).ok());
    EXPECT_EQ(fixture.observed().last_port_device, unsigned{RETRO_DEVICE_ANALOG});
    EXPECT_TRUE(load_bytes(fixture, ConsoleSystem::Ps1).ok());
    EXPECT_EQ(fixture.observed().last_port_device, unsigned{RETRO_DEVICE_JOYPAD});

    SoftwareFixture unnamed("fixture_no_port_device");
    auto loaded = load_bytes(unnamed);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The id is not taken from the file name: fixture_no_port_device reports the generic
    // `libretro-core`.
    EXPECT_EQ(loaded.value()->core_id(), "libretro:libretro-core");
}

TEST_F(LibretroLoad, GeometryAndTimingAreBounded) {
    struct Case {
        unsigned base_width, base_height;
        double fps, sample_rate;
        std::uint32_t width, height;
        double expected_fps, expected_rate;
    };
    // Width and height are raised separately to at least 160 and 144, so 320x100 becomes 320x144.
    // Timing out of range is replaced rather than clamped: 240 fps gives 60 and 7,999 Hz gives
    // 48,000, while 192,000 Hz is kept. NaN has its own row because it compares false with both
    // ends of a range, so a test for too low or too high would let it through.
    const std::vector<Case> cases = {
        {0, 0, 0.0, 7999.0, 160, 144, 60.0, 48000.0},
        {320, 100, 240.0, 192000.0, 320, 144, 60.0, 192000.0},
        {256, 240, 59.94, 44100.0, 256, 240, 59.94, 44100.0},
        {256, 240, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 256, 240, 60.0,
         48000.0},
    };
    SoftwareFixture fixture;
    for (const auto& c : cases) {
        fixture.settings().base_width = c.base_width;
        fixture.settings().base_height = c.base_height;
        fixture.settings().fps = c.fps;
        fixture.settings().sample_rate = c.sample_rate;
        auto loaded = load_bytes(fixture);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const auto& core = *loaded.value();
        EXPECT_EQ(core.framebuffer().width(), c.width);
        EXPECT_EQ(core.framebuffer().height(), c.height);
        // Before the first frame the picture already has its size but no lit pixel.
        EXPECT_EQ(core.framebuffer().lit_pixel_count(), 0u);
        EXPECT_EQ(core.target_fps(), c.expected_fps);
        EXPECT_EQ(core.sample_rate(), c.expected_rate);
    }
}

TEST_F(LibretroLoad, DroppingUnloadsThenDeinitialises) {
    SoftwareFixture fixture;
    {
        auto loaded = load_bytes(fixture);
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(fixture.observed().unload_calls, 0u);
    }
    EXPECT_EQ(fixture.observed().unload_calls, 1u);
    EXPECT_EQ(fixture.observed().deinit_calls, 1u);
}

}  // namespace
}  // namespace zentaris::libretro
