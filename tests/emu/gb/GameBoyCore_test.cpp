/*
 * Runs whole cores from small ROMs written byte by byte and checks loading, frame timing, input,
 * reset, save states and the Color speed switch. A test usually builds a ROM with rom_with_header,
 * places machine code at the entry point 0x0100, loads it and steps frames, then looks into the
 * machine's memory and registers. Programs report through high RAM or work RAM, which the tests
 * read afterwards. Save state tests edit single bytes of an image at fixed offsets, so they depend
 * on the exact layout of the format.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "emu/cores/gb/GameBoyCore.h"
#include "emu/cores/gb/GameBoySaveState.h"
#include "tests/support/FrameHash.h"

namespace zentaris::gb {
namespace {

// Moves the core out of the result, so the caller owns it.
std::unique_ptr<GameBoyCore> load(std::vector<std::uint8_t> rom) {
    auto core = GameBoyCore::from_rom(rom, "test");
    EXPECT_TRUE(core.ok()) << (core.ok() ? "" : core.error());
    return std::move(core.value());
}

// The rest stays zero, which the processor runs as NOPs. The header checksum is left at zero too,
// so these tests rely on the loader not refusing it.
std::vector<std::uint8_t> rom_with_header(std::uint8_t color, std::uint8_t type, std::uint8_t ram_code) {
    std::vector<std::uint8_t> rom(32768, 0);
    rom[0x143] = color;
    rom[0x147] = type;
    rom[0x149] = ram_code;
    return rom;
}

TEST(GameBoyCoreLoading, ShortImagesFailAndHeaderOnlyImagesArePadded) {
    // 335 is one byte less than the 0x150 (336) bytes of a full header.
    const auto too_short = GameBoyCore::from_rom(std::vector<std::uint8_t>(335, 0), "x");
    ASSERT_FALSE(too_short.ok());
    EXPECT_EQ(too_short.error(), "Game Boy ROM is smaller than 0x150 header bytes");

    auto core = load(std::vector<std::uint8_t>(336, 0));
    EXPECT_EQ(core->machine().read(0x014F), 0x00);
    // Reads past the end of the image give 0xFF up to the top of the 32 KiB ROM area.
    for (std::uint16_t address : {0x0150, 0x4000, 0x7FFF}) EXPECT_EQ(core->machine().read(address), 0xFF) << address;
}

TEST(GameBoyCoreLoading, ColorFlagPicksTheSystem) {
    EXPECT_EQ(load(rom_with_header(0xC0, 0, 0))->system(), formats::ConsoleSystem::Gbc);
    EXPECT_EQ(load(rom_with_header(0x80, 0, 0))->system(), formats::ConsoleSystem::Gbc);
    // Bit 7 alone makes a Color machine; 0x40 has only bit 6 set.
    EXPECT_EQ(load(rom_with_header(0x40, 0, 0))->system(), formats::ConsoleSystem::Gb);
    EXPECT_EQ(load(rom_with_header(0x00, 0, 0))->system(), formats::ConsoleSystem::Gb);
}

TEST(GameBoyCoreLoading, UnknownTypesLoadAsMbc1AndRamSizeFollowsTheHeader) {
    EXPECT_EQ(load(rom_with_header(0, 0x04, 0))->machine().cartridge.controller(), BankController::Mbc1);
    EXPECT_EQ(load(rom_with_header(0, 0xFF, 0))->machine().cartridge.controller(), BankController::Mbc1);
    EXPECT_EQ(load(rom_with_header(0, 0x1B, 4))->machine().cartridge.ram().size(), 131072U);
}

TEST(GameBoyCoreLoading, IdentityAndPowerOnRegisters) {
    auto core = load(rom_with_header(0xC0, 0, 0));
    EXPECT_EQ(core->core_id(), "zentaris-builtin-gameboy");
    EXPECT_EQ(core->title(), "test");
    EXPECT_DOUBLE_EQ(core->target_fps(), 59.7275);
    EXPECT_DOUBLE_EQ(core->sample_rate(), 44100.0);
    // A holds 0x11 on a Color machine and 0x01 on a monochrome one, which is how programs tell the
    // two apart.
    EXPECT_EQ(core->cpu().regs, (sm83::Sm83Registers{.a = 0x11,
                                                     .f = 0xB0,
                                                     .b = 0x00,
                                                     .c = 0x13,
                                                     .d = 0x00,
                                                     .e = 0xD8,
                                                     .h = 0x01,
                                                     .l = 0x4D,
                                                     .sp = 0xFFFE,
                                                     .pc = 0x0100}));
    EXPECT_EQ(load(rom_with_header(0, 0, 0))->cpu().regs.a, 0x01);
    EXPECT_EQ(core->framebuffer().width(), 160U);
    EXPECT_EQ(core->framebuffer().height(), 144U);
    EXPECT_EQ(core->framebuffer().lit_pixel_count(), 0U);
    EXPECT_TRUE(core->drain_audio_samples().empty());
}

TEST(GameBoyCoreFrames, FirstFrameEndsAtLine144AndLaterOnesLast154Lines) {
    auto rom = rom_with_header(0, 0, 0);
    // The offset counts from the next instruction, so -2 jumps back to the JR itself.
    rom[0x100] = 0x18;  // JR -2: spin
    rom[0x101] = 0xFE;
    auto core = load(rom);
    core->step_frame();
    EXPECT_EQ(core->machine().ly, 144);
    EXPECT_EQ(core->frame_count(), 1U);
    core->step_frame();
    EXPECT_EQ(core->machine().ly, 144);
    EXPECT_EQ(core->frame_count(), 2U);
    // Drawn pixels count as lit although the program never writes to video memory.
    EXPECT_EQ(core->framebuffer().lit_pixel_count(), 160U * 144U);
}

TEST(GameBoyCoreFrames, HaltedWithoutInterruptsFramesKeepRunning) {
    auto rom = rom_with_header(0, 0, 0);
    // HALT with no interrupt enabled never wakes, so the frame loop has to advance time without
    // any instruction running.
    rom[0x100] = 0x76;
    auto core = load(rom);
    for (int i = 0; i < 3; ++i) core->step_frame();
    EXPECT_TRUE(core->cpu().halted);
    EXPECT_EQ(core->frame_count(), 3U);
}

// The timer's overflow reaches the processor through IF inside the frame loop: a program that halts with
// only the timer interrupt enabled counts the interrupts of the first frame (65,664 cycles up to line 144).
TEST(GameBoyCoreFrames, TimerInterruptsArriveAtEachTacRate) {
    // TIMA overflows after 256 steps. TAC 0x05 steps every 16 cycles, so 65,664 / 4,096 gives 16
    // interrupts; 0x06 gives 65,664 / 16,384 = 4; 0x07 overflows at 65,536, just 128 cycles before
    // the frame ends. 0x04 would need 262,144 cycles, and 0x01 lacks the enable bit.
    const std::pair<std::uint8_t, int> rates[] = {{0x04, 0}, {0x05, 16}, {0x06, 4}, {0x07, 1}, {0x01, 0}};
    for (auto [tac, interrupts] : rates) {
        auto rom = rom_with_header(0, 0, 0);
        // Sets TAC, enables the timer interrupt in IE, then EI and HALT; the final JR -3 returns
        // to the HALT after each interrupt.
        const std::uint8_t program[] = {0x3E, tac, 0xE0, 0x07, 0x3E, 0x04, 0xE0, 0xFF, 0xFB, 0x76, 0x18, 0xFD};
        std::copy(std::begin(program), std::end(program), rom.begin() + 0x100);
        // Placed at the timer vector 0x50: adds one to the byte at 0xFF80 and returns with RETI.
        // It may overwrite A because the waiting loop does not use it.
        const std::uint8_t handler[] = {0xF0, 0x80, 0x3C, 0xE0, 0x80, 0xD9};
        std::copy(std::begin(handler), std::end(handler), rom.begin() + 0x50);
        auto core = load(rom);
        core->step_frame();
        EXPECT_EQ(core->machine().hram[0], interrupts) << "TAC " << int{tac};
    }
}

TEST(GameBoyCoreInput, NewPressRequestsTheJoypadInterruptOtherPortsAreIgnored) {
    auto core = load(rom_with_header(0, 0, 0));
    // Even with all buttons down, port 1 must leave bit 4 of IF, the joypad request, clear.
    core->set_input(1, PadInput{.buttons = 0xFFFF});
    EXPECT_EQ(core->machine().io[io::kIf] & 0x10, 0);
    core->set_input(0, PadInput{.buttons = 1 << pad::kStart});
    EXPECT_EQ(core->machine().io[io::kIf] & 0x10, 0x10);
}

// The demo with RIGHT and DOWN held from frame 30 on: the picture after 60 frames was checked by eye
// (three bands of tile columns scrolled left, the sprite moved right and down from 72, 60 to about 102, 90).
TEST(GameBoyCoreDemo, GoldenFrameAndSpriteMovement) {
    auto core = load(GameBoyCore::built_in_demo_rom());
    for (int frame = 0; frame < 60; ++frame) {
        // Set once; the buttons stay held for the remaining frames.
        if (frame == 30) core->set_input(0, PadInput{.buttons = 1 << pad::kRight | 1 << pad::kDown});
        core->step_frame();
    }
    const auto& oam = core->machine().oam;
    // OAM stores X plus 8 and Y plus 16, so a sprite at about 102, 90 has the bytes 110 and 106,
    // clear of both limits.
    EXPECT_GT(oam[1], 100) << "sprite X moved right";
    EXPECT_GT(oam[0], 96) << "sprite Y moved down";
    EXPECT_EQ(oam[2], 3);
    // Pins the whole picture, so an intended change in rendering needs a new look at the frame and
    // a new hash.
    EXPECT_EQ(tolvane::testing::frame_hash(core->framebuffer().pixels()), 0xb420e190d77acacfULL);
}

TEST(GameBoyCoreDemo, RomHeaderIsWellFormed) {
    const auto rom = GameBoyCore::built_in_demo_rom();
    ASSERT_EQ(rom.size(), 32768U);
    EXPECT_EQ(rom[0x104], 0xCE);
    EXPECT_EQ(rom[0x133], 0x3E);
    EXPECT_EQ(std::string(rom.begin() + 0x134, rom.begin() + 0x13F), "ZENTARIS GB");
    std::uint8_t checksum = 0;
    // The header checksum subtracts each byte and one more, modulo 256; 25 zero bytes would give
    // 0xE7.
    for (int i = 0x134; i <= 0x14C; ++i) checksum = static_cast<std::uint8_t>(checksum - rom[i] - 1);
    EXPECT_EQ(rom[0x14D], checksum);
    EXPECT_EQ(rom[0x150], 0xF3);
    EXPECT_EQ(rom[0x1E0], 0x01) << "last byte of the program";
}

TEST(GameBoyCoreReset, KeepsCartridgeRamAndPalettes) {
    auto rom = rom_with_header(0xC0, 0x03, 0);
    rom[0x100] = 0x18;
    rom[0x101] = 0xFE;
    auto core = load(rom);
    auto& machine = core->machine();
    machine.write(0x0000, 0x0A);
    machine.write(0xA000, 0x5A);
    // Bit 7 turns on auto-increment and the index is 0, so the next write fills palette byte 0 and
    // leaves the register at 0x81.
    machine.write(0xFF68, 0x80);
    machine.write(0xFF69, 0x12);
    machine.write(0xC000, 0x77);
    core->step_frame();
    core->reset();
    EXPECT_EQ(core->frame_count(), 0U);
    EXPECT_EQ(machine.read(0xC000), 0x00);
    EXPECT_EQ(machine.ly, 0);
    EXPECT_EQ(core->cpu().regs.pc, 0x0100);
    // Read from the RAM directly, because reset also disables it and 0xA000 would no longer show
    // the stored byte.
    EXPECT_EQ(machine.cartridge.ram()[0], 0x5A);
    EXPECT_EQ(machine.bg_palette[0], 0x12);
    EXPECT_EQ(machine.bcps, 0x81);
    EXPECT_FALSE(machine.cartridge.ram_enabled());
}

// Gives every save state test a core with a distinct value in each memory and non-default banks,
// so that a missing or misplaced part shows up. The two frames at the end put registers and clocks
// into a running state.
class GameBoyCoreState : public ::testing::Test {
protected:
    GameBoyCoreState() {
        auto rom = rom_with_header(0xC0, 0x1B, 3);
        // A loop that keeps changing A and work RAM: LD HL,0xC000; then INC A; LD (HL),A; JR -4.
        rom[0x100] = 0x21;
        rom[0x101] = 0x00;
        rom[0x102] = 0xC0;
        rom[0x103] = 0x3C;
        rom[0x104] = 0x77;
        rom[0x105] = 0x18;
        rom[0x106] = 0xFC;
        rom_ = rom;
        core = load(rom);
        auto& machine = core->machine();
        machine.write(0x0000, 0x0A);
        // Banks are chosen before the data is written: 0x99 lands at offset 2 * 8192 + 0x10 of
        // cartridge RAM.
        machine.write(0x4000, 0x02);
        // The 32 KiB ROM has just two banks, but the register keeps 3. The program is in the fixed
        // bank, so it runs on undisturbed.
        machine.write(0x2000, 0x03);
        machine.write(0xA010, 0x99);
        // Index 5 with auto-increment, so 0x42 becomes palette byte 5.
        machine.write(0xFF68, 0x85);
        machine.write(0xFF69, 0x42);
        // Selects work RAM bank 3 for the write to 0xD002; the next line selects video RAM bank 1
        // for 0x8001.
        machine.write(0xFF70, 3);
        machine.write(0xFF4F, 1);
        machine.write(0x8001, 0x31);
        machine.write(0xD002, 0x32);
        machine.write(0xFE03, 0x33);
        machine.write(0xFF85, 0x34);
        machine.write(0xFF07, 0x05);
        core->step_frame();
        core->step_frame();
    }

    // Kept so that tests can load a second core from the same ROM.
    std::vector<std::uint8_t> rom_;
    std::unique_ptr<GameBoyCore> core;
};

TEST_F(GameBoyCoreState, ImageKeepsTheFixedLayoutFollowedByTheExtension) {
    const auto state = core->save_state();
    ASSERT_TRUE(state.ok());
    const auto& bytes = state.value();
    // The extension is a 4-byte tag, 4 more bytes ahead of its data, 148 bytes of state and the 32
    // KiB of cartridge RAM.
    ASSERT_EQ(bytes.size(), kStateImageSize + 4 + 4 + 148 + 32768);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ZTGB");
    EXPECT_EQ(bytes[4], core->cpu().regs.a);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, core->cpu().regs.pc);
    EXPECT_EQ(bytes[20], 1) << "VRAM bank";
    EXPECT_EQ(bytes[21], 3) << "WRAM bank";
    EXPECT_EQ(bytes[22], 3) << "ROM bank";
    EXPECT_EQ(bytes[24], 2) << "RAM bank";
    EXPECT_EQ(bytes[25], 1) << "RAM enabled";
    // Video RAM starts at 26, so bank 1 is at 26 + 8192 = 8218; both banks end at 16410, where
    // work RAM begins with 4096 bytes a bank.
    EXPECT_EQ(bytes[8218 + 1], 0x31) << "VRAM bank 1";
    EXPECT_EQ(bytes[16410 + 3 * 4096 + 2], 0x32) << "WRAM bank 3";
    EXPECT_EQ(bytes[49178 + 3], 0x33) << "OAM";
    EXPECT_EQ(bytes[49338 + 7], 0x05) << "TAC";
    EXPECT_EQ(bytes[49466 + 5], 0x34) << "HRAM";
    EXPECT_EQ(std::string(bytes.begin() + kStateImageSize, bytes.begin() + kStateImageSize + 4), "ZGBX");
}

TEST_F(GameBoyCoreState, RoundTripIntoAFreshCoreContinuesIdentically) {
    const auto saved = core->save_state().value();
    auto fresh = load(rom_);
    ASSERT_EQ(fresh->load_state(saved), std::nullopt);
    EXPECT_EQ(fresh->save_state().value(), saved);
    // Equal images right after loading do not prove that everything was saved. State left out of
    // the image, such as a clock, would make the two cores drift apart over these frames.
    for (int i = 0; i < 3; ++i) {
        core->step_frame();
        fresh->step_frame();
    }
    EXPECT_EQ(fresh->save_state().value(), core->save_state().value());
    EXPECT_EQ(fresh->framebuffer().pixels(), core->framebuffer().pixels());
    EXPECT_EQ(fresh->machine().cartridge.ram()[2 * 8192 + 0x10], 0x99);
    EXPECT_EQ(fresh->machine().bg_palette[5], 0x42);
}

TEST_F(GameBoyCoreState, FixedImageAloneRestoresWhatItHolds) {
    auto saved = core->save_state().value();
    // Cuts off the whole extension; such an image still loads, and what it lacks keeps the values
    // of the fresh core.
    saved.resize(kStateImageSize);
    auto fresh = load(rom_);
    ASSERT_EQ(fresh->load_state(saved), std::nullopt);
    EXPECT_EQ(fresh->cpu().regs, core->cpu().regs);
    EXPECT_EQ(fresh->machine().wram, core->machine().wram);
    EXPECT_EQ(fresh->machine().cartridge.rom_bank(), 3);
    EXPECT_EQ(fresh->machine().bg_palette[5], 0xFF) << "palettes are not in the fixed image";
    EXPECT_EQ(fresh->machine().cartridge.ram()[2 * 8192 + 0x10], 0x00);
}

TEST_F(GameBoyCoreState, DamagedInputsAreRefusedAndChangeNothing) {
    const auto saved = core->save_state().value();
    auto fresh = load(rom_);
    const auto before = fresh->save_state().value();

    std::vector<std::uint8_t> short_image(saved.begin(), saved.begin() + kStateImageSize - 1);
    std::vector<std::uint8_t> wrong_magic = saved;
    wrong_magic[0] = 'X';
    std::vector<std::uint8_t> cut_extension(saved.begin(), saved.end() - 1);
    std::vector<std::uint8_t> runaway_clock = saved;
    // The offset is the top byte of a little-endian 32-bit count, so 0x01 adds 16,777,216 cycles
    // where a line has 456.
    runaway_clock[kStateImageSize + 8 + 128 + 4 + 2 + 4 + 3] = 0x01;  // line clock far past one line
    // The same core takes all the bad images in turn, so a refusal must happen before anything is
    // changed.
    for (const auto& bad : {short_image, wrong_magic, cut_extension, runaway_clock}) {
        EXPECT_EQ(fresh->load_state(bad), "Invalid Game Boy save state");
        EXPECT_EQ(fresh->save_state().value(), before);
    }

    // RAM code 0 gives 8 KiB, while the saved image carries 32 KiB.
    auto other_ram = load(rom_with_header(0xC0, 0x1B, 0));
    EXPECT_EQ(other_ram->load_state(saved), "Invalid Game Boy save state") << "cartridge RAM of another size";

    std::vector<std::uint8_t> foreign_tail(saved.begin(), saved.begin() + kStateImageSize);
    foreign_tail.insert(foreign_tail.end(), {'J', 'U', 'N', 'K'});
    EXPECT_EQ(fresh->load_state(foreign_tail), std::nullopt) << "bytes that do not start an extension are ignored";
}

// The Color machine's speed switch, driven by a program: it records KEY1 in HRAM before and after arming
// it, clears IE, executes STOP, records KEY1 again and writes 0x42 to 0xC000 once it runs on. Then it
// starts the timer at 16 cycles a step and spins.
class GameBoySpeedSwitch : public ::testing::Test {
protected:
    static std::vector<std::uint8_t> switch_program(std::uint8_t color) {
        auto rom = rom_with_header(color, 0, 0);
        // The operand at 0x105 decides whether the switch gets armed. IE is cleared so that no
        // interrupt can end the STOP, and the write to 0xC000 happens only if the processor runs
        // on by itself.
        const std::uint8_t program[] = {
            0xF0, 0x4D, 0xE0, 0x80,        // ldh a,(KEY1); ldh (0x80),a
            0x3E, 0x01, 0xE0, 0x4D,        // ld a,1; ldh (KEY1),a
            0xF0, 0x4D, 0xE0, 0x81,        // ldh a,(KEY1); ldh (0x81),a
            0xAF, 0xE0, 0xFF,              // xor a; ldh (IE),a
            0x10, 0x00,                    // stop
            0xF0, 0x4D, 0xE0, 0x82,        // ldh a,(KEY1); ldh (0x82),a
            0x3E, 0x42, 0xEA, 0x00, 0xC0,  // ld a,0x42; ld (0xC000),a
            0x3E, 0x05, 0xE0, 0x07,        // ld a,5; ldh (TAC),a
            0x18, 0xFE,                    // jr -2
        };
        std::copy(std::begin(program), std::end(program), rom.begin() + 0x100);
        return rom;
    }

    // Divider and TIMA steps over one whole frame (154 lines), after the program has settled.
    static std::pair<unsigned, unsigned> counts_over_a_frame(GameBoyCore& core) {
        core.step_frame();
        const GameBoyMachine& machine = core.machine();
        const unsigned divider = machine.timer.divider;
        const unsigned tima = machine.io[io::kTima];
        core.step_frame();
        return {(machine.timer.divider - divider) & 0xFFFF, (machine.io[io::kTima] - tima) & 0xFF};
    }
};

TEST_F(GameBoySpeedSwitch, ArmedStopSwitchesToDoubleSpeedAndRunsOn) {
    auto core = load(switch_program(0x80));
    core->step_frame();
    const auto& machine = core->machine();
    // Bit 7 is the current speed, bit 0 the armed switch, and the other bits read as ones.
    EXPECT_EQ(machine.hram[0], 0x7E) << "single speed, not armed";
    EXPECT_EQ(machine.hram[1], 0x7F) << "armed";
    EXPECT_EQ(machine.hram[2], 0xFE) << "double speed, disarmed";
    EXPECT_EQ(core->machine().read(0xC000), 0x42);
    EXPECT_FALSE(core->cpu().halted);
    EXPECT_TRUE(machine.double_speed);
}

TEST_F(GameBoySpeedSwitch, DividerAndTimerCountTwiceAsMuchPerLineInDoubleSpeed) {
    auto fast = load(switch_program(0x80));
    // The same timer start on a Color machine that never switches.
    auto slow_rom = rom_with_header(0x80, 0, 0);
    const std::uint8_t spin[] = {0x3E, 0x05, 0xE0, 0x07, 0x18, 0xFE};
    std::copy(std::begin(spin), std::end(spin), slow_rom.begin() + 0x100);
    auto slow = load(slow_rom);

    const auto [slow_divider, slow_tima] = counts_over_a_frame(*slow);
    // 70224 is 154 lines of 456 cycles, or 4688 after the 16-bit wrap; TIMA makes 4389 steps, 37
    // modulo 256. A taken JR is 12 cycles and divides the frame exactly, so both samples fall at
    // the same point of the loop.
    EXPECT_EQ(slow_divider, 70224U & 0xFFFF);
    EXPECT_EQ(slow_tima, 70224U / 16 & 0xFF);
    const auto [fast_divider, fast_tima] = counts_over_a_frame(*fast);
    ASSERT_TRUE(fast->machine().double_speed);
    // Twice the cycles fit in the same lines: 140448 wraps to 9376, and TIMA's 8778 steps to 74.
    EXPECT_EQ(fast_divider, 2 * 70224U & 0xFFFF);
    EXPECT_EQ(fast_tima, 2 * 70224U / 16 & 0xFF);
    EXPECT_EQ(fast->machine().ly, 144) << "frames still end as line 144 begins";
}

TEST_F(GameBoySpeedSwitch, StopWithoutAnArmedSwitchOrOnTheMonochromeMachineStaysHalted) {
    auto mono = load(switch_program(0x00));
    auto unarmed_rom = switch_program(0x80);
    unarmed_rom[0x105] = 0x00;  // ld a,0 instead of 1
    auto unarmed = load(unarmed_rom);
    for (auto* core : {mono.get(), unarmed.get()}) {
        for (int i = 0; i < 3; ++i) core->step_frame();
        EXPECT_TRUE(core->cpu().halted);
        // Work RAM still at zero shows that the code after STOP was not reached.
        EXPECT_EQ(core->machine().read(0xC000), 0x00);
        EXPECT_FALSE(core->machine().double_speed);
    }
    EXPECT_EQ(mono->machine().hram[1], 0x01) << "KEY1 is plain storage on the monochrome machine";
    EXPECT_EQ(unarmed->machine().hram[1], 0x7E);
}

TEST_F(GameBoySpeedSwitch, KeyOneWritesOnlyArmTheSwitch) {
    auto core = load(rom_with_header(0x80, 0, 0));
    auto& machine = core->machine();
    // Bit 0 is clear, so nothing is armed, and the set bit 7 must not change the reported speed.
    machine.write(0xFF4D, 0xFE);
    EXPECT_EQ(machine.read(0xFF4D), 0x7E);
    machine.write(0xFF4D, 0x81);
    EXPECT_EQ(machine.read(0xFF4D), 0x7F);
    // A nonzero value makes the clearing of the divider by the switch visible.
    machine.timer.divider = 0x1234;
    EXPECT_TRUE(machine.switch_speed());
    EXPECT_EQ(machine.read(0xFF4D), 0xFE);
    EXPECT_EQ(machine.timer.divider, 0);
    EXPECT_FALSE(machine.switch_speed()) << "disarmed";
    // Each switch uses up the arming, so going back needs another write.
    machine.write(0xFF4D, 1);
    EXPECT_TRUE(machine.switch_speed());
    EXPECT_EQ(machine.read(0xFF4D), 0x7E) << "back to single speed";
}

TEST_F(GameBoySpeedSwitch, SaveTakenInDoubleSpeedRestoresDoubleSpeed) {
    const auto rom = switch_program(0x80);
    auto core = load(rom);
    core->step_frame();
    ASSERT_TRUE(core->machine().double_speed);
    const auto saved = core->save_state().value();
    auto fresh = load(rom);
    ASSERT_EQ(fresh->load_state(saved), std::nullopt);
    EXPECT_TRUE(fresh->machine().double_speed);
    // Bit 7 shows double speed, and bit 0 is clear because the switch was used before the save.
    EXPECT_EQ(fresh->machine().read(0xFF4D), 0xFE);
    for (int i = 0; i < 2; ++i) {
        core->step_frame();
        fresh->step_frame();
    }
    EXPECT_EQ(fresh->save_state().value(), core->save_state().value());
}

TEST_F(GameBoySpeedSwitch, ExtensionWithoutTheSpeedByteLoadsAsSingleSpeed) {
    const auto rom = switch_program(0x80);
    auto core = load(rom);
    core->step_frame();
    auto saved = core->save_state().value();
    // The older block: one byte shorter, without the speed after the window line.
    const std::size_t speed_at = kStateImageSize + 8 + 128 + 4 + 2 + 4 + 4 + 1;
    ASSERT_EQ(saved[speed_at], 1);
    saved.erase(saved.begin() + static_cast<std::ptrdiff_t>(speed_at));
    // The count stored after the tag has to shrink with the block.
    saved[kStateImageSize + 4] = static_cast<std::uint8_t>(saved[kStateImageSize + 4] - 1);
    auto fresh = load(rom);
    ASSERT_EQ(fresh->load_state(saved), std::nullopt);
    EXPECT_FALSE(fresh->machine().double_speed);
    // The rest of the image is still restored, including the byte the program wrote.
    EXPECT_EQ(fresh->machine().read(0xC000), 0x42);
}

}  // namespace
}  // namespace zentaris::gb
