#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::ledger {

// 64 lower-case hexadecimal digits of the SHA-256 of the bytes.
std::string sha256Hex(std::string_view bytes);

// 64 lower-case hexadecimal digits of HMAC-SHA256 of the bytes under the key.
std::string hmacSha256Hex(std::string_view bytes, std::span<const std::uint8_t> key);

// Whether `signatureHex` (exactly 64 lower-case hexadecimal digits) is the HMAC-SHA256 of the bytes under the
// key, compared in constant time. Upper-case digits and any other length never verify.
bool verifyHmacSha256Hex(std::string_view signatureHex, std::string_view bytes, std::span<const std::uint8_t> key);

// The bytes of a text of lower-case hexadecimal digit pairs; absent for an odd count or any other character.
std::optional<std::vector<std::uint8_t>> decodeLowercaseHex(std::string_view hex);

// Each byte as two lower-case hexadecimal digits, high nibble first.
std::string lowercaseHex(std::span<const std::uint8_t> bytes);

}  // namespace tolvane::ledger
