#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentaris::formats {

// Bounds-checked reads from the leading bytes of a file. Every offset is 64-bit; a read that would reach
// past the end (or overflow while computing where it ends) yields nothing, so a detector can never read
// outside the slice it was given.
class ByteWindow {
public:
    ByteWindow() = default;
    explicit ByteWindow(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // True when `count` bytes starting at `offset` lie inside the window.
    bool fits(std::uint64_t offset, std::uint64_t count) const;

    std::optional<std::uint8_t> u8(std::uint64_t offset) const;
    std::optional<std::uint16_t> u16le(std::uint64_t offset) const;
    std::optional<std::uint16_t> u16be(std::uint64_t offset) const;
    std::optional<std::uint32_t> u32le(std::uint64_t offset) const;
    std::optional<std::uint32_t> u32be(std::uint64_t offset) const;
    std::optional<std::uint64_t> u64le(std::uint64_t offset) const;
    std::optional<std::uint64_t> u64be(std::uint64_t offset) const;

    // The bytes at `offset`, cut at the end of the window (empty when `offset` is past it).
    std::span<const std::uint8_t> slice(std::uint64_t offset, std::uint64_t count) const;
    std::span<const std::uint8_t> from(std::uint64_t offset) const;

    bool matches(std::uint64_t offset, std::string_view magic) const;
    bool starts_with(std::string_view magic) const { return matches(0, magic); }
    bool contains(std::string_view needle) const { return find(needle).has_value(); }
    std::optional<std::uint64_t> find(std::string_view needle) const;

    // `clean_ascii` of the `count` bytes at `offset`; empty when they do not all fit.
    std::string clean_text(std::uint64_t offset, std::uint64_t count) const;

private:
    std::span<const std::uint8_t> bytes_;
};

// `a + b`, or nothing on overflow.
std::optional<std::uint64_t> checked_add(std::uint64_t a, std::uint64_t b);
// `a * b`, or nothing on overflow.
std::optional<std::uint64_t> checked_mul(std::uint64_t a, std::uint64_t b);

bool is_ascii_space(char c);
// `text` without ASCII white space at either end.
std::string_view trim_ascii_space(std::string_view text);

// `value` as upper-case hexadecimal, zero-padded to `width` digits (no padding for 0).
std::string upper_hex(std::uint64_t value, int width = 0);
std::string decimal(std::uint64_t value);

}  // namespace zentaris::formats
