#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Steam's binary key-value format as both binary readers (app info and achievements) see it: a type byte, a
// key and a value, maps ended by their own end byte. All numbers are little-endian.
namespace tolvane::steam::binkv {

enum Type : std::uint8_t {
    kMap = 0x00,
    kString = 0x01,
    kInt32 = 0x02,
    kFloat32 = 0x03,
    kPointer = 0x04,
    kWideString = 0x05,
    kColor = 0x06,
    kUInt64 = 0x07,
    kEnd = 0x08,
    kInt64 = 0x0A,
};

using Bytes = std::span<const std::uint8_t>;

// The offset of the first zero byte at or after `offset`, or absent when there is none before the end.
inline std::optional<std::size_t> findZero(Bytes data, std::size_t offset) {
    if (offset >= data.size()) return std::nullopt;
    const void* zero = std::memchr(data.data() + offset, 0, data.size() - offset);
    if (zero == nullptr) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data.data());
}

// The bytes from `offset` up to (not including) `end`, as they stand.
inline std::string_view rawText(Bytes data, std::size_t offset, std::size_t end) {
    return {reinterpret_cast<const char*>(data.data() + offset), end - offset};
}

inline std::uint32_t readU32(Bytes data, std::size_t offset) {
    return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

inline std::uint64_t readU64(Bytes data, std::size_t offset) {
    return static_cast<std::uint64_t>(readU32(data, offset)) | static_cast<std::uint64_t>(readU32(data, offset + 4))
                                                                   << 32;
}

// Where a value of a scalar type (anything but a map or the end byte) that starts at `offset` ends, or absent
// when the type is unknown or the value runs past the end. The sizes are the ones Steam writes: a colour is 4
// bytes, a wide string is UTF-16 ended by a zero code unit.
std::optional<std::size_t> scalarValueEnd(Bytes data, std::size_t offset, std::uint8_t type);

// Key or string text decoded with every invalid UTF-8 sequence replaced by U+FFFD, the one decoder both binary
// readers use.
std::string decodeText(std::string_view raw);

}  // namespace tolvane::steam::binkv
