#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "emu/cores/atari2600/Atari2600Core.h"
#include "emu/cores/atari2600/Atari2600SaveState.h"
#include "tests/support/FrameHash.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace zentaris::atari2600 {
namespace {

// A 4 KiB cartridge with `program` at 0xF000 and every vector pointing there.
std::vector<std::uint8_t> program_rom(std::initializer_list<std::uint8_t> program) {
    std::vector<std::uint8_t> rom(4096, 0xEA);
    std::copy(program.begin(), program.end(), rom.begin());
    for (std::size_t vector = 0xFFA; vector < 0x1000; vector += 2) {
        rom[vector] = 0x00;
        rom[vector + 1] = 0xF0;
    }
    return rom;
}

std::unique_ptr<Atari2600Core> load(const std::vector<std::uint8_t>& rom) {
    auto core = Atari2600Core::from_rom(rom, "test");
    EXPECT_TRUE(core.ok()) << (core.ok() ? "" : core.error());
    return std::move(core.value());
}

std::uint32_t rgb_at(const Framebuffer& frame, int x, int y) {
    const std::uint8_t* p = &frame.pixels()[(static_cast<std::size_t>(y) * frame.width() + x) * 4];
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

TEST(Atari2600CoreLoading, SizeLimits) {
    for (std::size_t size : {511U, 65537U}) {
        const auto refused = Atari2600Core::from_rom(std::vector<std::uint8_t>(size, 0), "x");
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(),
                  "Unsupported Atari 2600 ROM size: " + std::to_string(size) + " bytes (expected 2 KB\u201316 KB)");
    }
    auto core = load(std::vector<std::uint8_t>(512, 0));
    EXPECT_EQ(core->machine().cartridge.scheme(), BankScheme::TwoK);
    EXPECT_EQ(core->machine().cartridge.rom().size(), 2048U);
}

TEST(Atari2600CoreLoading, IdentityAndPowerOnState) {
    auto rom = program_rom({});
    rom[0xFFC] = 0x34;
    rom[0xFFD] = 0xF2;
    auto core = load(rom);
    EXPECT_EQ(core->core_id(), "zentaris-builtin-atari2600");
    EXPECT_EQ(core->system(), formats::ConsoleSystem::Atari2600);
    EXPECT_DOUBLE_EQ(core->target_fps(), 59.94);
    EXPECT_EQ(core->framebuffer().width(), 160U);
    EXPECT_EQ(core->framebuffer().height(), 192U);
    const auto& regs = core->machine().cpu.regs;
    EXPECT_EQ(regs.pc, 0xF234);
    EXPECT_EQ(regs.sp, 0xFD);
    EXPECT_EQ(regs.p, 0x24);
    EXPECT_EQ(core->machine().tia.positions[0], 80);
    EXPECT_EQ(core->machine().tia.positions[1], 112);
}

struct BcdCase {
    std::string name;
    std::uint8_t operation;  // 0x69 ADC # or 0xE9 SBC #
    std::uint8_t a;
    std::uint8_t operand;
    bool carry_in;
    std::uint8_t result;
    bool carry_out;
};

// P (decimal mode, carry and V as the case needs) pulled from the stack, LDA #a, ADC/SBC #operand.
TEST(Atari2600CoreProcessor, DecimalAdcAndSbc) {
    const BcdCase cases[] = {
        {"15+27", 0x69, 0x15, 0x27, false, 0x42, false},  {"99+01", 0x69, 0x99, 0x01, false, 0x00, true},
        {"58+46+1", 0x69, 0x58, 0x46, true, 0x05, true},  {"79+00+1", 0x69, 0x79, 0x00, true, 0x80, false},
        {"50+50", 0x69, 0x50, 0x50, false, 0x00, true},   {"42-15", 0xE9, 0x42, 0x15, true, 0x27, true},
        {"10-20", 0xE9, 0x10, 0x20, true, 0x90, false},   {"00-01", 0xE9, 0x00, 0x01, true, 0x99, false},
        {"32-02-1", 0xE9, 0x32, 0x02, false, 0x29, true}, {"50-50", 0xE9, 0x50, 0x50, true, 0x00, true},
    };
    for (const BcdCase& c : cases) {
        for (bool overflow_before : {false, true}) {
            const std::uint8_t status =
                static_cast<std::uint8_t>(0x28 | (c.carry_in ? 1 : 0) | (overflow_before ? 0x40 : 0));
            auto core = load(program_rom({0xA9, status, 0x48, 0x28, 0xA9, c.a, c.operation, c.operand}));
            auto& machine = core->machine();
            for (int i = 0; i < 5; ++i) machine.cpu.step(machine);
            const auto& regs = machine.cpu.regs;
            EXPECT_EQ(regs.a, c.result) << c.name;
            EXPECT_EQ((regs.p & 0x01) != 0, c.carry_out) << c.name;
            EXPECT_EQ((regs.p & 0x02) != 0, c.result == 0) << c.name;
            EXPECT_EQ((regs.p & 0x80) != 0, (c.result & 0x80) != 0) << c.name;
            EXPECT_EQ((regs.p & 0x40) != 0, overflow_before) << c.name << ": V keeps its value";
        }
    }
}

TEST(Atari2600CoreProcessor, CyclesOfReadModifyWriteAndBranches) {
    // INC zp (5), INC zp,X (6), INC abs (6), INC abs,X (7), LDA abs,X across a page (4), BNE taken into
    // another page (4).
    auto core =
        load(program_rom({0xE6, 0x80, 0xF6, 0x80, 0xEE, 0x80, 0x00, 0xFE, 0x80, 0x00, 0xA2, 0xFF, 0xBD, 0x01, 0xF0}));
    auto& machine = core->machine();
    for (int expected : {5, 6, 6, 7, 2, 4}) EXPECT_EQ(machine.cpu.step(machine), expected);
    std::vector<std::uint8_t> rom = program_rom({});
    rom[0x0FA] = 0xA2;  // F0FA: LDX #1
    rom[0x0FB] = 0x01;
    rom[0x0FC] = 0xD0;  // F0FC: BNE +2 -> F100, another page than F0FE
    rom[0x0FD] = 0x02;
    rom[0x100] = 0xD0;  // F100: BNE +2 -> F104, the same page as F102
    rom[0x101] = 0x02;
    rom[0xFFC] = 0xFA;
    auto branching = load(rom);
    auto& m = branching->machine();
    m.cpu.step(m);
    EXPECT_EQ(m.cpu.step(m), 4);
    EXPECT_EQ(m.cpu.regs.pc, 0xF100);
    EXPECT_EQ(m.cpu.step(m), 3);
    EXPECT_EQ(m.cpu.regs.pc, 0xF104);
}

TEST(Atari2600CoreFrames, WsyncFinishesTheLineBeforeTheNextInstruction) {
    // LDA #$0E; STA COLUBK; STA WSYNC; LDA #$44; STA COLUBK; STA WSYNC; JMP $F000
    auto core =
        load(program_rom({0xA9, 0x0E, 0x85, 0x09, 0x85, 0x02, 0xA9, 0x44, 0x85, 0x09, 0x85, 0x02, 0x4C, 0x00, 0xF0}));
    core->step_frame();
    core->step_frame();
    const Framebuffer& frame = core->framebuffer();
    const std::uint32_t grey = 0xECECEC;
    const std::uint32_t red = 0xB03C3C;
    for (int y = 0; y < 192; ++y) {
        const std::uint32_t expected =
            rgb_at(frame, 0, 0) == grey ? (y % 2 == 0 ? grey : red) : (y % 2 == 0 ? red : grey);
        EXPECT_EQ(rgb_at(frame, 0, y), expected) << y;
        EXPECT_EQ(rgb_at(frame, 159, y), expected) << y;
    }
    EXPECT_EQ(core->frame_count(), 2U);
}

TEST(Atari2600CoreFrames, FrameIs262LinesAndTheTimerStandsDuringWsync) {
    // STA WSYNC; INC $80; JMP $F000: one INC a line.
    auto core = load(program_rom({0x85, 0x02, 0xE6, 0x80, 0x4C, 0x00, 0xF0}));
    core->step_frame();
    EXPECT_EQ(core->machine().riot.ram[0], 261 % 256);
    // The first STA, then 261 lines of INC, JMP and STA (11 cycles): INTIM, which wrapped to 0xFF at once
    // and then stepped every cycle, counted those cycles and none of the WSYNC waits.
    EXPECT_EQ(core->machine().riot.intim, static_cast<std::uint8_t>(0xFF - (3 + 261 * 11)));
}

// RSYNC in a loop restarts the line for ever, so the beam never reaches the frame's last line; the frame still
// ends, after twice a frame's worth of processor time, and the next one too.
TEST(Atari2600CoreFrames, ALineThatNeverEndsStillEndsTheFrame) {
    auto core = load(program_rom({0x85, 0x03, 0x4C, 0x00, 0xF0}));  // loop: STA RSYNC; JMP loop
    core->step_frame();
    core->step_frame();
    EXPECT_EQ(core->frame_count(), 2U);
    EXPECT_EQ(core->machine().tia.scanline, 0);
}

TEST(Atari2600CoreInput, PadBitsBecomePortsSwitchesAndFire) {
    auto core = load(program_rom({}));
    auto& machine = core->machine();
    core->set_input(0, PadInput{.buttons = 1 << pad::kUp | 1 << pad::kRight | 1 << pad::kSelect | 1 << pad::kB});
    EXPECT_EQ(machine.read(0x280), 0x6F);
    EXPECT_EQ(machine.read(0x282), 0x3D);
    EXPECT_EQ(machine.read(0x0C), 0x00);
    EXPECT_EQ(machine.read(0x0D), 0x80);
    core->set_input(0, PadInput{.buttons = 1 << pad::kStart});
    EXPECT_EQ(machine.read(0x282), 0x3E);
    EXPECT_EQ(machine.read(0x280), 0xFF);
    EXPECT_EQ(machine.read(0x0C), 0x80);
    core->set_input(1, PadInput{.buttons = 0xFFFF});
    EXPECT_EQ(machine.read(0x282), 0x3E) << "other ports are ignored";
}

TEST(Atari2600CoreMemoryMap, MirrorsRamTiaAndRiot) {
    auto core = load(program_rom({}));
    auto& machine = core->machine();
    machine.write(0x0080, 0x11);
    EXPECT_EQ(machine.read(0x0180), 0x11) << "RAM mirror";
    EXPECT_EQ(machine.read(0x2080), 0x11) << "8 KiB mirror";
    machine.write(0x2F00, 0x55);
    EXPECT_EQ(machine.read(0xF000), 0xEA);
    machine.write(0x0040 | 0x09, 0x42);
    EXPECT_EQ(machine.tia.colubk, 0x42) << "TIA mirror";
    EXPECT_EQ(machine.read(0x0281), 0x00);
}

// The demo drawing with START held and the joystick pushed down and right from frame 30 on. The picture
// after 60 frames was looked at: the ten-line bars at the top and bottom with the side borders between
// them, blue bands four lines high, and the yellow sprite moved down and right of the centre.
TEST(Atari2600CoreDemo, GoldenFrameAndConsoleSwitches) {
    auto core = load(Atari2600Core::built_in_demo_rom());
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 30) core->set_input(0, PadInput{.buttons = 1 << pad::kStart | 1 << pad::kDown | 1 << pad::kRight});
        core->step_frame();
    }
    EXPECT_EQ(core->machine().read(0x282), 0x3E);
    EXPECT_GT(core->machine().riot.ram[1], 0x58) << "sprite row moved down";
    EXPECT_EQ(tolvane::testing::frame_hash(core->framebuffer().pixels()), 0xac495a8185214e81ULL);
}

