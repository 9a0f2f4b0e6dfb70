// Frames a second of the built-in Game Boy and Atari 2600 cores, one core on one thread:
// - the built-in Game Boy core beside Debian's gambatte and mGBA libretro cores (through the project's
//   libretro host), all three running the busy cartridge below, in one run. Targets: the built-in core at
//   least twice gambatte's rate and at least 10,000 frames a second;
// - the Game Boy and Atari 2600 demo cartridges headless (targets 1,800 and 1,200 frames a second, 30 and
//   20 times real time).
// The `fps` counter reports each rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/EmuFrameBench.h"
#include "emu/cores/atari2600/Atari2600Core.h"
#include "emu/cores/gb/GameBoyCore.h"
#include "emu/libretro/LibretroDynamicCore.h"

namespace {

using namespace zentaris;
using bench::run_frames;
using bench::use_scratch_data_folder;

const char* kGambatte = "/usr/lib/x86_64-linux-gnu/libretro/gambatte_libretro.so";
const char* kMgba = "/usr/lib/x86_64-linux-gnu/libretro/mgba_libretro.so";

// A monochrome cartridge that never halts: with the LCD on (background, window and 40 sprites) and a
// VBlank handler that scrolls and counts frames, its main loop copies ROM bytes into work RAM, mixes them
// in a called subroutine with shifts, rotates and (HL) arithmetic, and writes the frame count into the
// window's map.
constexpr std::uint8_t kBusyVBlankHandler[] = {
    0xF5,              // push af
    0xF0, 0x43,        // ldh a,(SCX)
    0x3C,              // inc a
    0xE0, 0x43,        // ldh (SCX),a
    0xFA, 0x00, 0xC0,  // ld a,(0xC000)
    0x3C,              // inc a
    0xEA, 0x00, 0xC0,  // ld (0xC000),a
    0xF1,              // pop af
    0xD9,              // reti
};

constexpr std::uint8_t kBusyEntry[] = {0x00, 0xC3, 0x50, 0x01};

constexpr std::uint8_t kHeaderLogo[48] = {0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83,
                                          0x00, 0x0C, 0x00, 0x0D, 0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E,
                                          0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99, 0xBB, 0xBB, 0x67, 0x63,
                                          0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};

constexpr std::uint8_t kBusyProgram[] = {
    0xF3,              // 0150 di
    0x31, 0xFE, 0xFF,  // 0151 ld sp,0xFFFE
    0xAF,              // 0154 xor a
    0xE0, 0x40,        // 0155 ldh (LCDC),a: LCD off
    0x21, 0x00, 0x03,  // 0157 ld hl,0x0300
    0x11, 0x00, 0x80,  // 015A ld de,0x8000
    0x06, 0x40,        // 015D ld b,64
    0x2A,              // 015F copy the tiles: ld a,(hl+)
    0x12,              // 0160 ld (de),a
    0x13,              // 0161 inc de
    0x05,              // 0162 dec b
    0x20, 0xFA,        // 0163 jr nz,015F
    0x21, 0x00, 0x98,  // 0165 ld hl,0x9800
    0x01, 0x00, 0x08,  // 0168 ld bc,0x0800
    0x7D,              // 016B fill both maps: ld a,l
    0xAC,              // 016C xor h
    0xE6, 0x03,        // 016D and 3
    0x22,              // 016F ld (hl+),a
    0x0B,              // 0170 dec bc
    0x78,              // 0171 ld a,b
    0xB1,              // 0172 or c
    0x20, 0xF6,        // 0173 jr nz,016B
    0x21, 0x00, 0xFE,  // 0175 ld hl,0xFE00
    0x06, 0x28,        // 0178 ld b,40
    0x78,              // 017A 40 sprites: ld a,b
    0x87,              // 017B add a,a
    0x80,              // 017C add a,b
    0xC6, 0x10,        // 017D add a,16
    0x22,              // 017F ld (hl+),a: Y = 3b + 16
    0x78,              // 0180 ld a,b
    0x87,              // 0181 add a,a
    0x87,              // 0182 add a,a
    0x22,              // 0183 ld (hl+),a: X = 4b
    0x3E, 0x03,        // 0184 ld a,3
    0x22,              // 0186 ld (hl+),a: tile 3
    0x78,              // 0187 ld a,b
    0xE6, 0x30,        // 0188 and 0x30
    0x22,              // 018A ld (hl+),a: flipped and OBP1 by turns
    0x05,              // 018B dec b
    0x20, 0xEC,        // 018C jr nz,017A
    0x3E, 0xE4,        // 018E ld a,0xE4
    0xE0, 0x47,        // 0190 ldh (BGP),a
    0xE0, 0x48,        // 0192 ldh (OBP0),a
    0x3E, 0x1B,        // 0194 ld a,0x1B
    0xE0, 0x49,        // 0196 ldh (OBP1),a
    0x3E, 0x58,        // 0198 ld a,88
    0xE0, 0x4A,        // 019A ldh (WY),a
    0x3E, 0x57,        // 019C ld a,87
    0xE0, 0x4B,        // 019E ldh (WX),a
    0x3E, 0xF3,        // 01A0 ld a,0xF3
    0xE0, 0x40,        // 01A2 ldh (LCDC),a: LCD, window, sprites and background on
    0x3E, 0x01,        // 01A4 ld a,1
    0xE0, 0xFF,        // 01A6 ldh (IE),a: VBlank
    0xFB,              // 01A8 ei
    0x21, 0x00, 0x00,  // 01A9 ld hl,0x0000
    0x11, 0x00, 0xC1,  // 01AC main loop: ld de,0xC100
    0x0E, 0x00,        // 01AF ld c,0
    0x2A,              // 01B1 256 bytes on from HL: ld a,(hl+)
    0xCB, 0x37,        // 01B2 swap a
    0xA8,              // 01B4 xor b
    0x47,              // 01B5 ld b,a
    0x12,              // 01B6 ld (de),a
    0x13,              // 01B7 inc de
    0x0D,              // 01B8 dec c
    0x20, 0xF6,        // 01B9 jr nz,01B1
    0xCD, 0xC8, 0x01,  // 01BB call 01C8
    0xFA, 0x00, 0xC0,  // 01BE ld a,(0xC000)
    0xE6, 0x03,        // 01C1 and 3
    0xEA, 0x21, 0x9C,  // 01C3 ld (0x9C21),a
    0x18, 0xE4,        // 01C6 jr 01AC
    0xC5,              // 01C8 push bc
    0xE5,              // 01C9 push hl
    0x21, 0x00, 0xC1,  // 01CA ld hl,0xC100
    0x06, 0x00,        // 01CD ld b,0
    0x7E,              // 01CF ld a,(hl)
    0xCB, 0x3F,        // 01D0 srl a
    0x86,              // 01D2 add a,(hl)
    0xCB, 0x11,        // 01D3 rl c
    0xA9,              // 01D5 xor c
    0x77,              // 01D6 ld (hl),a
    0x23,              // 01D7 inc hl
    0x05,              // 01D8 dec b
    0x20, 0xF4,        // 01D9 jr nz,01CF
    0xE1,              // 01DB pop hl
    0xC1,              // 01DC pop bc
    0xC9,              // 01DD ret
};
static_assert(sizeof(kBusyProgram) == 0x1DE - 0x150);

std::vector<std::uint8_t> busy_cartridge() {
    std::vector<std::uint8_t> rom(32768, 0);
    auto place = [&rom](std::size_t offset, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), rom.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    place(0x0040, kBusyVBlankHandler);
    place(0x0100, kBusyEntry);
    place(0x0104, kHeaderLogo);
    constexpr std::string_view kTitle = "BUSY BENCH";
    std::copy(kTitle.begin(), kTitle.end(), rom.begin() + 0x0134);
    std::uint8_t checksum = 0;
    for (std::size_t i = 0x0134; i <= 0x014C; ++i) checksum = static_cast<std::uint8_t>(checksum - rom[i] - 1);
    rom[0x014D] = checksum;
    place(0x0150, kBusyProgram);
    // The demo cartridge's four tiles: a dot, a framed block, a diamond and a sprite.
    const auto demo = gb::GameBoyCore::built_in_demo_rom();
    place(0x0300, std::span<const std::uint8_t>(demo).subspan(0x0300, 64));
    return rom;
}

void BM_BuiltInGameBoyBusy(benchmark::State& state) {
    auto loaded = gb::GameBoyCore::from_rom(busy_cartridge(), "busy");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    run_frames(state, *loaded.value());
}

void run_libretro_busy(benchmark::State& state, const char* core_path) {
    if (!std::filesystem::exists(core_path)) {
        state.SkipWithError("the libretro core is not installed");
        return;
    }
    use_scratch_data_folder();
    auto loaded = libretro::LibretroDynamicCore::load(core_path, formats::ConsoleSystem::Gb, "busy", std::nullopt,
                                                      busy_cartridge());
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    run_frames(state, *loaded.value());
}

void BM_GambatteBusyThroughHost(benchmark::State& state) { run_libretro_busy(state, kGambatte); }
void BM_MgbaBusyThroughHost(benchmark::State& state) { run_libretro_busy(state, kMgba); }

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

BENCHMARK(BM_BuiltInGameBoyBusy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GambatteBusyThroughHost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MgbaBusyThroughHost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameBoyDemoFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Atari2600DemoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
