/*
 * Creates, parses and prints 16-byte identities. Parsing and printing share one layout, with the
 * high digit of each byte first and hyphens at fixed places, so printed text parses back to the
 * same bytes.
 */
#include "core/model/Uuid.h"

#include <random>

#include "core/model/JsonDecoding.h"

namespace tolvane::model {
namespace {

// Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 8+1+4=13, 18 and 23.
constexpr bool isHyphenAt(std::size_t offset) { return offset == 8 || offset == 13 || offset == 18 || offset == 23; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Uuid Uuid::random() {
    std::random_device device;
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        // Each word fills four bytes, lowest first: 0x11223344 gives 44 33 22 11.
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // These two lines overwrite random bits with the version and variant marks, so they must
    // follow the filling loop: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF below.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    // Less four hyphens, 36 characters leave 32 digits, which keeps the byte index below within
    // 16.
    if (text.size() != 36) return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (isHyphenAt(offset)) {
            if (text[offset] != '-') return std::nullopt;
            continue;
        }
        const int value = hexValue(text[offset]);
        if (value < 0) return std::nullopt;
        // An even digit is the high half: "7F" stores 0x70 first, then adds 0x0F.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

Uuid Uuid::fromJson(const json::JsonValue& value) {
    const std::string text = requireString(value);
    if (const auto uuid = parse(text)) return *uuid;
    throw DecodeError(DecodeError::Kind::dataCorrupted, "Attempted to decode UUID from invalid UUID string.");
}

}  // namespace tolvane::model
