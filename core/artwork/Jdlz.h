#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The LZ scheme of the "JDLZ" packed front-end files of some Windows games: a 16-byte header (magic, four bytes,
// the unpacked length as a little-endian u32, four bytes) and a body of flag bytes, literals and two-byte matches.
namespace tolvane::artwork {

// The largest unpacked length accepted: the output is made in one allocation of the declared length.
inline constexpr std::uint32_t kJdlzLargestOutput = 64u * 1024 * 1024;

// Whether the bytes begin with the "JDLZ" magic.
bool hasJdlzMagic(std::span<const std::uint8_t> file);

// The most output a byte of the file can stand for: a two-byte match copies at most 4098 bytes. A declared
// length beyond this many bytes for each byte of the file cannot be the file's own.
inline constexpr std::uint32_t kJdlzLargestRatio = 2049;

// Unpacks a whole file, header included (the magic is not tested here). Absent when the header is cut short,
// the declared length is 0, above kJdlzLargestOutput or above kJdlzLargestRatio times the file's size, or a
// match reaches back before the start of the output.
// A body that ends early leaves the rest of the output zero; a match longer than the room left ends at the
// declared length. The result is always exactly the declared length.
std::optional<std::vector<std::uint8_t>> decompressJdlz(std::span<const std::uint8_t> file);

}  // namespace tolvane::artwork
