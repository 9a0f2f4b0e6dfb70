/*
 * Wraps OpenSSL's SHA-256 and HMAC-SHA256 and converts between bytes and lower-case hexadecimal.
 * The two classes each own one OpenSSL context, while the free functions build such an object for
 * a single text and throw it away. A failing OpenSSL call surfaces as std::bad_alloc through
 * require, so a digest that is returned is complete. Malformed hexadecimal is an ordinary negative
 * answer, not an exception.
 */
#include "core/ledger/LedgerDigest.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <new>

namespace tolvane::ledger {
namespace {

// The algorithms are looked up once: a lookup per call takes the provider store's lock every time.
const EVP_MD* sha256Algorithm() {
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm;
}

EVP_MAC* hmacAlgorithm() {
    // A static local is initialised once even when several threads arrive together; the algorithm
    // is then shared for the life of the process and not freed.
    static EVP_MAC* const algorithm = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    return algorithm;
}

void require(bool done) {
    if (!done) throw std::bad_alloc();
}

int nibble(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    // Upper-case digits land here too, which keeps one single spelling for each digest.
    return -1;
}

// Decodes hexadecimal digit pairs into exactly `bytes.size()` bytes; false for any other text.
bool decodeLowercaseHexInto(std::string_view hex, std::span<std::uint8_t> bytes) {
    // This check keeps the index 2 * at + 1 inside the text. When a later digit is bad, the bytes
    // before it have already been written, so callers must drop the buffer on false.
    if (hex.size() != bytes.size() * 2) return false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const int high = nibble(hex[2 * at]);
        const int low = nibble(hex[2 * at + 1]);
        if (high < 0 || low < 0) return false;
        // "a7" gives 10 << 4 | 7, which is 167.
        bytes[at] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

}  // namespace

struct Sha256::State {
    // Owned by the state, so the context is also freed when the constructor throws after creating
    // it.
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    require(state_->context != nullptr && sha256Algorithm() != nullptr &&
            EVP_DigestInit_ex(state_->context, sha256Algorithm(), nullptr) == 1);
}

// Defined here because State is incomplete in the header, and unique_ptr needs the full type to
// delete it.
Sha256::~Sha256() = default;

void Sha256::add(std::string_view bytes) {
    require(EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) == 1);
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    // Finalising ends the context's use: neither add nor finish may follow.
    require(EVP_DigestFinal_ex(state_->context, digest.data(), &length) == 1 && length == kSha256Bytes);
    return digest;
}

struct HmacSha256::State {
    EVP_MAC_CTX* context = nullptr;
    ~State() { EVP_MAC_CTX_free(context); }
};

HmacSha256::HmacSha256(std::span<const std::uint8_t> key) : state_(std::make_unique<State>()) {
    require(hmacAlgorithm() != nullptr);
    state_->context = EVP_MAC_CTX_new(hmacAlgorithm());
    // A writable array because OpenSSL's parameter takes a non-const pointer; the length 0 makes
    // it measure the text itself. The array has to outlive the init call below.
    char digestName[] = "SHA256";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                                     OSSL_PARAM_construct_end()};
    // An empty key is a key of no bytes; a null pointer would mean "the key set before".
    static const std::uint8_t kNoKey = 0;
    require(state_->context != nullptr &&
            EVP_MAC_init(state_->context, key.empty() ? &kNoKey : key.data(), key.size(), parameters) == 1);
}

HmacSha256::~HmacSha256() = default;

// Restarts the shared context for each text, so calls do not affect one another's result, but one
// object must not be used by two threads at once.
Sha256Digest HmacSha256::of(std::string_view bytes) {
    Sha256Digest code{};
    std::size_t length = 0;
    // A null key starts the next code under the key given at construction.
    require(EVP_MAC_init(state_->context, nullptr, 0, nullptr) == 1 &&
            EVP_MAC_update(state_->context, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1 &&
            EVP_MAC_final(state_->context, code.data(), &length, code.size()) == 1 && length == kSha256Bytes);
    return code;
}

bool HmacSha256::verifiesHex(std::string_view signatureHex, std::string_view bytes) {
    Sha256Digest given{};
    // Malformed text is turned away before any code is computed.
    if (!decodeLowercaseHexInto(signatureHex, given)) return false;
    const Sha256Digest expected = of(bytes);
    return CRYPTO_memcmp(given.data(), expected.data(), kSha256Bytes) == 0;
}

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
    Sha256 hash;
    hash.add(bytes);
    return lowercaseHex(hash.finish());
}

std::string hmacSha256Hex(std::string_view bytes, std::span<const std::uint8_t> key) {
    // Sets up the key anew on each call; for many texts under one key, keep one HmacSha256
    // instead.
    return lowercaseHex(HmacSha256(key).of(bytes));
}

bool verifyHmacSha256Hex(std::string_view signatureHex, std::string_view bytes, std::span<const std::uint8_t> key) {
    return HmacSha256(key).verifiesHex(signatureHex, bytes);
}

std::optional<std::vector<std::uint8_t>> decodeLowercaseHex(std::string_view hex) {
    // Needed before halving: three digits would otherwise round down to one byte.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    if (!decodeLowercaseHexInto(hex, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace tolvane::ledger
