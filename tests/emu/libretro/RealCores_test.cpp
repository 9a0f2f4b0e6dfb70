/*
 * Runs small test programs on real libretro cores installed by Debian, once per entry in the
 * parameter list. Each run probes the core file, writes the program to a temporary folder, loads
 * it and steps 120 frames while collecting sound. It then checks picture size and content, and
 * replays a frame from a save state. The probe has to come first, because its answer decides how
 * the game is handed over.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "emu/libretro/CoreProbe.h"
#include "emu/libretro/LibretroDynamicCore.h"
#include "tests/emu/libretro/LibretroTestSupport.h"
#include "tests/emu/libretro/TestRoms.h"

namespace zentaris::libretro {
namespace {

using formats::ConsoleSystem;

// Debian's libretro cores (scripts/packages/libretro.txt) running the test programs made above.
struct RealCore {
    const char* file;
    ConsoleSystem system;
    const char* rom_name;
    std::vector<std::uint8_t> (*rom)();
    std::uint32_t width;
    std::uint32_t height;
};

// GoogleTest finds this by argument lookup, so it must stay in RealCore's namespace. Without it a
// failing case would print the struct as raw bytes.
void PrintTo(const RealCore& core, std::ostream* out) { *out << core.file; }

std::filesystem::path debian_core(const char* file) {
    return std::filesystem::path("/usr/lib/x86_64-linux-gnu/libretro") / file;
}

}  // namespace
}  // namespace zentaris::libretro

// Nestopia keeps about 1 MB allocated after its own clean-up; the leak checker of the sanitizer build is told
// so by module name, which is why the test keeps each core file mapped until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:nestopia_libretro.so\n"; }

namespace zentaris::libretro {
namespace {

class RealLibretroCore : public testing::LibretroHostTest, public ::testing::WithParamInterface<RealCore> {};

TEST_P(RealLibretroCore, RunsTheTestProgramWithPictureSoundAndStates) {
    const RealCore& param = GetParam();
    const auto core_path = debian_core(param.file);
    ASSERT_NE(dlopen(core_path.c_str(), RTLD_LAZY | RTLD_LOCAL), nullptr) << dlerror();
    auto probed = probe_libretro_core(core_path);
    ASSERT_TRUE(probed.ok()) << probed.error();
    EXPECT_EQ(probed.value().api_version, 1u);

    const auto rom_path = data_.write(param.rom_name, std::string_view());
    const auto bytes = param.rom();
    {
        std::FILE* file = std::fopen(rom_path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Closing flushes the buffered bytes, so a core that opens the path itself finds the whole
        // program.
        std::fclose(file);
    }
    // A core that wants a full path reads the file itself and gets no bytes; the others get a copy
    // of the program.
    std::vector<std::uint8_t> game = probed.value().need_fullpath ? std::vector<std::uint8_t>{} : bytes;
    auto loaded = LibretroDynamicCore::load(core_path, param.system, "Test Program", rom_path, std::move(game));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    LibretroDynamicCore& core = *loaded.value();

    std::size_t samples = 0;
    for (int frame = 0; frame < 120; ++frame) {
        core.step_frame();
        // Sound is drained after every step because the queue is capped at 32,768 values, far
        // below the total expected further down.
        samples += core.drain_audio_samples().size();
    }
    EXPECT_EQ(core.frame_count(), 120u);
    EXPECT_EQ(core.framebuffer().width(), param.width);
    EXPECT_EQ(core.framebuffer().height(), param.height);
    // More than a quarter of the picture must be lit, 15,360 pixels at 256x240, which a blank
    // screen cannot meet.
    EXPECT_GT(core.framebuffer().lit_pixel_count(), std::size_t{param.width} * param.height / 4);
    // About two seconds of stereo sound.
    EXPECT_GT(samples, 120u / 60u * 30000u * 2u);

    auto saved = core.save_state();
    ASSERT_TRUE(saved.ok()) << saved.error();
    core.step_frame();
    const auto next_frame = core.framebuffer().pixels();
    core.step_frame();
    // If two successive frames were equal, the comparison after restoring would prove nothing.
    EXPECT_NE(core.framebuffer().pixels(), next_frame) << "the program scrolls every frame";
    ASSERT_FALSE(core.load_state(saved.value()).has_value());
    // The state was taken after frame 120, so one step from it must draw frame 121 again, the
    // picture kept in next_frame.
    core.step_frame();
    EXPECT_EQ(core.framebuffer().pixels(), next_frame);
}

INSTANTIATE_TEST_SUITE_P(
    Debian, RealLibretroCore,
    ::testing::Values(RealCore{"nestopia_libretro.so", ConsoleSystem::Nes, "test.nes", &testing::nes_test_rom, 256,
                               240},
                      RealCore{"gambatte_libretro.so", ConsoleSystem::Gb, "test.gb", &testing::gb_test_rom, 160, 144},
                      RealCore{"mgba_libretro.so", ConsoleSystem::Gb, "test.gb", &testing::gb_test_rom, 160, 144}),
    [](const auto& info) {
        std::string name = info.param.file;
        // `mgba_libretro.so` becomes `mgba`. GoogleTest needs unique suffixes of letters, digits
        // or underscores, so the dot in a file name could not stay.
        return name.substr(0, name.find('_'));
    });

}  // namespace
}  // namespace zentaris::libretro
