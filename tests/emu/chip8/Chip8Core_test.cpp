/*
 * Runs small hand-assembled CHIP-8 programs on the core and judges them by its save image, so
 * registers and memory are checked without access to the core's internals. Most instruction tests
 * are rows of a table: runFrame appends a halt, loads the program, sets the keys, steps one frame
 * and hands the row's check a Snapshot. Longer cases drive the core themselves over several
 * frames. The rest cover loading, drawing, key input, save states and reset. The offsets in
 * Snapshot must match the save format, or nearly all checks read the wrong bytes.
 */
#include "emu/cores/chip8/Chip8Core.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zentaris::chip8 {
namespace {

// The machine as its save state shows it.
struct Snapshot {
    // Layout as read below: 4 magic bytes, 4096 of memory, 16 registers from 4100, I, the program
    // counter, the stack pointer, the timers, 16 stack words from 4123, then 64 * 32 display cells
    // of one byte from 4155.
    std::vector<std::uint8_t> image;

    std::uint8_t memory(std::size_t address) const { return image[4 + address]; }
    std::uint8_t v(int index) const { return image[4100 + index]; }
    std::uint16_t i() const { return word(4116); }
    std::uint16_t pc() const { return word(4118); }
    std::uint8_t sp() const { return image[4120]; }
    std::uint8_t delayTimer() const { return image[4121]; }
    std::uint16_t stack(int index) const { return word(4123 + 2 * index); }
    bool lit(int column, int row) const { return image[4155 + row * 64 + column] != 0; }
    int litCells() const {
        int count = 0;
        for (int cell = 0; cell < 2048; ++cell) count += image[4155 + cell] != 0;
        return count;
    }
    std::uint16_t word(std::size_t offset) const {
        // Words are stored low byte first, unlike CHIP-8 instructions, which have the high byte
        // first.
        return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
    }
};

std::unique_ptr<Chip8Core> loadProgram(const std::vector<std::uint8_t>& program) {
    auto core = Chip8Core::from_rom(program, "Test");
    EXPECT_TRUE(core.ok()) << core.error();
    return std::move(core.value());
}

Snapshot snapshot(Chip8Core& core) { return {core.save_state().value()}; }

// The program followed by a jump to itself, so that the rest of the frame changes nothing.
std::vector<std::uint8_t> withHalt(std::vector<std::uint8_t> program) {
    // Programs load at 0x200, so six bytes of code put the halt at 0x206 and append 0x12 0x06. The
    // program must leave two bytes free below 0x1000.
    const auto halt = static_cast<std::uint16_t>(0x200 + program.size());
    program.push_back(static_cast<std::uint8_t>(0x10 | (halt >> 8)));
    program.push_back(static_cast<std::uint8_t>(halt));
    return program;
}

Snapshot runFrame(const std::vector<std::uint8_t>& program, std::uint16_t buttons = 0) {
    auto core = loadProgram(withHalt(program));
    // Keys are set before the frame runs, since the program reads them during it.
    core->set_input(0, PadInput{.buttons = buttons});
    core->step_frame();
    return snapshot(*core);
}

TEST(Chip8Load, ProgramSizeLimits) {
    // 3584 is the room from 0x200 to 0xFFF: 4096 - 512. One byte more is refused, not cut off.
    EXPECT_TRUE(Chip8Core::from_rom(std::vector<std::uint8_t>(3584, 0xAB), "Full").ok());
    auto tooLarge = Chip8Core::from_rom(std::vector<std::uint8_t>(3585, 0), "Big");
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error(), "Invalid CHIP-8 ROM size: 3585 bytes");
    auto empty = Chip8Core::from_rom({}, "Empty");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "Invalid CHIP-8 ROM size: 0 bytes");
}

TEST(Chip8Load, MemoryMapAndIdentity) {
    auto core = loadProgram(std::vector<std::uint8_t>(3584, 0xAB));
    auto state = snapshot(*core);
    // The font fills 0x050 to 0x09F, 16 digits of 5 bytes; these two checks take its first and
    // last byte, the next one the byte before it.
    EXPECT_EQ(state.memory(0x050), 0xF0);
    EXPECT_EQ(state.memory(0x09F), 0x80);
    EXPECT_EQ(state.memory(0x04F), 0x00);
    EXPECT_EQ(state.memory(0x200), 0xAB);
    EXPECT_EQ(state.memory(0xFFF), 0xAB);
    EXPECT_EQ(state.pc(), 0x200);
    EXPECT_EQ(core->core_id(), "zentaris-builtin-chip8");
    EXPECT_EQ(core->system(), formats::ConsoleSystem::Chip8);
    EXPECT_EQ(core->title(), "Test");
    EXPECT_EQ(core->target_fps(), 60.0);
    EXPECT_EQ(core->framebuffer().width(), 64u);
    EXPECT_EQ(core->framebuffer().height(), 32u);
    EXPECT_EQ(core->framebuffer().pixels()[0], 12) << "painted dark at load";
    EXPECT_EQ(core->framebuffer().pixels()[3], 255);
}

