#pragma once

// What the console-core benchmarks share: a scratch data folder for libretro hosts and a frame loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "emu/core/ConsoleCore.h"

namespace zentaris::bench {

// The host's System and Saves folders go to a scratch data folder, not the user's.
inline void use_scratch_data_folder() {
    static const bool done = [] {
        char pattern[] = "/tmp/emu_bench.XXXXXX";
        if (mkdtemp(pattern) != nullptr) setenv("XDG_DATA_HOME", pattern, 1);
        return true;
    }();
    static_cast<void>(done);
}

// Steps frames of `core` and reports them as the `fps` counter.
inline void run_frames(benchmark::State& state, ConsoleCore& core) {
    for (auto _ : state) {
        core.step_frame();
        benchmark::DoNotOptimize(core.framebuffer().pixels().data());
        benchmark::DoNotOptimize(core.drain_audio_samples());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace zentaris::bench
