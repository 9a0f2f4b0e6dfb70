#include "emu/cores/gb/GameBoyCore.h"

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
    if (image.size() < kMinimumRomSize) image.resize(kMinimumRomSize, 0xFF);
    const bool color_mode = (image[0x143] & 0xBF) == 0x80;
    const BankController controller = GameBoyCartridge::controller_for_type(image[0x147]);
    const std::size_t ram_size = GameBoyCartridge::ram_size_for_code(image[0x149]);
    GameBoyCartridge cartridge(std::move(image), controller, ram_size);
    return Result::success(std::make_unique<GameBoyCore>(std::move(cartridge), color_mode, std::move(title)));
}

std::vector<std::uint8_t> GameBoyCore::built_in_demo_rom() { return gb::built_in_demo_rom(); }

GameBoyCore::GameBoyCore(GameBoyCartridge cartridge, bool color_mode, std::string title)
    : title_(std::move(title)),
      machine_(std::move(cartridge), color_mode),
      cpu_(machine_),
      framebuffer_(kScreenWidth, kScreenHeight) {
    power_on_registers();
}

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

void GameBoyCore::step_frame() {
    std::uint32_t lcd_cycles_in_frame = 0;
    const std::span<std::uint8_t> pixels(framebuffer_.pixels());
    for (;;) {
        const int step = cpu_.step();
        auto& io = machine_.io;
        if (machine_.timer.advance(step, io[io::kTima], io[io::kTma], io[io::kTac])) {
            machine_.request_interrupt(interrupt::kTimer);
        }
        // The LCD keeps its own pace: in double speed it sees half of the processor's cycles.
        const auto lcd_cycles = static_cast<std::uint32_t>(step) >> (machine_.double_speed ? 1 : 0);
        const bool frame_complete = lcd_.advance(machine_, lcd_cycles, pixels);
        lcd_cycles_in_frame += lcd_cycles;
        if (frame_complete || lcd_cycles_in_frame >= kFrameCycles) break;
    }
    ++frame_count_;
}

Outcome<std::vector<std::uint8_t>> GameBoyCore::save_state() {
    return Outcome<std::vector<std::uint8_t>>::success(save_state_image(machine_, cpu_));
}

FailureText GameBoyCore::load_state(std::span<const std::uint8_t> bytes) {
    if (!load_state_image(bytes, machine_, cpu_)) return "Invalid Game Boy save state";
    return std::nullopt;
}

}  // namespace zentaris::gb