struct InstructionCase {
    const char* name;
    std::vector<std::uint8_t> program;
    // Gets the state after one whole frame, so timers have already ticked once.
    std::function<void(const Snapshot&)> check;
    std::uint16_t buttons = 0;
};

const std::vector<InstructionCase> kInstructions = {
    {"7XNN wraps and keeps VF",
     {0x6F, 0x05, 0x60, 0xFF, 0x70, 0x02},
     [](const Snapshot& s) {
         // 0xFF + 0x02 = 0x101 keeps its low byte. VF stays at 5 because this add sets no carry.
         EXPECT_EQ(s.v(0), 0x01);
         EXPECT_EQ(s.v(0xF), 0x05);
     }},
    {"8XY4 carry",
     {0x60, 0xFF, 0x61, 0x02, 0x80, 0x14},
     [](const Snapshot& s) {
         EXPECT_EQ(s.v(0), 0x01);
         EXPECT_EQ(s.v(0xF), 1);
     }},
    {"8FY4 keeps the flag over the sum",
     {0x6F, 0xFF, 0x61, 0x02, 0x8F, 0x14},
     [](const Snapshot& s) { EXPECT_EQ(s.v(0xF), 1); }},
    {"8XY5 no borrow and borrow",
     {0x60, 0x05, 0x61, 0x03, 0x80, 0x15, 0x62, 0x01, 0x63, 0x02, 0x82, 0x35},
     [](const Snapshot& s) {
         // 5 - 3 = 2 and 1 - 2 = 0xFF. VF belongs to the second subtraction, which borrowed, as it
         // runs last.
         EXPECT_EQ(s.v(0), 0x02);
         EXPECT_EQ(s.v(2), 0xFF);
         EXPECT_EQ(s.v(0xF), 0);
     }},
    {"8XY7 reverse subtraction",
     {0x60, 0x03, 0x61, 0x05, 0x80, 0x17},
     [](const Snapshot& s) {
         EXPECT_EQ(s.v(0), 0x02);
         EXPECT_EQ(s.v(0xF), 1);
     }},
    {"8XY6 ignores VY",
     {0x60, 0x05, 0x61, 0xF0, 0x80, 0x16},
     [](const Snapshot& s) {
         // V0 itself is shifted: 5 >> 1 = 2, with the lost bit in VF. Shifting V1 would give 0x78.
         EXPECT_EQ(s.v(0), 0x02);
         EXPECT_EQ(s.v(0xF), 1);
     }},
    {"8FY6 ends with the shifted value", {0x6F, 0x01, 0x8F, 0x06}, [](const Snapshot& s) { EXPECT_EQ(s.v(0xF), 0); }},
    {"8XYE",
     {0x60, 0x81, 0x80, 0x0E},
     [](const Snapshot& s) {
         // 0x81 << 1 = 0x102 keeps 0x02, and the bit shifted out goes to VF.
         EXPECT_EQ(s.v(0), 0x02);
         EXPECT_EQ(s.v(0xF), 1);
     }},
    {"8XY1 8XY2 8XY3 and 8XY0",
     {0x60, 0x0C, 0x61, 0x0A, 0x62, 0x0C, 0x63, 0x0C, 0x80, 0x11, 0x82, 0x12, 0x83, 0x13, 0x84, 0x10},
     [](const Snapshot& s) {
         EXPECT_EQ(s.v(0), 0x0E);
         EXPECT_EQ(s.v(2), 0x08);
         EXPECT_EQ(s.v(3), 0x06);
         EXPECT_EQ(s.v(4), 0x0A);
     }},
    {"8XY8 is a no-op", {0x60, 0x07, 0x80, 0x18}, [](const Snapshot& s) { EXPECT_EQ(s.v(0), 0x07); }},
    {"skips 3X 4X 5X and 9X",
     {0x60, 0x01, 0x30, 0x01, 0x61, 0x11, 0x40, 0x02, 0x62, 0x22, 0x50, 0x0F,
      0x63, 0x33, 0x90, 0x00, 0x64, 0x44, 0x65, 0x01, 0x90, 0x50, 0x66, 0x66},
     [](const Snapshot& s) {
         // A register still at 0 means its load was skipped. 500F compares V0 with itself and
         // skips although its last digit is not 0; 9000 finds V0 equal to itself, so the load of
         // V4 runs.
         EXPECT_EQ(s.v(1), 0x00);
         EXPECT_EQ(s.v(2), 0x00);
         EXPECT_EQ(s.v(3), 0x00);
         EXPECT_EQ(s.v(4), 0x44);
         EXPECT_EQ(s.v(6), 0x66) << "9XY0 with equal registers";
     }},
    {"BNNN adds V0",
     {0x60, 0x04, 0xB2, 0x02, 0x61, 0x11, 0x62, 0x22},
     [](const Snapshot& s) {
         // 0x202 + 4 = 0x206, which passes over the load of V1 at 0x204.
         EXPECT_EQ(s.v(1), 0x00);
         EXPECT_EQ(s.v(2), 0x22);
     }},
    {"CXNN follows the generator",
     {0xC0, 0xFF, 0xC1, 0xFF},
     [](const Snapshot& s) {
         // A fresh core starts from a fixed random state, so these bytes are repeatable; the mask
         // 0xFF leaves them whole.
         EXPECT_EQ(s.v(0), 0x43);
         EXPECT_EQ(s.v(1), 0x30) << "the state advances on every CXNN";
     }},
    {"call and return",
     {0x22, 0x06, 0x61, 0x01, 0x12, 0x0A, 0x60, 0x05, 0x00, 0xEE},
     [](const Snapshot& s) {
         // After the return, the jump at 0x204 goes to the halt at 0x20A; without it the program
         // would run into the subroutine a second time.
         EXPECT_EQ(s.v(0), 0x05);
         EXPECT_EQ(s.v(1), 0x01);
         EXPECT_EQ(s.sp(), 0);
     }},
    {"return on an empty stack does nothing",
     {0x00, 0xEE, 0x60, 0x09},
     [](const Snapshot& s) { EXPECT_EQ(s.v(0), 0x09); }},
    {"timers",
     {0x60, 0x10, 0xF0, 0x15, 0xF0, 0x18, 0xF1, 0x07},
     [](const Snapshot& s) {
         // FX07 reads the timer before the frame's tick, the snapshot comes after it: 0x10, then
         // 0x0F.
         EXPECT_EQ(s.v(1), 0x10);
         EXPECT_EQ(s.delayTimer(), 0x0F);
     }},
    {"FX1E FX29",
     {0x60, 0x0A, 0xA0, 0xFF, 0xF0, 0x1E, 0xF0, 0x29},
     [](const Snapshot& s) { EXPECT_EQ(s.i(), 0x50 + 50); }},
    {"FX1E wraps at 16 bits",
     {0x60, 0x01, 0xAF, 0xFF, 0xF0, 0x1E},
     [](const Snapshot& s) { EXPECT_EQ(s.i(), 0x1000); }},
    {"FX33 decimal digits",
     {0x60, 0xFE, 0xA3, 0x00, 0xF0, 0x33},
     [](const Snapshot& s) {
         EXPECT_EQ(s.memory(0x300), 2);
         EXPECT_EQ(s.memory(0x301), 5);
         EXPECT_EQ(s.memory(0x302), 4);
     }},
    {"FX33 near the end of memory does nothing",
     {0x60, 0xFE, 0xAF, 0xFE, 0xF0, 0x33},
     [](const Snapshot& s) {
         // From 0xFFE the third digit would land on 0x1000, past memory, so not even the first two
         // are written.
         EXPECT_EQ(s.memory(0xFFE), 0);
         EXPECT_EQ(s.memory(0xFFF), 0);
     }},
    {"FX55 FX65 wrap and keep I",
     {0x60, 0x0A, 0x61, 0x0B, 0xAF, 0xFF, 0xF1, 0x55, 0x60, 0x00, 0x61, 0x00, 0xF1, 0x65},
     [](const Snapshot& s) {
         // V1 goes to address 0x000 after V0 fills 0xFFF. The registers are zeroed before FX65, so
         // the values below really come back from memory, and from the same I.
         EXPECT_EQ(s.memory(0xFFF), 0x0A);
         EXPECT_EQ(s.memory(0x000), 0x0B);
         EXPECT_EQ(s.v(0), 0x0A);
         EXPECT_EQ(s.v(1), 0x0B);
         EXPECT_EQ(s.i(), 0xFFF);
     }},
    {"EX9E and EXA1 with START held",
     {0x60, 0x01, 0xE0, 0x9E, 0x61, 0x11, 0xE0, 0xA1, 0x62, 0x22},
     [](const Snapshot& s) {
         // START is key 1, the value in V0. EX9E skips the load of V1; EXA1 does not skip, so V2
         // is loaded.
         EXPECT_EQ(s.v(1), 0x00);
         EXPECT_EQ(s.v(2), 0x22);
     },
     1U << pad::kStart},
    {"FX0A takes the lowest key held",
     {0xF3, 0x0A, 0x60, 0x01},
     [](const Snapshot& s) {
         // START is key 1 and DOWN is key 8, so the lower one wins and execution goes on to load
         // V0.
         EXPECT_EQ(s.v(3), 0x01);
         EXPECT_EQ(s.v(0), 0x01);
     },
     (1U << pad::kStart) | (1U << pad::kDown)},
    {"FX0A waits without a key",
     {0xF3, 0x0A, 0x60, 0x01},
     [](const Snapshot& s) {
         // The program counter stays on FX0A, so the wait repeats it and the load of V0 is not
         // reached.
         EXPECT_EQ(s.v(0), 0x00);
         EXPECT_EQ(s.pc(), 0x200);
     }},
};

