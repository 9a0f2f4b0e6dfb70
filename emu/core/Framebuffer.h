#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/core/Outcome.h"

namespace zentaris {

// One RGBA8 picture owned by the core that paints it: four bytes a pixel (R, G, B, A), rows top to bottom,
// each row exactly width x 4 bytes. The byte length is always width x height x 4.
class Framebuffer {
public:
    Framebuffer() = default;
    // Every byte 0 (transparent black).
    Framebuffer(std::uint32_t width, std::uint32_t height);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    // New dimensions without re-laying out the picture: existing bytes keep their offsets, added bytes are
    // 0, bytes past the new end are dropped. Same dimensions: nothing happens.
    void resize(std::uint32_t width, std::uint32_t height);

    // Whole pixels whose R, G or B byte is not 0 (alpha is not looked at).
    std::size_t lit_pixel_count() const;

    // Writes a binary PPM (P6) file, dropping alpha. Returns the I/O error, or nothing on success.
    FailureText write_ppm(const std::filesystem::path& path) const;

private:
    std::vector<std::uint8_t> pixels_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace zentaris