// The program's own frame is 262 lines like the core's whatever the player holds, so each frame ends at the
// same point of the program's frame and the picture stands still.
TEST(Atari2600CoreDemo, ProgramFrameMatchesTheCoreFrameWhateverIsHeld) {
    const std::uint16_t held[] = {0, 1 << pad::kA, 1 << pad::kUp | 1 << pad::kLeft, 1 << pad::kDown | 1 << pad::kRight};
    for (std::uint16_t buttons : held) {
        auto core = load(Atari2600Core::built_in_demo_rom());
        core->step_frame();
        const auto& tia = core->machine().tia;
        const int scanline = tia.scanline;
        const std::uint16_t pc = core->machine().cpu.regs.pc;
        for (int frame = 1; frame < 40; ++frame) {
            core->set_input(0, PadInput{.buttons = frame % 8 < 4 ? buttons : std::uint16_t{0}});
            core->step_frame();
            EXPECT_EQ(tia.scanline, scanline) << "buttons " << buttons << ", frame " << frame;
            EXPECT_EQ(core->machine().cpu.regs.pc, pc) << "buttons " << buttons << ", frame " << frame;
        }
    }
}

TEST(Atari2600CoreDemo, RomLayout) {
    const auto rom = Atari2600Core::built_in_demo_rom();
    ASSERT_EQ(rom.size(), 4096U);
    EXPECT_EQ(rom[0], 0x78);
    EXPECT_EQ(rom[276], 0xF0);
    EXPECT_EQ(rom[277], 0xEA);
    EXPECT_EQ(rom[0xF00], 0x18);
    EXPECT_EQ(rom[0xF07], 0x81);
    EXPECT_EQ(rom[0xFFC], 0x00);
    EXPECT_EQ(rom[0xFFD], 0xF0);
}