TEST(Chip8Instructions, Table) {
    for (const auto& c : kInstructions) {
        SCOPED_TRACE(c.name);
        c.check(runFrame(c.program, c.buttons));
    }
}

TEST(Chip8Instructions, FullStackJumpsWithoutPushing) {
    // Sixteen nested calls fill the stack, the seventeenth jumps without a push, and its return goes back to
    // the address after the sixteenth call.
    std::vector<std::uint8_t> program(0x402, 0);
    auto put = [&](std::uint16_t address, std::uint16_t instruction) {
        program[address - 0x200] = static_cast<std::uint8_t>(instruction >> 8);
        program[address - 0x200 + 1] = static_cast<std::uint8_t>(instruction);
    };
    put(0x200, 0x2300);
    // Fourteen calls, each to the next instruction, lead from 0x300 to 0x31C. With the one at
    // 0x200 that makes fifteen; 0x31C holds the sixteenth.
    for (std::uint16_t k = 0; k < 14; ++k) put(0x300 + 2 * k, 0x2000 | (0x302 + 2 * k));
    put(0x31C, 0x2500);
    put(0x31E, 0x6A01);
    put(0x320, 0x1320);
    // The seventeenth call. Had it been pushed, the return at 0x600 would come back to 0x502 and
    // VA would stay 0.
    put(0x500, 0x2600);
    put(0x600, 0x00EE);
    auto core = loadProgram(program);
    core->step_frame();
    core->step_frame();
    auto state = snapshot(*core);
    EXPECT_EQ(state.v(0xA), 1);
    EXPECT_EQ(state.sp(), 15);
    // The return lowered the pointer from 16 to 15 but left the popped word in its slot.
    EXPECT_EQ(state.stack(15), 0x31E);
}

