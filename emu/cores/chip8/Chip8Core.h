#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emu/core/ConsoleCore.h"

namespace zentaris::chip8 {

// The base CHIP-8 instruction set on a 64 x 32 display: 12 instructions a frame, two 60 Hz timers, a
// sixteen-key keypad driven from pad 0 and no sound. Super-CHIP codes run as no-ops.
class Chip8Core final : public ConsoleCore {
public:
    static constexpr std::size_t kMaxProgramSize = 4096 - 0x200;
    static constexpr std::size_t kStateSize = 6203;

    // Fails with "Invalid CHIP-8 ROM size: N bytes" unless the program has 1 to 3,584 bytes.
    static Outcome<std::unique_ptr<Chip8Core>> from_rom(std::span<const std::uint8_t> program, std::string title);
    // The 49-byte demo: a letter W bouncing around the screen.
    static std::vector<std::uint8_t> built_in_demo_rom();

    std::string core_id() const override { return "zentaris-builtin-chip8"; }
    formats::ConsoleSystem system() const override { return formats::ConsoleSystem::Chip8; }
    std::string title() const override { return title_; }
    double target_fps() const override { return 60.0; }
    void reset() override;
    void set_input(std::uint32_t port, PadInput input) override;
    void step_frame() override;
    const Framebuffer& framebuffer() const override { return framebuffer_; }
    Outcome<std::vector<std::uint8_t>> save_state() override;
    FailureText load_state(std::span<const std::uint8_t> bytes) override;
    std::uint64_t frame_count() const override { return frame_count_; }

private:
    Chip8Core(std::span<const std::uint8_t> program, std::string title);

    void execute(std::uint16_t opcode, std::uint16_t address);
    void execute_arithmetic(std::uint8_t x, std::uint8_t y, std::uint8_t n);
    void execute_misc(std::uint8_t x, std::uint8_t nn, std::uint16_t address);
    void draw(std::uint8_t x, std::uint8_t y, std::uint8_t rows);
    void paint();

    std::string title_;
    std::vector<std::uint8_t> program_;
    Framebuffer framebuffer_{64, 32};
    std::array<std::uint8_t, 16> keys_{};
    std::array<std::uint8_t, 4096> memory_{};
    std::array<std::uint8_t, 16> v_{};
    std::uint16_t i_ = 0;
    std::uint16_t pc_ = 0x200;
    std::uint8_t sp_ = 0;
    std::array<std::uint16_t, 16> stack_{};
    std::uint8_t delay_timer_ = 0;
    std::uint8_t sound_timer_ = 0;
    std::array<std::uint8_t, 64 * 32> display_{};
    std::uint64_t frame_count_ = 0;
    std::uint32_t random_state_ = 0x12345678;
};

}  // namespace zentaris::chip8