class Atari2600CoreState : public ::testing::Test {
protected:
    Atari2600CoreState() : rom(Atari2600Core::built_in_demo_rom()), core(load(rom)) {
        core->set_input(0, PadInput{.buttons = 1 << pad::kLeft});
        for (int i = 0; i < 7; ++i) core->step_frame();
        auto& tia = core->machine().tia;
        tia.refp0 = 0x08;
        tia.motion[0] = -3;
        tia.positions[3] = 77;
        tia.enabl = true;
    }

    std::vector<std::uint8_t> rom;
    std::unique_ptr<Atari2600Core> core;
};

TEST_F(Atari2600CoreState, FixedLayoutThenExtension) {
    const auto bytes = core->save_state().value();
    ASSERT_EQ(bytes.size(), kStateImageSize + 4 + 31);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ZA26");
    EXPECT_EQ(bytes[4], core->machine().cpu.regs.a);
    EXPECT_EQ(bytes[8] | bytes[9] << 8, core->machine().cpu.regs.pc);
    EXPECT_EQ(bytes[12], core->machine().riot.ram[0]);
    EXPECT_EQ(bytes[143], core->machine().tia.colupf);
    EXPECT_EQ(bytes[153], core->machine().tia.positions[0]);
    EXPECT_EQ(bytes[155], 7) << "frame count";
    EXPECT_EQ(std::string(bytes.begin() + 163, bytes.begin() + 167), "ZA2X");
}

