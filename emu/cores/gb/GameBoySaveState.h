#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "emu/cores/gb/GameBoyMachine.h"
#include "emu/cpu/sm83/Sm83.h"

namespace zentaris::gb {

// Length of the fixed part of a Game Boy state image.
inline constexpr std::size_t kStateImageSize = 49593;

// The state image: the fixed 49,593-byte layout ("ZTGB": registers, banks, video and work RAM, OAM, I/O,
// high RAM) followed by an extension block ("ZGBX") with what the fixed layout leaves out and a resumed
// game needs: the Color palettes and their indices, the MBC1 mode, EI pending, the divider and timer
// accumulator, the line clock and window line, the speed, and the cartridge RAM.
std::vector<std::uint8_t> save_state_image(const GameBoyMachine& machine, const sm83::Sm83State& cpu);

// Restores an image written by save_state_image, or a fixed image alone (bytes after it that do not start
// an extension block are ignored). Returns false, with the machine untouched, for bytes that are too short,
// carry another magic, or hold a damaged extension block or one for a cartridge RAM of another size.
bool load_state_image(std::span<const std::uint8_t> bytes, GameBoyMachine& machine, sm83::Sm83State& cpu);

}  // namespace zentaris::gb
