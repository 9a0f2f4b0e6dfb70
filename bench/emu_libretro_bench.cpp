// The libretro host against the built-in cores, in one run:
// - frames per second of Debian's nestopia core through the host and of the built-in NES core, both
//   running the built-in NES demo cartridge;
// - the host's own cost per frame: converting a software frame into the RGBA framebuffer and copying the
//   picture out to a caller's buffer, at 256 x 240 and 1280 x 720, for each pixel format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/EmuFrameBench.h"
#include "emu/cores/nes/NesCore.h"
#include "emu/libretro/CallbackState.h"
#include "emu/libretro/Callbacks.h"
#include "emu/libretro/LibretroDynamicCore.h"

namespace {

using namespace zentaris;
using bench::run_frames;
using bench::use_scratch_data_folder;

const char* kNestopia = "/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so";

void BM_NestopiaThroughHost(benchmark::State& state) {
    use_scratch_data_folder();
    auto loaded = libretro::LibretroDynamicCore::load(kNestopia, formats::ConsoleSystem::Nes, "NES demo", std::nullopt,
                                                      nes::NesCore::built_in_demo_rom());
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    run_frames(state, *loaded.value());
}
BENCHMARK(BM_NestopiaThroughHost)->Unit(benchmark::kMicrosecond);

void BM_BuiltInNes(benchmark::State& state) {
    auto loaded = nes::NesCore::from_ines(nes::NesCore::built_in_demo_rom(), "NES demo");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    run_frames(state, *loaded.value());
}
BENCHMARK(BM_BuiltInNes)->Unit(benchmark::kMicrosecond);

// One software frame through the video callback into the host's framebuffer, then out to the caller.
void BM_HostFrameOverhead(benchmark::State& state) {
    use_scratch_data_folder();
    const auto width = static_cast<unsigned>(state.range(0));
    const auto height = static_cast<unsigned>(state.range(1));
    const auto format = static_cast<int>(state.range(2));
    const std::size_t bytes_per_pixel = format == RETRO_PIXEL_FORMAT_XRGB8888 ? 4 : 2;
    const std::size_t pitch = width * bytes_per_pixel;
    std::vector<std::uint8_t> frame(pitch * height);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> out(std::size_t{width} * height * 4);

    libretro::init_callback_state(kNestopia);
    int pixel_format = format;
    libretro::cb_environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &pixel_format);
    for (auto _ : state) {
        libretro::cb_video_refresh(frame.data(), width, height, pitch);
        std::lock_guard lock(libretro::callback_state_mutex());
        const auto& pixels = libretro::callback_state()->framebuffer.pixels();
        std::memcpy(out.data(), pixels.data(), std::min(out.size(), pixels.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_HostFrameOverhead)
    ->ArgNames({"w", "h", "format"})
    ->Args({256, 240, RETRO_PIXEL_FORMAT_0RGB1555})
    ->Args({256, 240, RETRO_PIXEL_FORMAT_XRGB8888})
    ->Args({256, 240, RETRO_PIXEL_FORMAT_RGB565})
    ->Args({1280, 720, RETRO_PIXEL_FORMAT_0RGB1555})
    ->Args({1280, 720, RETRO_PIXEL_FORMAT_XRGB8888})
    ->Args({1280, 720, RETRO_PIXEL_FORMAT_RGB565})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