TEST(Chip8Instructions, JumpToTheLastAddressRestartsTheProgram) {
    auto core = loadProgram({0x1F, 0xFF});
    core->step_frame();
    // An instruction takes two bytes and 0xFFF has no successor, so the program counter goes back
    // to the start.
    EXPECT_EQ(snapshot(*core).pc(), 0x200);
}

TEST(Chip8Draw, CollisionsAndWrapAroundBothEdges) {
    // A sprite whose first row is eight lit cells, drawn at column 60, row 30.
    auto state = runFrame({0x60, 0xFF, 0xA3, 0x00, 0xF0, 0x55, 0x60, 0x3C, 0x61, 0x1E, 0xD0, 0x15});
    EXPECT_TRUE(state.lit(60, 30));
    // Columns 60 to 67 become 60 to 63 and 0 to 3.
    EXPECT_TRUE(state.lit(0, 30)) << "columns wrap";
    EXPECT_TRUE(state.lit(3, 30));
    EXPECT_FALSE(state.lit(4, 30));
    EXPECT_FALSE(state.lit(60, 0)) << "only the first byte of the sprite is 0xFF";
    EXPECT_EQ(state.v(0xF), 0);

    auto twice = runFrame({0xA0, 0x50, 0x60, 0x3E, 0x61, 0x1E, 0xD0, 0x15, 0xD0, 0x15});
    // Drawing flips cells, so the same digit drawn twice erases itself, and the erased cells raise
    // VF.
    EXPECT_EQ(twice.litCells(), 0);
    EXPECT_EQ(twice.v(0xF), 1);

    auto rows = runFrame({0xA0, 0x50, 0x60, 0x00, 0x61, 0x1E, 0xD0, 0x15});
    EXPECT_TRUE(rows.lit(0, 30));
    // Five rows from 30 land on 30, 31, 0, 1 and 2; the last row of the digit 0 is lit at its left
    // edge.
    EXPECT_TRUE(rows.lit(0, 2)) << "rows wrap";
    EXPECT_EQ(rows.v(0xF), 0);
}

