/*
 * Interprets CHIP-8 programs a frame at a time and turns their display into pixels. step_frame
 * fetches two-byte opcodes from memory_ and passes each to execute, which hands the 8XYN group to
 * execute_arithmetic, the FXNN group to execute_misc and sprites to draw. These share the
 * registers, the program counter and display_, which holds one byte per pixel. paint copies
 * display_ to the framebuffer, so it runs last in reset, step_frame and load_state. A program
 * enters through from_rom, whose size check the copy in reset relies on.
 */
#include "emu/cores/chip8/Chip8Core.h"

#include <algorithm>

#include "emu/core/StateImage.h"

namespace zentaris::chip8 {
namespace {

constexpr std::uint16_t kFontAddress = 0x050;
constexpr std::uint16_t kProgramAddress = 0x200;
// At the 60 frames a second of target_fps this makes 12 * 60 = 720 instructions a second. A slot
// is used up even when it only waits for a key or sends the program counter back to the start.
constexpr int kInstructionsPerFrame = 12;
constexpr int kDisplayWidth = 64;
constexpr int kDisplayHeight = 32;
constexpr char kStateMagic[] = "ZTC8";

constexpr std::uint8_t kFont[80] = {
    0xF0, 0x90, 0x90, 0x90, 0xF0, 0x20, 0x60, 0x20, 0x20, 0x70, 0xF0, 0x10, 0xF0, 0x80, 0xF0, 0xF0,
    0x10, 0xF0, 0x10, 0xF0, 0x90, 0x90, 0xF0, 0x10, 0x10, 0xF0, 0x80, 0xF0, 0x10, 0xF0, 0xF0, 0x80,
    0xF0, 0x90, 0xF0, 0xF0, 0x10, 0x20, 0x40, 0x40, 0xF0, 0x90, 0xF0, 0x90, 0xF0, 0xF0, 0x90, 0xF0,
    0x10, 0xF0, 0xF0, 0x90, 0xF0, 0x90, 0x90, 0xE0, 0x90, 0xE0, 0x90, 0xE0, 0xF0, 0x80, 0x80, 0x80,
    0xF0, 0xE0, 0x90, 0x90, 0x90, 0xE0, 0xF0, 0x80, 0xF0, 0x80, 0xF0, 0xF0, 0x80, 0xF0, 0x80, 0x80,
};

constexpr std::uint8_t kLit[4] = {56, 217, 245, 255};
constexpr std::uint8_t kDark[4] = {12, 16, 24, 255};

// Pad buttons (libretro joypad bits) and the keypad keys they press.
struct KeyBinding {
    int pad_bit;
    int key;
};
constexpr KeyBinding kKeyBindings[] = {
    {pad::kStart, 0x1}, {pad::kUp, 0x2}, {pad::kLeft, 0x4}, {pad::kA, 0x5},
    {pad::kRight, 0x6}, {pad::kB, 0x7},  {pad::kDown, 0x8},
};

constexpr std::uint8_t kDemo[] = {
    0x00, 0xE0, 0x60, 0x04, 0x61, 0x06, 0x62, 0x01, 0x63, 0x01, 0xA2, 0x2C, 0xD0, 0x15, 0xD0, 0x15, 0x80,
    0x24, 0x81, 0x34, 0x64, 0x38, 0x90, 0x40, 0x62, 0xFF, 0x40, 0x02, 0x62, 0x01, 0x64, 0x19, 0x91, 0x40,
    0x63, 0xFF, 0x41, 0x02, 0x63, 0x01, 0xD0, 0x15, 0x12, 0x0E, 0x82, 0x82, 0x92, 0xAA, 0x44,
};

}  // namespace

// The upper limit keeps reset inside memory_: 3,584 bytes placed at 0x200 end exactly at 4,096.
// The constructor is private, which std::make_unique cannot reach, hence the plain new.
Outcome<std::unique_ptr<Chip8Core>> Chip8Core::from_rom(std::span<const std::uint8_t> program, std::string title) {
    using Result = Outcome<std::unique_ptr<Chip8Core>>;
    if (program.empty() || program.size() > kMaxProgramSize) {
        return Result::failure("Invalid CHIP-8 ROM size: " + std::to_string(program.size()) + " bytes");
    }
    return Result::success(std::unique_ptr<Chip8Core>(new Chip8Core(program, std::move(title))));
}

std::vector<std::uint8_t> Chip8Core::built_in_demo_rom() { return {std::begin(kDemo), std::end(kDemo)}; }

Chip8Core::Chip8Core(std::span<const std::uint8_t> program, std::string title)
    : title_(std::move(title)), program_(program.begin(), program.end()) {
    reset();
}

// Memory is rebuilt from program_, the copy kept by the constructor, because a running program can
// overwrite its own code and the font. keys_ and random_state_ are left alone, so held keys and
// the random sequence carry over.
void Chip8Core::reset() {
    memory_.fill(0);
    std::copy(std::begin(kFont), std::end(kFont), memory_.begin() + kFontAddress);
    std::copy(program_.begin(), program_.end(), memory_.begin() + kProgramAddress);
    v_.fill(0);
    i_ = 0;
    sp_ = 0;
    delay_timer_ = 0;
    sound_timer_ = 0;
    stack_.fill(0);
    display_.fill(0);
    frame_count_ = 0;
    pc_ = kProgramAddress;
    paint();
}

void Chip8Core::set_input(std::uint32_t port, PadInput input) {
    if (port != 0) return;
    // Clearing first is what releases keys: the loop only ever sets them.
    keys_.fill(0);
    for (const auto& binding : kKeyBindings) {
        if (pad::held(input, binding.pad_bit)) keys_[binding.key] = 1;
    }
}

void Chip8Core::step_frame() {
    for (int slot = 0; slot < kInstructionsPerFrame; ++slot) {
        // A fetch reads two bytes, so 0xFFE is the last usable address. Larger values do occur,
        // since BNNN can reach 0xFFF + 0xFF = 0x10FE and a loaded state can hold any 16-bit value.
        if (pc_ >= 0xFFF) {
            pc_ = kProgramAddress;
            continue;
        }
        const std::uint16_t address = pc_;
        const auto opcode = static_cast<std::uint16_t>((memory_[address] << 8) | memory_[address + 1]);
        // Advanced before execute, so that a jump can overwrite it and a call can push it as the
        // return address.
        pc_ = static_cast<std::uint16_t>(pc_ + 2);
        execute(opcode, address);
    }
    // The timers drop once a frame, not once an instruction, and stop at zero instead of wrapping
    // to 255.
    if (delay_timer_ != 0) --delay_timer_;
    if (sound_timer_ != 0) --sound_timer_;
    ++frame_count_;
    paint();
}

// Splits the opcode into its operand fields and dispatches on the top four bits. For 0xD125, x is
// 1, y is 2, n is 5, nn is 0x25 and nnn is 0x125. `address` is where the opcode was fetched; pc_
// is already two bytes further. Codes without a case do nothing.
void Chip8Core::execute(std::uint16_t opcode, std::uint16_t address) {
    const auto x = static_cast<std::uint8_t>((opcode >> 8) & 0xF);
    const auto y = static_cast<std::uint8_t>((opcode >> 4) & 0xF);
    const auto n = static_cast<std::uint8_t>(opcode & 0xF);
    const auto nn = static_cast<std::uint8_t>(opcode & 0xFF);
    const auto nnn = static_cast<std::uint16_t>(opcode & 0xFFF);
    const auto skip = [&](bool condition) {
        // The skipped instruction is two bytes long, so address + 4 is one instruction beyond the
        // normal successor: from 0x200 execution goes on at 0x204.
        if (condition) pc_ = static_cast<std::uint16_t>(address + 4);
    };

    switch (opcode >> 12) {
    case 0x0:
        if (opcode == 0x00E0) {
            display_.fill(0);
        } else if (opcode == 0x00EE && sp_ > 0) {
            // sp_ counts the entries in use, so the newest one is at sp_ - 1. With an empty stack
            // the return is a no-op.
            pc_ = stack_[--sp_];
        }
        break;
    case 0x1: pc_ = nnn; break;
    case 0x2:
        // With 16 entries in use nothing is pushed, but the jump below still happens.
        if (sp_ < stack_.size()) stack_[sp_++] = pc_;
        pc_ = nnn;
        break;
    case 0x3: skip(v_[x] == nn); break;
    case 0x4: skip(v_[x] != nn); break;
    case 0x5: skip(v_[x] == v_[y]); break;
    case 0x6: v_[x] = nn; break;
    case 0x7: v_[x] = static_cast<std::uint8_t>(v_[x] + nn); break;
    case 0x8: execute_arithmetic(x, y, n); break;
    case 0x9: skip(v_[x] != v_[y]); break;
    case 0xA: i_ = nnn; break;
    case 0xB: pc_ = static_cast<std::uint16_t>(nnn + v_[0]); break;
    case 0xC:
        // A linear congruential generator, wrapping modulo 2^32. The result comes from bits 16 to
        // 23 because the low bits of such a generator repeat after short periods.
        random_state_ = random_state_ * 1664525U + 1013904223U;
        v_[x] = static_cast<std::uint8_t>(nn & ((random_state_ >> 16) & 0xFF));
        break;
    case 0xD: draw(x, y, n); break;
    case 0xE:
        // Only the low four bits of the register choose the key, which keeps the index inside the
        // 16 entries of keys_.
        if (nn == 0x9E) skip(keys_[v_[x] & 0xF] != 0);
        if (nn == 0xA1) skip(keys_[v_[x] & 0xF] == 0);
        break;
    default: execute_misc(x, nn, address); break;
    }
}

// The flag of 8XY4, 8XY5 and 8XY7 is written after the result and that of 8XY6 and 8XYE before it, so with
// X = F the later write is what stays.
void Chip8Core::execute_arithmetic(std::uint8_t x, std::uint8_t y, std::uint8_t n) {
    // Both operands are copied first, as either register may be VF or the target. The flags below
    // are computed from these old values.
    const std::uint8_t vx = v_[x];
    const std::uint8_t vy = v_[y];
    switch (n) {
    case 0x0: v_[x] = vy; break;
    case 0x1: v_[x] = static_cast<std::uint8_t>(vx | vy); break;
    case 0x2: v_[x] = static_cast<std::uint8_t>(vx & vy); break;
    case 0x3: v_[x] = static_cast<std::uint8_t>(vx ^ vy); break;
    case 0x4:
        v_[x] = static_cast<std::uint8_t>(vx + vy);
        // The sum is an int here, so the carry is still visible: 200 + 100 = 300 stores 44 and
        // sets the flag to 1.
        v_[0xF] = vx + vy > 0xFF ? 1 : 0;
        break;
    case 0x5:
        v_[x] = static_cast<std::uint8_t>(vx - vy);
        // The flag means "no borrow": 5 - 7 stores 254 with flag 0, and equal operands give 0 with
        // flag 1.
        v_[0xF] = vx >= vy ? 1 : 0;
        break;
    case 0x6:
        v_[0xF] = vx & 1;
        v_[x] = static_cast<std::uint8_t>(vx >> 1);
        break;
    case 0x7:
        v_[x] = static_cast<std::uint8_t>(vy - vx);
        v_[0xF] = vy >= vx ? 1 : 0;
        break;
    case 0xE:
        v_[0xF] = (vx >> 7) & 1;
        v_[x] = static_cast<std::uint8_t>(vx << 1);
        break;
    default: break;
    }
}

void Chip8Core::execute_misc(std::uint8_t x, std::uint8_t nn, std::uint16_t address) {
    switch (nn) {
    case 0x07: v_[x] = delay_timer_; break;
    case 0x0A: {
        // The search takes the lowest-numbered key that is held. Input changes only through
        // set_input, so a wait that finds no key uses up the remaining slots of the frame.
        const auto pressed = std::find(keys_.begin(), keys_.end(), 1);
        if (pressed == keys_.end()) {
            pc_ = address;  // waits: the same instruction runs again in the next slot
        } else {
            v_[x] = static_cast<std::uint8_t>(pressed - keys_.begin());
        }
        break;
    }
    case 0x15: delay_timer_ = v_[x]; break;
    case 0x18: sound_timer_ = v_[x]; break;
    // i_ may pass 0xFFF here. Its users allow for that: FX33 checks the range, while FX55, FX65
    // and draw mask each address to 12 bits.
    case 0x1E: i_ = static_cast<std::uint16_t>(i_ + v_[x]); break;
    // Each digit takes five font bytes, so digit 0xA is at 0x50 + 50 = 0x82.
    case 0x29: i_ = static_cast<std::uint16_t>(kFontAddress + 5 * (v_[x] & 0xF)); break;
    case 0x33:
        // Three bytes are written, so 0xFFD is the highest start that fits; beyond it the
        // instruction does nothing. A register of 234 stores 2, 3 and 4.
        if (i_ <= 0xFFD) {
            memory_[i_] = v_[x] / 100;
            memory_[i_ + 1] = (v_[x] / 10) % 10;
            memory_[i_ + 2] = v_[x] % 10;
        }
        break;
    case 0x55:
        // x is included, so FX55 with x = 0 stores one register. i_ itself does not move.
        for (int k = 0; k <= x; ++k) memory_[(i_ + k) & 0xFFF] = v_[k];
        break;
    case 0x65:
        for (int k = 0; k <= x; ++k) v_[k] = memory_[(i_ + k) & 0xFFF];
        break;
    default: break;
    }
}

// XORs a sprite eight pixels wide onto the display, so drawing it twice at one place removes it.
// VF becomes 1 if a lit pixel was turned off. Both directions wrap: from column 62 the eight
// pixels fall on 62, 63 and 0 to 5.
void Chip8Core::draw(std::uint8_t x, std::uint8_t y, std::uint8_t rows) {
    // The position is read before VF is cleared, since x or y may name VF.
    const std::uint8_t column0 = v_[x];
    const std::uint8_t row0 = v_[y];
    v_[0xF] = 0;
    for (int j = 0; j < rows; ++j) {
        const std::uint8_t sprite = memory_[(i_ + j) & 0xFFF];
        const int row = (row0 + j) % kDisplayHeight;
        for (int bit = 0; bit < 8; ++bit) {
            if ((sprite & (0x80 >> bit)) == 0) continue;
            const int column = (column0 + bit) % kDisplayWidth;
            auto& cell = display_[row * kDisplayWidth + column];
            if (cell == 1) v_[0xF] = 1;
            cell ^= 1;
        }
    }
}

void Chip8Core::paint() {
    const auto width = std::min<std::uint32_t>(framebuffer_.width(), kDisplayWidth);
    const auto height = std::min<std::uint32_t>(framebuffer_.height(), kDisplayHeight);
    auto& pixels = framebuffer_.pixels();
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            const std::uint8_t* colour = display_[row * kDisplayWidth + column] ? kLit : kDark;
            std::copy(colour, colour + 4, pixels.begin() + (std::size_t{row} * framebuffer_.width() + column) * 4);
        }
    }
}

