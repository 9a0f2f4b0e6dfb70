#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvane::kit {

// Blurs 8-bit pixels of four components (premultiplied alpha, so colour does not bleed out of transparent
// areas) in place with a Gaussian of standard deviation `sigma` pixels. Edge pixels extend without end, so the
// edges do not fade. Separable and in linear time: three box passes a direction, whose sizes approximate the
// Gaussian. A sigma below 0.5 leaves the pixels as they are.
void gaussianBlurPremultiplied(std::span<std::uint8_t> pixels, int width, int height, std::size_t bytesPerLine,
                               double sigma);

}  // namespace tolvane::kit
