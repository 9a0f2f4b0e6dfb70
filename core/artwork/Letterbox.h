#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The black bars above and below a film frame.
namespace tolvane::artwork {

struct RowRange {
    int top = 0;
    int height = 0;
};

// The rows of a width x height RGBA frame (4 bytes a pixel, rows top to bottom) that hold the picture, when the
// frame has dark bars worth cutting; absent when it should stay whole: a frame under 120 pixels a side, bars of
// at most 4 rows at both ends, or content less than half the height. A row holds content when enough of its
// samples (every fourth pixel) have red + green + blue above 36: more than 3 in frames under 256 wide, else at
// least width / 64. The top is sought in the first third, the bottom in the last third.
std::optional<RowRange> letterboxContentRows(std::span<const std::uint8_t> rgba, int width, int height);

}  // namespace tolvane::artwork
