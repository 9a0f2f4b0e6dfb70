#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "emu/cores/atari2600/Atari2600Machine.h"

namespace zentaris::atari2600 {

// Length of the fixed part of an Atari 2600 state image.
inline constexpr std::size_t kStateImageSize = 163;

// The state image: the fixed 163-byte layout ("ZA26": processor, bank, RAM, colours, playfield, player
// graphics, sizes and positions, frame count) followed by an extension block ("ZA2X") with what the fixed
// layout leaves out: the RIOT timer, the motion values, missile and ball positions and enables, the
// reflections, the collision latches and the beam with its WSYNC wait.
std::vector<std::uint8_t> save_state_image(const Atari2600Machine& machine, std::uint64_t frame_count);

// Restores an image written by save_state_image, or a fixed image alone (bytes after it that do not start
// an extension block are ignored). Returns false, with nothing changed, for bytes that are too short, carry
// another magic, or hold a damaged extension block.
bool load_state_image(std::span<const std::uint8_t> bytes, Atari2600Machine& machine, std::uint64_t& frame_count);

}  // namespace zentaris::atari2600
