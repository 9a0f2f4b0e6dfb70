#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::ledger {

inline constexpr std::size_t kSha256Bytes = 32;
using Sha256Digest = std::array<std::uint8_t, kSha256Bytes>;

// A SHA-256 fed piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // The digest of everything added; the hash is spent afterwards.
    Sha256Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// HMAC-SHA256 under one key, keyed once for any number of texts.
class HmacSha256 {
public:
    explicit HmacSha256(std::span<const std::uint8_t> key);
    ~HmacSha256();
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;

    Sha256Digest of(std::string_view bytes);
    // Whether `signatureHex` (exactly 64 lower-case hexadecimal digits) is the code of the bytes, compared in
    // constant time. Upper-case digits and any other length never verify.
    bool verifiesHex(std::string_view signatureHex, std::string_view bytes);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// 64 lower-case hexadecimal digits of the SHA-256 of the bytes.
std::string sha256Hex(std::string_view bytes);

// 64 lower-case hexadecimal digits of HMAC-SHA256 of the bytes under the key.
std::string hmacSha256Hex(std::string_view bytes, std::span<const std::uint8_t> key);

// Whether `signatureHex` is the HMAC-SHA256 of the bytes under the key, as `HmacSha256::verifiesHex`.
bool verifyHmacSha256Hex(std::string_view signatureHex, std::string_view bytes, std::span<const std::uint8_t> key);

// The bytes of a text of lower-case hexadecimal digit pairs; absent for an odd count or any other character.
std::optional<std::vector<std::uint8_t>> decodeLowercaseHex(std::string_view hex);

// Each byte as two lower-case hexadecimal digits, high nibble first.
std::string lowercaseHex(std::span<const std::uint8_t> bytes);

}  // namespace tolvane::ledger