// The order and widths of these fields are the format that load_state reads, and they add up to
// kStateSize; a change here needs the same change there. Keys, random state and frame count are
// not stored.
Outcome<std::vector<std::uint8_t>> Chip8Core::save_state() {
    StateWriter image(kStateSize);
    // The length 4 leaves out the terminating zero of the array.
    image.text(std::string_view(kStateMagic, 4));
    image.bytes(memory_);
    image.bytes(v_);
    image.u16(i_);
    image.u16(pc_);
    image.u8(sp_);
    image.u8(delay_timer_);
    image.u8(sound_timer_);
    for (auto entry : stack_) image.u16(entry);
    image.bytes(display_);
    return Outcome<std::vector<std::uint8_t>>::success(image.take());
}

FailureText Chip8Core::load_state(std::span<const std::uint8_t> bytes) {
    StateReader image(bytes);
    // Both checks come before the first assignment, so a rejected image leaves the running machine
    // as it was. Bytes beyond kStateSize are ignored.
    if (bytes.size() < kStateSize || !image.starts_with(std::string_view(kStateMagic, 4))) {
        return "Invalid CHIP-8 save state";
    }
    // The stack holds 16 return addresses; a larger count would make a return read past it.
    constexpr std::size_t kStackPointerOffset = 4 + 4096 + 16 + 2 + 2;
    if (bytes[kStackPointerOffset] > stack_.size()) return "Invalid CHIP-8 save state";

    image.skip(4);
    image.bytes(memory_);
    image.bytes(v_);
    i_ = image.u16();
    pc_ = image.u16();
    sp_ = image.u8();
    delay_timer_ = image.u8();
    sound_timer_ = image.u8();
    for (auto& entry : stack_) entry = image.u16();
    image.bytes(display_);
    // The image holds the display cells but not the framebuffer, which has to be redrawn from
    // them.
    paint();
    return std::nullopt;
}

}  // namespace zentaris::chip8
