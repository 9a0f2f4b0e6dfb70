// Frames a second of the NES core, headless on one thread. Real time is 60.0988 frames a second; the core
// must manage at least 50 times that (3,000 frames a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "emu/cores/nes/NesCore.h"

namespace {

using zentaris::nes::NesCore;

void runFrames(benchmark::State& state, std::unique_ptr<NesCore> core) {
    for (auto _ : state) {
        core->step_frame();
        benchmark::DoNotOptimize(core->framebuffer().pixels().data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0988, benchmark::Counter::kIsRate);
}

// The built-in demo: a scrolling background, one sprite and an NMI every frame.
void BM_NesDemoFrames(benchmark::State& state) {
    runFrames(state, std::move(NesCore::from_ines(NesCore::built_in_demo_rom(), "Demo").value()));
}
BENCHMARK(BM_NesDemoFrames);

// A processor-bound cartridge: both layers drawn from a full name table while the program runs a tight
// loop of zero-page arithmetic, indexed loads and stores, and branches for the whole frame.
std::vector<std::uint8_t> cpuHeavyImage() {
    std::vector<std::uint8_t> image = {0x4E, 0x45, 0x53, 0x1A, 2, 1, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    image.resize(16 + 32768, 0xEA);
    const std::uint8_t program[] = {
        0xA9, 0x1E, 0x8D, 0x01, 0x20,  // LDA #$1E ; STA PPUMASK
        0xA2, 0x00,                    // loop: LDX #0
        0xBD, 0x00, 0x03,              // inner: LDA $0300,X
        0x18, 0x65, 0x10,              // CLC ; ADC $10
        0x9D, 0x00, 0x03,              // STA $0300,X
        0x85, 0x10,                    // STA $10
        0x26, 0x11,                    // ROL $11
        0xE8,                          // INX
        0xD0, 0xF2,                    // BNE inner
        0xE6, 0x12,                    // INC $12
        0x4C, 0x05, 0x80,              // JMP loop
    };
    std::copy(std::begin(program), std::end(program), image.begin() + 16);
    const std::size_t vectors = 16 + 32768 - 6;
    const std::uint8_t vectorBytes[6] = {0x00, 0x90, 0x00, 0x80, 0x00, 0x90};
    std::copy(std::begin(vectorBytes), std::end(vectorBytes), image.begin() + vectors);
    image[16 + 0x1000] = 0x40;  // RTI at 0x9000
    image.resize(image.size() + 8192, 0x5A);
    return image;
}

void BM_NesCpuHeavyFrames(benchmark::State& state) {
    runFrames(state, std::move(NesCore::from_ines(cpuHeavyImage(), "CPU").value()));
}
BENCHMARK(BM_NesCpuHeavyFrames);

}  // namespace

BENCHMARK_MAIN();