TEST_F(Atari2600CoreState, RoundTripContinuesIdentically) {
    const auto saved = core->save_state().value();
    auto fresh = load(rom);
    ASSERT_EQ(fresh->load_state(saved), std::nullopt);
    EXPECT_EQ(fresh->save_state().value(), saved);
    EXPECT_EQ(fresh->frame_count(), 7U);
    fresh->set_input(0, PadInput{.buttons = 1 << pad::kLeft});
    for (int i = 0; i < 3; ++i) {
        core->step_frame();
        fresh->step_frame();
    }
    EXPECT_EQ(fresh->framebuffer().pixels(), core->framebuffer().pixels());
    EXPECT_EQ(fresh->save_state().value(), core->save_state().value());
}

TEST_F(Atari2600CoreState, FixedImageAloneLeavesTheRestAsItWas) {
    auto saved = core->save_state().value();
    saved.resize(kStateImageSize);
    auto fresh = load(rom);
    ASSERT_EQ(fresh->load_state(saved), std::nullopt);
    EXPECT_EQ(fresh->machine().riot.ram, core->machine().riot.ram);
    EXPECT_EQ(fresh->machine().tia.refp0, 0) << "reflection is not in the fixed image";
    EXPECT_EQ(fresh->machine().tia.positions[3], 0);
}

