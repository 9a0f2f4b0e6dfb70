/*
 * Tests the built-in NES core with tiny hand-assembled programs, its demo ROM and bank-numbered
 * cartridge images. Programs run for whole frames and leave their results in RAM or registers,
 * which the tests read through machine() and cpu_registers(). The save-state tests rely on a fixed
 * 4,400-byte machine image followed by a cartridge block, and check that both come back and that
 * bad input changes nothing.
 */
#include "emu/cores/nes/NesCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/emu/nes/InesImage.h"

namespace zentaris::nes {
namespace {

using testing::coreWithProgram;
using testing::InesImage;

TEST(NesFrame, RunsTheNesCycleCountsOnEitherSideOfTheRender) {
    // loop: INC 0x00 (6 cycles on the NES table) ; JMP loop (3): 3,056 increments reach 27,500 cycles and 252
    // more reach 2,270, so one frame leaves 3,308 mod 256.
    auto core = coreWithProgram({0xE6, 0x00, 0x4C, 0x00, 0x80});
    core->step_frame();
    // At 9 cycles a loop the first stretch ends on an INC at 3,055 * 9 + 6 = 27,501. The second
    // begins with the JMP, has done 252 increments at 2,268 and stops after the next JMP at 2,271.
    // The byte has wrapped and holds 236.
    EXPECT_EQ(core->machine().ram[0], 3308 % 256);
    EXPECT_EQ(core->frame_count(), 1u);
}

TEST(NesFrame, NoDecimalModeOnTheNes) {
    // SED, CLC, LDA #9, ADC #1, STA 0x10, then a jump to itself at 0x8008. Decimal mode would
    // store 0x10; the NES processor ignores the flag and stores 0x0A.
    auto core = coreWithProgram({0xF8, 0x18, 0xA9, 0x09, 0x69, 0x01, 0x85, 0x10, 0x4C, 0x08, 0x80});
    core->step_frame();
    EXPECT_EQ(core->machine().ram[0x10], 0x0A);
}

TEST(NesFrame, VerticalBlankFlagAndNmi) {
    // Without the NMI enabled the status still shows vertical blank after the frame.
    auto quiet = coreWithProgram({0x4C, 0x00, 0x80});
    quiet->step_frame();
    // The field is looked at directly first, because a read through 0x2002 returns the flag and
    // clears it in one go.
    EXPECT_EQ(quiet->machine().ppu_status & 0x80, 0x80);
    EXPECT_EQ(quiet->machine().read(0x2002) & 0x80, 0x80);
    EXPECT_EQ(quiet->machine().ppu_status & 0x80, 0) << "reading 0x2002 clears it";

    // With PPUCTRL bit 7 the handler at 0x9000 runs once a frame: there it is INC 0x20 ; RTI.
    auto core = coreWithProgram({0xA9, 0x80, 0x8D, 0x00, 0x20, 0x4C, 0x05, 0x80}, {0xE6, 0x20, 0x40});
    for (int frame = 0; frame < 3; ++frame) core->step_frame();
    EXPECT_EQ(core->machine().ram[0x20], 3);
    // An interrupt pushes three bytes and RTI pulls them again, so a missed return would leave the
    // stack pointer lower.
    EXPECT_EQ(core->cpu_registers().sp, 0xFD) << "the handler returned every time";
}

TEST(NesReset, ClearsTheMachineAndKeepsThePad) {
    auto core = NesCore::from_ines(NesCore::built_in_demo_rom(), "Demo");
    auto& nes = *core.value();
    nes.set_input(0, PadInput{.buttons = 1U << pad::kA});
    for (int frame = 0; frame < 3; ++frame) nes.step_frame();
    nes.reset();
    EXPECT_EQ(nes.frame_count(), 0u);
    EXPECT_EQ(nes.machine().ppu_ctrl, 0);
    EXPECT_EQ(nes.machine().palette[1], 0);
    // 0xFF as a sprite's Y position puts it below the visible picture, so cleared sprites do not
    // show.
    EXPECT_EQ(nes.machine().oam[0], 0xFF);
    EXPECT_EQ(nes.cpu_registers().pc, 0x8000);
    // The pad belongs to the host's input, not to the machine, so a button held across a reset
    // stays held.
    EXPECT_EQ(nes.machine().pad.buttons, 1U << pad::kA);
}

TEST(NesState, RoundTripKeepsEveryImagedField) {
    auto source = std::move(NesCore::from_ines(NesCore::built_in_demo_rom(), "Demo").value());
    for (int frame = 0; frame < 10; ++frame) source->step_frame();
    const auto state = source->save_state().value();
    ASSERT_GT(state.size(), NesCore::kStateSize);
    EXPECT_EQ(std::string(state.begin(), state.begin() + 4), "ZTNE");
    EXPECT_EQ(std::string(state.begin() + 4400, state.begin() + 4404), "ZTNX");
    // The program counter is stored low byte first.
    EXPECT_EQ(state[9] | (state[10] << 8), source->cpu_registers().pc);
    EXPECT_EQ(state[14], 10) << "scroll X after ten frames";

    auto target = std::move(NesCore::from_ines(NesCore::built_in_demo_rom(), "Demo").value());
    EXPECT_FALSE(target->load_state(state).has_value());
    // Saving again exposes a field that is written but not restored. The extra step below compares
    // the pictures both machines draw from the state.
    EXPECT_EQ(target->save_state().value(), state);
    source->step_frame();
    target->step_frame();
    EXPECT_EQ(target->framebuffer().pixels(), source->framebuffer().pixels());
}

TEST(NesState, RefusesShortOrForeignStatesAndStaysUnchanged) {
    auto core = std::move(NesCore::from_ines(NesCore::built_in_demo_rom(), "Demo").value());
    core->step_frame();
    const auto good = core->save_state().value();

    std::vector<std::vector<std::uint8_t>> bad;
    // One byte short of the 4,400-byte image.
    bad.emplace_back(good.begin(), good.begin() + 4399);
    bad.push_back(good);
    bad.back()[0] = 'z';
    bad.push_back(good);
    bad.back()[4404] = 1;                                 // the block names mapper 1
    bad.emplace_back(good.begin(), good.begin() + 4410);  // block cut short
    for (const auto& bytes : bad) {
        auto failure = core->load_state(bytes);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, "Invalid NES save state");
    }
    // A bad block behind a good image must be noticed before anything is applied, or the image
    // half would already have been loaded.
    EXPECT_EQ(core->save_state().value(), good);
}

TEST(NesState, ABareImageLoadsAndLeavesTheCartridgeRegisters) {
    auto core = InesImage{.prgBanks = 4, .mapper = 2}.load();
    const auto full = core->save_state().value();
    const std::vector<std::uint8_t> bare(full.begin(), full.begin() + 4400);
    // Mapper 2 selects the 16 KiB bank at 0x8000 by the value written, and a bank's bytes hold its
    // number. Bank 2 is chosen after the save, so reading 2 after the load shows that a state
    // without a block left the register alone.
    core->machine().write(0x8000, 2);
    EXPECT_FALSE(core->load_state(bare).has_value());
    EXPECT_EQ(core->machine().read(0x8000), 2);
}

TEST(NesState, BankSwitchedGamesResumeInTheSavedBanksWithTheirChrRam) {
    auto core = InesImage{.prgBanks = 8, .chrBanks = 0, .mapper = 1}.load();
    auto& m = core->machine();
    // Mapper 1 takes a register one bit per write, lowest bit first, and acts on the fifth. The
    // value 6 goes in as 0, 1, 1, 0, 0.
    for (int bit = 0; bit < 5; ++bit) m.write(0xE000, static_cast<std::uint8_t>((6 >> bit) & 1));
    for (int bit = 0; bit < 5; ++bit)
        m.write(0x8000, static_cast<std::uint8_t>((0x0E >> bit) & 1));  // vertical, mode 3
    m.write_video(0x0123, 0x5A);
    m.write(0xE000, 1);  // a serial write in flight
    const auto state = core->save_state().value();

    core->reset();
    // 0x0F differs from the saved 0x0E in the mirroring bit, and the CHR RAM byte is cleared next,
    // so neither can pass the checks without being restored.
    for (int bit = 0; bit < 5; ++bit) m.write(0x8000, static_cast<std::uint8_t>((0x0F >> bit) & 1));
    m.write_video(0x0123, 0x00);
    EXPECT_FALSE(core->load_state(state).has_value());
    EXPECT_EQ(m.read(0x8000), 6);
    EXPECT_TRUE(m.cartridge.vertical_mirroring());
    EXPECT_EQ(m.read_video(0x0123), 0x5A);
    // The bit 1 sent before the save and these four zeros make the value 1, so bank 1 appears. If
    // the pending bit were lost, four writes would complete nothing and bank 6 would stay.
    for (int bit = 0; bit < 4; ++bit) m.write(0xE000, 0);
    EXPECT_EQ(m.read(0x8000), 1) << "the fifth write completes the sequence begun before the save";
}

}  // namespace
}  // namespace zentaris::nes
