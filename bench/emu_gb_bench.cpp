// Frames a second of the built-in Game Boy and Atari 2600 cores running their demo cartridges headless,
// one core on one thread. The targets are 30 times real time for the Game Boy (1,800 frames a second) and
// 20 times for the Atari 2600 (1,200 frames a second); the `fps` counter reports the rate.
#include <benchmark/benchmark.h>

#include <memory>

#include "emu/cores/atari2600/Atari2600Core.h"
#include "emu/cores/gb/GameBoyCore.h"

namespace {

using namespace zentaris;

template <typename Core>
void run_demo(benchmark::State& state) {
    auto loaded = Core::from_rom(Core::built_in_demo_rom(), "demo");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    std::unique_ptr<Core> core = std::move(loaded.value());
    // Hold a direction now and then so the demos take their input paths too.
    const PadInput held{.buttons = 1 << pad::kRight | 1 << pad::kDown};
    std::uint64_t frames = 0;
    for (auto _ : state) {
        core->set_input(0, (frames / 64) % 2 == 0 ? held : PadInput{});
        core->step_frame();
        ++frames;
        benchmark::DoNotOptimize(core->framebuffer().pixels().data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_GameBoyDemoFrame(benchmark::State& state) { run_demo<gb::GameBoyCore>(state); }
void BM_Atari2600DemoFrame(benchmark::State& state) { run_demo<atari2600::Atari2600Core>(state); }

BENCHMARK(BM_GameBoyDemoFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Atari2600DemoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
