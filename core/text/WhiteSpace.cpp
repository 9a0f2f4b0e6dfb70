/*
 * Classifies white space by code point and uses that to trim and split UTF-8 text. Trimming walks
 * forward from the start by decoding, then backward from the end by trying the possible character
 * lengths. Splitting decodes once from front to back. Broken sequences count as ordinary text in
 * both.
 */
#include "core/text/WhiteSpace.h"

#include "core/text/Utf8.h"

namespace tolvane::text {
namespace {

bool isAsciiWhiteSpace(unsigned char byte) { return byte == ' ' || (byte >= 0x09 && byte <= 0x0D); }

// Length in bytes of the white-space character ending right before `end`, or 0 when there is none. Every
// white-space character is at most three bytes long in UTF-8.
std::size_t whiteSpaceLengthBefore(std::string_view text, std::size_t end) {
    const auto last = static_cast<unsigned char>(text[end - 1]);
    if (last < 0x80) return isAsciiWhiteSpace(last) ? 1 : 0;
    // Tries the shorter length first and accepts a decoding that ends exactly at `end`. For U+3000
    // (E3 80 80), length 2 starts on a continuation byte and is invalid, then length 3 fits. A
    // four-byte character fits neither length and yields 0.
    for (std::size_t length = 2; length <= 3 && length <= end; ++length) {
        const DecodedChar decoded = decodeUtf8At(text, end - length);
        if (decoded.valid && decoded.length == length) return isUnicodeWhiteSpace(decoded.codepoint) ? length : 0;
    }
    return 0;
}

}  // namespace

bool isUnicodeWhiteSpace(char32_t c) {
    if (c < 0x80) return isAsciiWhiteSpace(static_cast<unsigned char>(c));
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trimUnicodeWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto byte = static_cast<unsigned char>(text[begin]);
        if (byte < 0x80) {
            if (!isAsciiWhiteSpace(byte)) break;
            ++begin;
            continue;
        }
        const DecodedChar decoded = decodeUtf8At(text, begin);
        if (!decoded.valid || !isUnicodeWhiteSpace(decoded.codepoint)) break;
        begin += decoded.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Cutting the text at `begin` keeps the backward look out of the part already trimmed;
        // `end > begin` guarantees the last byte it reads exists.
        const std::size_t length = whiteSpaceLengthBefore(text.substr(begin), end - begin);
        if (length == 0) break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> splitAtUnicodeWhiteSpace(std::string_view text) {
    std::vector<std::string> pieces;
    std::string current;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const DecodedChar decoded = decodeUtf8At(text, offset);
        if (decoded.valid && isUnicodeWhiteSpace(decoded.codepoint)) {
            if (!current.empty()) pieces.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next
            // piece.
            current.clear();
        } else {
            current.append(text.substr(offset, decoded.length));
        }
        offset += decoded.length;
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return pieces;
}

}  // namespace tolvane::text
