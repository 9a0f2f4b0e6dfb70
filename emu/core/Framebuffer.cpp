/*
 * Sizes an RGBA picture, counts its lit pixels and exports it to a file. The constructor and
 * resize keep the byte vector at width x height x 4, and the two readers walk it four bytes at a
 * time on that basis.
 */
#include "emu/core/Framebuffer.h"

#include <array>
#include <charconv>
#include <fstream>

namespace zentaris {

// Widening the width first makes the whole product size_t arithmetic instead of 32-bit.
Framebuffer::Framebuffer(std::uint32_t width, std::uint32_t height)
    : pixels_(std::size_t{width} * height * 4, 0), width_(width), height_(height) {}

void Framebuffer::resize(std::uint32_t width, std::uint32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Going from 2 x 1 to 1 x 2 keeps all 8 bytes, so the pixel that was on the right now lies
    // below the first.
    pixels_.resize(std::size_t{width} * height * 4, 0);
}

std::size_t Framebuffer::lit_pixel_count() const {
    std::size_t lit = 0;
    for (std::size_t offset = 0; offset + 4 <= pixels_.size(); offset += 4) {
        if (pixels_[offset] != 0 || pixels_[offset + 1] != 0 || pixels_[offset + 2] != 0) ++lit;
    }
    return lit;
}

namespace {

void append_decimal(std::string& out, std::uint32_t value) {
    // A 32-bit value has at most 10 digits, so the conversion cannot run out of room and ec is
    // left unread.
    std::array<char, 16> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

}  // namespace

FailureText Framebuffer::write_ppm(const std::filesystem::path& path) const {
    // An ofstream creates the file with mode 0666 less the creation mask and truncates an existing one.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path.string() + " for writing";

    std::string header = "P6\n";
    append_decimal(header, width_);
    header += ' ';
    append_decimal(header, height_);
    header += "\n255\n";
    if (!file.write(header.data(), static_cast<std::streamsize>(header.size()))) {
        return "cannot write the header of " + path.string();
    }

    // Three of each four bytes are kept, so 8 bytes of RGBA become 6 in the file.
    std::vector<char> rgb;
    rgb.reserve(pixels_.size() / 4 * 3);
    for (std::size_t offset = 0; offset + 4 <= pixels_.size(); offset += 4) {
        rgb.push_back(static_cast<char>(pixels_[offset]));
        rgb.push_back(static_cast<char>(pixels_[offset + 1]));
        rgb.push_back(static_cast<char>(pixels_[offset + 2]));
    }
    // Flushing here brings out errors on buffered data, which the destructor would otherwise
    // swallow.
    if (!file.write(rgb.data(), static_cast<std::streamsize>(rgb.size())) || !file.flush()) {
        return "cannot write the pixels of " + path.string();
    }
    return std::nullopt;
}

}  // namespace zentaris
