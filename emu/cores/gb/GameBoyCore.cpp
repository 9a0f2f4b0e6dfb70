/*
 * Builds a Game Boy from a ROM image and runs it one video frame per call. step_frame alternates
 * between the processor, which runs up to machine_.next_event, and run_events, which brings the
 * timer and LCD up to the same cycle and sets the next event. They communicate through machine_,
 * whose cycle counter is the common clock. Saved states cover the machine and the processor, not
 * the framebuffer or the frame count.
 */
#include "emu/cores/gb/GameBoyCore.h"

#include <algorithm>
#include <utility>

#include "emu/cores/gb/GameBoyDemoRom.h"
#include "emu/cores/gb/GameBoySaveState.h"

namespace zentaris::gb {

namespace {

constexpr std::size_t kHeaderEnd = 0x150;
constexpr std::size_t kMinimumRomSize = 32768;
// The longest frame, in the LCD's clock cycles: 154 lines.
constexpr std::uint32_t kFrameCycles = 70224;

}  // namespace

Outcome<std::unique_ptr<GameBoyCore>> GameBoyCore::from_rom(std::span<const std::uint8_t> rom, std::string title) {
    using Result = Outcome<std::unique_ptr<GameBoyCore>>;
    if (rom.size() < kHeaderEnd) return Result::failure("Game Boy ROM is smaller than 0x150 header bytes");
    std::vector<std::uint8_t> image(rom.begin(), rom.end());
    // The cartridge needs two full 16 KiB windows, so shorter images are filled up with 0xFF.
    if (image.size() < kMinimumRomSize) image.resize(kMinimumRomSize, 0xFF);
    // The mask ignores bit 6, so both 0x80 and 0xC0 select Color mode. The header bytes have to be
    // read before the image is moved into the cartridge.
    const bool color_mode = (image[0x143] & 0xBF) == 0x80;
    const BankController controller = GameBoyCartridge::controller_for_type(image[0x147]);
    const std::size_t ram_size = GameBoyCartridge::ram_size_for_code(image[0x149]);
    GameBoyCartridge cartridge(std::move(image), controller, ram_size);
    return Result::success(std::make_unique<GameBoyCore>(std::move(cartridge), color_mode, std::move(title)));
}

// The gb:: prefix reaches the free function; without it the name would find this member and call
// itself without end.
std::vector<std::uint8_t> GameBoyCore::built_in_demo_rom() { return gb::built_in_demo_rom(); }

GameBoyCore::GameBoyCore(GameBoyCartridge cartridge, bool color_mode, std::string title)
    : title_(std::move(title)),
      machine_(std::move(cartridge), color_mode),
      cpu_(machine_),
      framebuffer_(kScreenWidth, kScreenHeight) {
    power_on_registers();
}

// No boot ROM runs, so the processor starts at the cartridge's entry point, 0x0100, with registers
// already set. Programs read A to tell the machines apart: 0x11 for Color, 0x01 for monochrome.
void GameBoyCore::power_on_registers() {
    cpu_.regs = sm83::Sm83Registers{.a = static_cast<std::uint8_t>(machine_.color_mode ? 0x11 : 0x01),
                                    .f = 0xB0,
                                    .b = 0x00,
                                    .c = 0x13,
                                    .d = 0x00,
                                    .e = 0xD8,
                                    .h = 0x01,
                                    .l = 0x4D,
                                    .sp = 0xFFFE,
                                    .pc = 0x0100};
    cpu_.ime = false;
    cpu_.ei_pending = false;
    cpu_.halted = false;
}

std::string GameBoyCore::core_id() const { return "zentaris-builtin-gameboy"; }

formats::ConsoleSystem GameBoyCore::system() const {
    return machine_.color_mode ? formats::ConsoleSystem::Gbc : formats::ConsoleSystem::Gb;
}

// The LCD clock of 4,194,304 Hz divided by the 70,224 cycles of a frame.
double GameBoyCore::target_fps() const { return 59.7275; }

void GameBoyCore::reset() {
    machine_.reset();
    power_on_registers();
    frame_count_ = 0;
}

void GameBoyCore::set_input(std::uint32_t port, PadInput input) {
    if (port != 0) return;
    machine_.set_buttons(input.buttons);
}

// The processor runs instruction after instruction while nothing else is due; the LCD and the timer
// catch up at the instruction boundary where the next of their events falls, so they see exactly the
// cycles they would see if they were advanced after every instruction.
void GameBoyCore::step_frame() {
    const std::span<std::uint8_t> pixels(framebuffer_.pixels());
    auto& machine = machine_;
    std::uint32_t lcd_cycles_in_frame = 0;
    machine.lcd_synced_at = machine.cycles;
    machine.lcd_cycles_owed = 0;
    // An event due at once makes the first pass call run_events with no elapsed cycles, which
    // schedules the first real event.
    machine.next_event = machine.cycles;
    for (;;) {
        if (machine.cycles >= machine.next_event && run_events(pixels, lcd_cycles_in_frame)) break;
        // With an interrupt pending, even a halted processor goes on to cpu_.run.
        if (cpu_.halted && machine.pending_interrupts() == 0) {
            // A halted processor idles in steps of 4 cycles; nothing can wake it before the next event.
            machine.cycles += (machine.next_event - machine.cycles + 3) / 4 * 4;
            continue;
        }
        cpu_.run(machine.cycles, machine.next_event);
    }
    machine.sync_timer();
    ++frame_count_;
}

bool GameBoyCore::run_events(std::span<std::uint8_t> pixels, std::uint32_t& lcd_cycles_in_frame) {
    auto& machine = machine_;
    machine.sync_timer();
    // The LCD keeps its own pace: in double speed it sees half of the processor's cycles.
    const int speed_shift = machine.double_speed ? 1 : 0;
    const auto lcd_cycles =
        machine.lcd_cycles_owed + static_cast<std::uint32_t>((machine.cycles - machine.lcd_synced_at) >> speed_shift);
    machine.lcd_synced_at = machine.cycles;
    machine.lcd_cycles_owed = 0;
    const bool frame_complete = lcd_.advance(machine, lcd_cycles, pixels);
    lcd_cycles_in_frame += lcd_cycles;
    // A frame normally ends when the LCD enters vertical blank; the cycle limit ends it otherwise.
    // Returning here also keeps the subtraction for frame_end above zero.
    if (frame_complete || lcd_cycles_in_frame >= kFrameCycles) return true;
    // Remaining LCD cycles are shifted back to processor cycles: 356 left on a line are 712 in
    // double speed. advance leaves line_clock below kLineCycles, so the difference is positive.
    const std::uint64_t line_end = std::uint64_t{kLineCycles - machine.line_clock} << speed_shift;
    const std::uint64_t frame_end = std::uint64_t{kFrameCycles - lcd_cycles_in_frame} << speed_shift;
    // The nearest of line end, frame end and timer overflow is chosen, so that none of them is
    // passed over in one run.
    machine.next_event = machine.cycles + std::min({line_end, frame_end, machine.cycles_to_timer_overflow()});
    return false;
}

// lcd_ is left out because it carries nothing a program depends on: its sprite list is rebuilt for
// each drawn line, and its pixel pairs are checked against the current palette before use.
Outcome<std::vector<std::uint8_t>> GameBoyCore::save_state() {
    return Outcome<std::vector<std::uint8_t>>::success(save_state_image(machine_, cpu_));
}

// The framebuffer keeps the previous picture until step_frame draws again.
FailureText GameBoyCore::load_state(std::span<const std::uint8_t> bytes) {
    if (!load_state_image(bytes, machine_, cpu_)) return "Invalid Game Boy save state";
    return std::nullopt;
}

}  // namespace zentaris::gb
