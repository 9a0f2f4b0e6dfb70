#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emu/core/ConsoleCore.h"
#include "emu/cores/atari2600/Atari2600Machine.h"

namespace zentaris::atari2600 {

// Atari 2600 cartridges of 2 KiB, 4 KiB and the bank-switched F8 (8 KiB) and F6 (16 KiB) kinds, with one
// joystick and the console switches. There is no sound, no paddles and no second joystick.
class Atari2600Core final : public ConsoleCore {
public:
    // Fails for an image outside 512 to 65,536 bytes.
    static Outcome<std::unique_ptr<Atari2600Core>> from_rom(std::span<const std::uint8_t> rom, std::string title);
    static std::vector<std::uint8_t> built_in_demo_rom();

    Atari2600Core(Atari2600Cartridge cartridge, std::string title);

    std::string core_id() const override;
    formats::ConsoleSystem system() const override;
    std::string title() const override { return title_; }
    double target_fps() const override;
    void reset() override;
    void set_input(std::uint32_t port, PadInput input) override;
    void step_frame() override;
    const Framebuffer& framebuffer() const override { return framebuffer_; }
    Outcome<std::vector<std::uint8_t>> save_state() override;
    FailureText load_state(std::span<const std::uint8_t> bytes) override;
    std::uint64_t frame_count() const override { return frame_count_; }

    // The console behind the core, for inspection and for tools that poke at it.
    Atari2600Machine& machine() { return machine_; }

private:
    std::string title_;
    Atari2600Machine machine_;
    Framebuffer framebuffer_;
    std::uint64_t frame_count_ = 0;
};

}  // namespace zentaris::atari2600
