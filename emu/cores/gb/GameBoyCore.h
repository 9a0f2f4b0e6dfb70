#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emu/core/ConsoleCore.h"
#include "emu/cores/gb/GameBoyLcd.h"
#include "emu/cores/gb/GameBoyMachine.h"
#include "emu/cpu/sm83/Sm83.h"

namespace zentaris::gb {

// The processor with the machine's own bus, whose memory reads and writes compile inline.
using GameBoyProcessor = sm83::BasicSm83<GameBoyMachine>;

// Game Boy and Game Boy Color cartridges with MBC1, MBC2, MBC3 (without its clock) and MBC5. A cartridge
// whose header marks it for the Color machine runs in Color mode, with its double speed. There is no sound
// or serial link.
class GameBoyCore final : public ConsoleCore {
public:
    // Fails for an image shorter than the 0x150 header bytes.
    static Outcome<std::unique_ptr<GameBoyCore>> from_rom(std::span<const std::uint8_t> rom, std::string title);
    static std::vector<std::uint8_t> built_in_demo_rom();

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

    // The machine behind the core, for inspection and for tools that poke at it.
    GameBoyMachine& machine() { return machine_; }
    const GameBoyProcessor& cpu() const { return cpu_; }

    GameBoyCore(GameBoyCartridge cartridge, bool color_mode, std::string title);

private:
    void power_on_registers();
    // Gives the LCD the cycles run since it was last brought up, and the timer likewise; returns whether
    // the frame is complete. Otherwise schedules the next event.
    bool run_events(std::span<std::uint8_t> pixels, std::uint32_t& lcd_cycles_in_frame);

    std::string title_;
    GameBoyMachine machine_;
    GameBoyProcessor cpu_;
    GameBoyLcd lcd_;
    Framebuffer framebuffer_;
    std::uint64_t frame_count_ = 0;
};

}  // namespace zentaris::gb
