#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zentaris {

// Builds a save-state image: fixed-width values, little-endian, one after the other.
class StateWriter {
public:
    explicit StateWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void put8(std::uint8_t value) { out_.push_back(value); }
    void put16(std::uint16_t value) { put_le(value, 2); }
    void put32(std::uint32_t value) { put_le(value, 4); }
    void put64(std::uint64_t value) { put_le(value, 8); }
    void put_bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void put_text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }

private:
    void put_le(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t>& out_;
};

// Reads a save-state image in the order it was written. The caller checks the length first: reading past
// the end is a programming error, caught by the span's bounds in checked builds.
class StateReader {
public:
    explicit StateReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - position_; }
    bool starts_with(std::string_view text) const {
        if (remaining() < text.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (bytes_[position_ + i] != static_cast<std::uint8_t>(text[i])) return false;
        }
        return true;
    }
    void skip(std::size_t count) { position_ += count; }

    std::uint8_t get8() { return bytes_[position_++]; }
    std::uint16_t get16() { return static_cast<std::uint16_t>(get_le(2)); }
    std::uint32_t get32() { return static_cast<std::uint32_t>(get_le(4)); }
    std::uint64_t get64() { return get_le(8); }
    std::span<const std::uint8_t> get_bytes(std::size_t count) {
        const auto part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

private:
    std::uint64_t get_le(int width) {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(bytes_[position_++]) << (8 * i);
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zentaris
