/*
 * Decodes, checks, repairs and writes UTF-8. decodeUtf8At is the core: the other readers step
 * through a text by the length it reports, which is at least 1 for valid and invalid input alike,
 * so their loops end.
 */
#include "core/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace tolvane::text {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// `offset` must be less than the size of the text, since the lead byte is read unchecked. On
// failure the length covers only the bytes accepted so far: E2 82 41 gives 2, and decoding resumes
// at the 41, so a broken sequence does not swallow the character after it.
DecodedChar decodeUtf8At(std::string_view text, std::size_t offset) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    const std::size_t available = text.size() - offset;
    const unsigned char lead = at(0);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t needed = 0;
    char32_t value = 0;
    // The accepted range of the second byte narrows for the lead bytes that could otherwise start an overlong
    // form, a surrogate or a value beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 1, false};
    }

    for (std::size_t i = 1; i <= needed; ++i) {
        if (i >= available) return {0, i, false};
        const unsigned char byte = at(i);
        const bool inRange = i == 1 ? (byte >= low && byte <= high) : isContinuation(byte);
        if (!inRange) return {0, i, false};
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, needed + 1, true};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        // Runs of ASCII, the bulk of logs and documents, are checked eight bytes at a time.
        std::uint64_t block = 0;
        if (text.size() - offset >= sizeof block) {
            std::memcpy(&block, text.data() + offset, sizeof block);
            // One test covers the top bit of all eight bytes, whatever the byte order. If any is
            // set, a single character is decoded and the next block is tried from there.
            if ((block & 0x8080808080808080u) == 0) {
                offset += sizeof block;
                continue;
            }
        }
        const DecodedChar decoded = decodeUtf8At(text, offset);
        if (!decoded.valid) return false;
        offset += decoded.length;
    }
    return true;
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const DecodedChar decoded = decodeUtf8At(text, offset);
        if (decoded.valid) {
            out.append(text.substr(offset, decoded.length));
        } else {
            // A sequence cut short becomes one mark, not one per byte.
            appendUtf8(out, kReplacementCharacter);
        }
        offset += decoded.length;
    }
    return out;
}

// The value is not checked here: surrogates must be replaced beforehand, as utf16ToUtf8 does.
void appendUtf8(std::string& out, char32_t codepoint) {
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
}

// An invalid sequence counts as one. The result is a view into the caller's text and does not
// split a valid character.
std::string_view leadingCodePoints(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (std::size_t taken = 0; taken < count && offset < text.size(); ++taken) {
        offset += decodeUtf8At(text, offset).length;
    }
    return text.substr(0, offset);
}

}  // namespace tolvane::text
