#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emu/core/ConsoleCore.h"
#include "emu/cores/nes/NesMachine.h"
#include "emu/cpu/mos6502/Mos6502.h"

namespace zentaris::nes {

// NES cartridges of mappers 0 to 3: the official 6502 without decimal mode, and a picture unit that draws
// the whole 256 x 240 picture at one point of every frame. No sound, no cartridge RAM, no second pad.
class NesCore final : public ConsoleCore {
public:
    static constexpr std::size_t kStateSize = 4400;

    static Outcome<std::unique_ptr<NesCore>> from_ines(std::span<const std::uint8_t> image, std::string title);
    // The 24,592-byte demo: a scrolling background of framed squares and a diamond sprite moving right.
    static std::vector<std::uint8_t> built_in_demo_rom();

    std::string core_id() const override { return "zentaris-builtin-nes"; }
    formats::ConsoleSystem system() const override { return formats::ConsoleSystem::Nes; }
    std::string title() const override { return title_; }
    double target_fps() const override { return 60.0988; }
    void reset() override;
    void set_input(std::uint32_t port, PadInput input) override;
    void step_frame() override;
    const Framebuffer& framebuffer() const override { return framebuffer_; }
    Outcome<std::vector<std::uint8_t>> save_state() override;
    FailureText load_state(std::span<const std::uint8_t> bytes) override;
    std::uint64_t frame_count() const override { return frame_count_; }

    // The machine, for tests that look inside.
    const NesMachine& machine() const { return machine_; }
    NesMachine& machine() { return machine_; }
    mos6502::Registers& cpu_registers() { return cpu_.regs; }

private:
    NesCore(NesCartridge cartridge, std::string title);

    void run_cycles(int cycles);

    std::string title_;
    NesMachine machine_;
    mos6502::Cpu<NesMachine> cpu_;
    Framebuffer framebuffer_{256, 240};
    std::uint64_t frame_count_ = 0;
};

}  // namespace zentaris::nes
