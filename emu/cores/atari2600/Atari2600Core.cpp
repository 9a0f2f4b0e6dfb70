/*
 * Puts the console behind the ConsoleCore interface. from_rom checks the image size and builds the
 * cartridge; after that, step_frame runs the machine straight into the framebuffer, and set_input
 * writes the buttons into the port registers that the program reads. The frame count lives here
 * and not in the machine, so saving and loading pass it along.
 */
#include "emu/cores/atari2600/Atari2600Core.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "emu/cores/atari2600/Atari2600DemoRom.h"
#include "emu/cores/atari2600/Atari2600SaveState.h"

namespace zentaris::atari2600 {

namespace {

constexpr std::size_t kSmallestImage = 512;
constexpr std::size_t kLargestImage = 65536;

std::string size_error(std::size_t size) {
    char digits[24];
    // to_chars writes no terminating zero, so the digits are appended up to the returned end; 24
    // characters hold the 20 digits of the largest 64-bit size.
    const auto end = std::to_chars(std::begin(digits), std::end(digits), size).ptr;
    std::string text = "Unsupported Atari 2600 ROM size: ";
    text.append(digits, end);
    text += " bytes (expected 2 KB\u201316 KB)";
    return text;
}

}  // namespace

Outcome<std::unique_ptr<Atari2600Core>> Atari2600Core::from_rom(std::span<const std::uint8_t> rom, std::string title) {
    using Result = Outcome<std::unique_ptr<Atari2600Core>>;
    if (rom.size() < kSmallestImage || rom.size() > kLargestImage) return Result::failure(size_error(rom.size()));
    Atari2600Cartridge cartridge(std::vector<std::uint8_t>(rom.begin(), rom.end()));
    return Result::success(std::make_unique<Atari2600Core>(std::move(cartridge), std::move(title)));
}

// The qualifier is needed: the bare name would find this member and call itself.
std::vector<std::uint8_t> Atari2600Core::built_in_demo_rom() { return atari2600::built_in_demo_rom(); }

Atari2600Core::Atari2600Core(Atari2600Cartridge cartridge, std::string title)
    : title_(std::move(title)), machine_(std::move(cartridge)), framebuffer_(kScreenWidth, kScreenHeight) {}

std::string Atari2600Core::core_id() const { return "zentaris-builtin-atari2600"; }

formats::ConsoleSystem Atari2600Core::system() const { return formats::ConsoleSystem::Atari2600; }

double Atari2600Core::target_fps() const { return 59.94; }

// The machine releases its ports here, so held buttons read as released until the next set_input.
void Atari2600Core::reset() {
    machine_.reset();
    frame_count_ = 0;
}

void Atari2600Core::set_input(std::uint32_t port, PadInput input) {
    if (port != 0) return;
    // Active low: a held direction clears its bit, so Up with Right gives 0xFF & 0xEF & 0x7F =
    // 0x6F. Starting from "all released" on each call lets go of buttons no longer held.
    std::uint8_t swcha = 0xFF;
    if (pad::held(input, pad::kUp)) swcha &= 0xEF;
    if (pad::held(input, pad::kDown)) swcha &= 0xDF;
    if (pad::held(input, pad::kLeft)) swcha &= 0xBF;
    if (pad::held(input, pad::kRight)) swcha &= 0x7F;
    std::uint8_t swchb = 0x3F;
    if (pad::held(input, pad::kStart)) swchb &= 0xFE;
    if (pad::held(input, pad::kSelect)) swchb &= 0xFD;
    machine_.riot.swcha = swcha;
    machine_.riot.swchb = swchb;
    machine_.tia.inpt4 = pad::held(input, pad::kA) || pad::held(input, pad::kB) ? 0x00 : 0x80;
}

void Atari2600Core::step_frame() {
    machine_.run_frame(framebuffer_.pixels().data());
    ++frame_count_;
}

Outcome<std::vector<std::uint8_t>> Atari2600Core::save_state() {
    return Outcome<std::vector<std::uint8_t>>::success(save_state_image(machine_, frame_count_));
}

FailureText Atari2600Core::load_state(std::span<const std::uint8_t> bytes) {
    if (!load_state_image(bytes, machine_, frame_count_)) return "Invalid Zentaris Atari 2600 save state";
    return std::nullopt;
}

}  // namespace zentaris::atari2600