TEST_F(Atari2600CoreState, DamagedInputsAreRefused) {
    const auto saved = core->save_state().value();
    auto fresh = load(rom);
    const auto before = fresh->save_state().value();
    std::vector<std::uint8_t> short_image(saved.begin(), saved.begin() + 162);
    std::vector<std::uint8_t> wrong_magic = saved;
    wrong_magic[3] = '7';
    std::vector<std::uint8_t> cut_extension(saved.begin(), saved.end() - 1);
    std::vector<std::uint8_t> bad_interval = saved;
    bad_interval[163 + 4 + 1] = 3;
    for (const auto& bad : {short_image, wrong_magic, cut_extension, bad_interval}) {
        EXPECT_EQ(fresh->load_state(bad), "Invalid Zentaris Atari 2600 save state");
        EXPECT_EQ(fresh->save_state().value(), before);
    }
}

TEST(Atari2600CoreReset, RestartsTheProgramAndKeepsObjectsAndTimer) {
    auto core = load(Atari2600Core::built_in_demo_rom());
    for (int i = 0; i < 3; ++i) core->step_frame();
    auto& machine = core->machine();
    machine.tia.nusiz1 = 0x07;
    const auto positions = machine.tia.positions;
    const auto intim = machine.riot.intim;
    core->reset();
    EXPECT_EQ(core->frame_count(), 0U);
    EXPECT_EQ(machine.cpu.regs.pc, 0xF000);
    EXPECT_EQ(machine.riot.ram[0], 0);
    EXPECT_EQ(machine.tia.colubk, 0);
    EXPECT_EQ(machine.tia.nusiz1, 0x07);
    EXPECT_EQ(machine.tia.positions, positions);
    EXPECT_EQ(machine.riot.intim, intim);
}

// A kernel assembled with dasm: a stable 262-line frame with a mirrored playfield in bands of 32 lines,
// yellow on blue. Its last line turns VBLANK on four columns in. The picture was looked at.
TEST(Atari2600CoreAssembledKernel, DrawsTheKnownPlayfield) {
    tolvane::testing::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/emu/atari2600/fixtures/playfield.asm",
                               dir.path() / "playfield.asm");
    ASSERT_EQ(tolvane::testing::runTool({"dasm", "playfield.asm", "-f3", "-oplayfield.bin"}, dir.path()), 0);
    const std::string image = tolvane::testing::readFile(dir.path() / "playfield.bin");
    auto core = load(std::vector<std::uint8_t>(image.begin(), image.end()));
    core->step_frame();
    core->step_frame();
    const Framebuffer& frame = core->framebuffer();
    const std::uint32_t yellow = 0xFCFC68;
    const std::uint32_t blue = 0x3840B0;
    EXPECT_EQ(rgb_at(frame, 0, 0), blue);
    EXPECT_EQ(rgb_at(frame, 0, 1), yellow);
    EXPECT_EQ(rgb_at(frame, 16, 1), yellow) << "PF1 bit 7";
    EXPECT_EQ(rgb_at(frame, 20, 1), blue) << "PF1 bit 6";
    EXPECT_EQ(rgb_at(frame, 159, 1), yellow) << "mirror of PF0";
    EXPECT_EQ(rgb_at(frame, 0, 33), blue);
    EXPECT_EQ(rgb_at(frame, 0, 65), yellow);
    EXPECT_EQ(rgb_at(frame, 3, 191), blue);
    EXPECT_EQ(rgb_at(frame, 4, 191), 0x000000U);
    const std::uint64_t hash = tolvane::testing::frame_hash(frame.pixels());
    EXPECT_EQ(hash, 0x9d871d3c16d21165ULL);
    core->step_frame();
    EXPECT_EQ(tolvane::testing::frame_hash(core->framebuffer().pixels()), hash) << "the picture is stable";
}

}  // namespace
}  // namespace zentaris::atari2600
