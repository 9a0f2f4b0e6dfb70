#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Decoders of the DXT1, DXT3 and DXT5 block formats (BC1, BC2, BC3) to straight RGBA, 4 bytes a pixel, rows top
// to bottom.
namespace tolvane::artwork {

enum class DxtFormat { dxt1, dxt3, dxt5 };

// The bytes of one 4 x 4 block: 8 for DXT1, 16 for the others.
std::size_t dxtBlockBytes(DxtFormat format);

// Decodes `blocks` (block rows top to bottom, blocks left to right) into width x height x 4 bytes. Pixels of a
// block outside the image are skipped; when the input ends before the last block, the pixels not reached stay
// transparent black. The caller bounds width and height.
std::vector<std::uint8_t> decodeDxt(DxtFormat format, std::span<const std::uint8_t> blocks, int width, int height);

}  // namespace tolvane::artwork
