/*
 * Implements the bounds-checked window that the format detectors read through, plus small number
 * and text helpers. Integer reads, comparisons and text fields ask `fits` first and give an empty
 * result when the range is not covered, whereas `slice` shortens the range. The window borrows its
 * bytes, so the buffer must outlive it.
 */
#include "emu/formats/ByteWindow.h"

#include <algorithm>
#include <charconv>

#include "core/text/AsciiCase.h"
#include "emu/formats/FormatText.h"

namespace zentaris::formats {
namespace {

// Assembles the value byte by byte from the most significant end, so neither alignment nor the
// byte order of the host matters. For little-endian the index runs backwards: bytes 34 12 give
// 0x12 first, then (0x12 << 8) | 0x34 = 0x1234.
template <typename T>
std::optional<T> read_integer(const ByteWindow& window, std::uint64_t offset, bool big_endian) {
    if (!window.fits(offset, sizeof(T))) return std::nullopt;
    const auto bytes = window.bytes().subspan(static_cast<std::size_t>(offset), sizeof(T));
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const std::size_t index = big_endian ? i : sizeof(T) - 1 - i;
        value = static_cast<T>((value << 8) | bytes[index]);
    }
    return value;
}

}  // namespace

bool ByteWindow::fits(std::uint64_t offset, std::uint64_t count) const {
    // Without the checked sum, offset 2^64 - 1 with count 2 would wrap to 1 and seem to fit. A
    // count of 0 fits even at the very end.
    const auto end = checked_add(offset, count);
    return end && *end <= size();
}

std::optional<std::uint8_t> ByteWindow::u8(std::uint64_t offset) const {
    if (!fits(offset, 1)) return std::nullopt;
    return bytes_[static_cast<std::size_t>(offset)];
}

std::optional<std::uint16_t> ByteWindow::u16le(std::uint64_t o) const {
    return read_integer<std::uint16_t>(*this, o, false);
}
std::optional<std::uint16_t> ByteWindow::u16be(std::uint64_t o) const {
    return read_integer<std::uint16_t>(*this, o, true);
}
std::optional<std::uint32_t> ByteWindow::u32le(std::uint64_t o) const {
    return read_integer<std::uint32_t>(*this, o, false);
}
std::optional<std::uint32_t> ByteWindow::u32be(std::uint64_t o) const {
    return read_integer<std::uint32_t>(*this, o, true);
}
std::optional<std::uint64_t> ByteWindow::u64le(std::uint64_t o) const {
    return read_integer<std::uint64_t>(*this, o, false);
}
std::optional<std::uint64_t> ByteWindow::u64be(std::uint64_t o) const {
    return read_integer<std::uint64_t>(*this, o, true);
}

std::span<const std::uint8_t> ByteWindow::slice(std::uint64_t offset, std::uint64_t count) const {
    if (offset >= size()) return {};
    // Limiting the count to what is left avoids computing an end that could overflow. In a window
    // of 10 bytes, slice(8, 5) returns 2 bytes.
    const std::uint64_t available = size() - offset;
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(std::min(count, available)));
}

// The full size is at least as long as any remainder, and `slice` cuts it down.
std::span<const std::uint8_t> ByteWindow::from(std::uint64_t offset) const { return slice(offset, size()); }

bool ByteWindow::matches(std::uint64_t offset, std::string_view magic) const {
    if (!fits(offset, magic.size())) return false;
    const auto bytes = bytes_.subspan(static_cast<std::size_t>(offset), magic.size());
    // `char` may be signed, in which case 0xFD would compare as -3 against 253; the cast puts both
    // sides in the same range.
    return std::equal(bytes.begin(), bytes.end(), magic.begin(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

std::optional<std::uint64_t> ByteWindow::find(std::string_view needle) const {
    // An empty needle counts as not found, although string_view::find would report it at 0.
    // `contains` follows the same rule.
    if (needle.empty() || needle.size() > bytes_.size()) return std::nullopt;
    const auto* begin = reinterpret_cast<const char*>(bytes_.data());
    const std::string_view haystack(begin, bytes_.size());
    const std::size_t at = haystack.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    return at;
}

std::string ByteWindow::clean_text(std::uint64_t offset, std::uint64_t count) const {
    // All or nothing: a field that runs past the end gives an empty string and not a cut one.
    if (!fits(offset, count)) return {};
    return clean_ascii(bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::optional<std::uint64_t> checked_add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    // The builtin returns true when the exact result does not fit in 64 bits.
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}

std::optional<std::uint64_t> checked_mul(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

// The range covers tab, line feed, vertical tab, form feed and carriage return, whatever the
// locale.
bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim_ascii_space(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

// A 64-bit value has at most 16 hex digits, so the buffer always suffices. `width` is a minimum
// and never shortens: 0x1A with width 4 gives "001A", with width 1 "1A".
std::string upper_hex(std::uint64_t value, int width) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string text(digits, end);
    for (char& c : text) c = tolvane::text::asciiUpper(c);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string decimal(std::uint64_t value) {
    // The largest 64-bit value has 20 decimal digits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace zentaris::formats
