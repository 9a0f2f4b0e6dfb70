#include "core/ledger/LedgerDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <array>

namespace tolvane::ledger {
namespace {

constexpr std::size_t kDigestBytes = 32;

std::array<std::uint8_t, kDigestBytes> hmacSha256(std::string_view bytes, std::span<const std::uint8_t> key) {
    std::array<std::uint8_t, kDigestBytes> code{};
    unsigned int length = 0;
    // An empty key is a key of no bytes; OpenSSL wants a non-null pointer for it.
    static const std::uint8_t kNoKey = 0;
    HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), code.data(), &length);
    return code;
}

int nibble(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

}  // namespace

std::string lowercaseHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::string sha256Hex(std::string_view bytes) {
    std::array<std::uint8_t, kDigestBytes> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return lowercaseHex(digest);
}

std::string hmacSha256Hex(std::string_view bytes, std::span<const std::uint8_t> key) {
    return lowercaseHex(hmacSha256(bytes, key));
}

std::optional<std::vector<std::uint8_t>> decodeLowercaseHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const int high = nibble(hex[at]);
        const int low = nibble(hex[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

bool verifyHmacSha256Hex(std::string_view signatureHex, std::string_view bytes, std::span<const std::uint8_t> key) {
    if (signatureHex.size() != kDigestBytes * 2) return false;
    const std::optional<std::vector<std::uint8_t>> given = decodeLowercaseHex(signatureHex);
    if (!given || given->size() != kDigestBytes) return false;
    const std::array<std::uint8_t, kDigestBytes> expected = hmacSha256(bytes, key);
    return CRYPTO_memcmp(given->data(), expected.data(), kDigestBytes) == 0;
}

}  // namespace tolvane::ledger