TEST(Chip8Draw, ZeroRowsOnlyClearsTheFlag) {
    auto state = runFrame({0x6F, 0x07, 0xA0, 0x50, 0xD0, 0x10});
    EXPECT_EQ(state.v(0xF), 0);
    EXPECT_EQ(state.litCells(), 0);
}

TEST(Chip8Input, OtherPortsAreIgnoredAndPortZeroReplacesAllKeys) {
    auto core = loadProgram(withHalt({0xF3, 0x0A}));
    core->set_input(0, PadInput{.buttons = 1U << pad::kDown});
    core->set_input(1, PadInput{});
    core->step_frame();
    // DOWN is key 8. The empty pad on port 1 came later and would have released it if ports were
    // merged.
    EXPECT_EQ(snapshot(*core).v(3), 8);
}

TEST(Chip8Input, WaitingForAKeyEndsWhenStartIsPressed) {
    auto core = loadProgram(withHalt({0xF3, 0x0A}));
    core->step_frame();
    core->step_frame();
    EXPECT_EQ(snapshot(*core).pc(), 0x200);
    core->set_input(0, PadInput{.buttons = 1U << pad::kStart});
    core->step_frame();
    EXPECT_EQ(snapshot(*core).v(3), 1);
}

TEST(Chip8State, RoundTripRestoresThePictureAtOnce) {
    auto source = loadProgram(Chip8Core::built_in_demo_rom());
    for (int frame = 0; frame < 5; ++frame) source->step_frame();
    auto image = source->save_state().value();
    ASSERT_EQ(image.size(), Chip8Core::kStateSize);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "ZTC8");

    auto target = loadProgram(Chip8Core::built_in_demo_rom());
    EXPECT_FALSE(target->load_state(image).has_value());
    // Compared before any frame is stepped, so loading has to repaint the picture by itself.
    EXPECT_EQ(target->framebuffer().pixels(), source->framebuffer().pixels());
    EXPECT_EQ(target->save_state().value(), image);
    EXPECT_EQ(target->frame_count(), 0u) << "the frame count is not part of the image";
}

TEST(Chip8State, RefusesShortWrongMagicAndOutOfRangeStackPointer) {
    auto core = loadProgram(Chip8Core::built_in_demo_rom());
    core->step_frame();
    const auto good = core->save_state().value();

    auto shortImage = std::vector<std::uint8_t>(good.begin(), good.end() - 1);
    auto lowerMagic = good;
    lowerMagic[0] = 'z';
    lowerMagic[1] = 't';
    lowerMagic[2] = 'c';
    auto deepStack = good;
    // Sixteen entries are a full stack, so 17 is the first pointer out of range and 16 is accepted
    // below.
    deepStack[4120] = 17;
    for (const auto& bad : {shortImage, lowerMagic, deepStack}) {
        auto failure = core->load_state(bad);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, "Invalid CHIP-8 save state");
    }
    // Needs the checks to come before anything is copied: two of the bad images are full length,
    // and one of these has correct magic.
    EXPECT_EQ(core->save_state().value(), good) << "a refused state leaves the machine unchanged";

    auto fullStack = good;
    fullStack[4120] = 16;
    fullStack.push_back(0xEE);  // bytes past the image are ignored
    EXPECT_FALSE(core->load_state(fullStack).has_value());
}

TEST(Chip8Reset, KeepsKeysAndRandomStateButRestartsTheProgram) {
    auto core = loadProgram(withHalt({0xC0, 0xFF}));
    core->step_frame();
    const auto first = snapshot(*core).v(0);
    core->reset();
    EXPECT_EQ(core->frame_count(), 0u);
    EXPECT_EQ(snapshot(*core).v(0), 0);
    core->step_frame();
    // A reset that restored the random state would give the first byte again.
    EXPECT_NE(snapshot(*core).v(0), first) << "the generator continues instead of restarting";
}

}  // namespace
}  // namespace zentaris::chip8
