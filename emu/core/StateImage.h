/*
 * Writes and reads flat byte images that hold no field names or lengths, so a reader must ask for
 * fields in the order and widths in which they were written. Wider values are split into single
 * bytes by shifting, which keeps the layout the same on any host.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace zentaris {

// Builds the flat save-state images of the built-in cores: fields one after the other, multi-byte values
// little-endian.
class StateWriter {
public:
    explicit StateWriter(std::size_t capacity) { bytes_.reserve(capacity); }

    void text(std::string_view magic) { bytes_.insert(bytes_.end(), magic.begin(), magic.end()); }
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    // The low half goes first: 0x12345678 is stored as 78 56 34 12.
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void bytes(std::span<const std::uint8_t> values) { bytes_.insert(bytes_.end(), values.begin(), values.end()); }

    // Moves the image out, so this should be the last call on a writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads such an image field by field. The caller checks the length first; reads past the end yield zeros.
class StateReader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit StateReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Compares from the start of the image whatever the offset and does not advance; the caller
    // skips the magic itself.
    bool starts_with(std::string_view magic) const {
        return bytes_.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes_.begin(),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    }
    void skip(std::size_t count) { offset_ += count; }
    // The offset advances past the end as well: three reads of a 2-byte image leave offset() at 3
    // and remaining() at 0.
    std::uint8_t u8() { return offset_ < bytes_.size() ? bytes_[offset_++] : (offset_++, 0); }
    std::uint16_t u16() {
        // Reading the low byte in its own statement fixes the order of the two u8 calls.
        std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | (u8() << 8));
    }
    std::uint32_t u32() {
        std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    template <typename Container>
    void bytes(Container& out) {
        // The container's current size decides how many bytes are read, so an empty vector reads
        // none.
        for (auto& value : out) value = u8();
    }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return offset_ < bytes_.size() ? bytes_.size() - offset_ : 0; }
    // The offset may lie past the end, where subspan would be undefined, so it is clamped and the
    // result is empty.
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(std::min(offset_, bytes_.size())); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace zentaris
