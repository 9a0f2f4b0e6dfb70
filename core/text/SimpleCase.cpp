/*
 * Lowers letters by arithmetic on ranges of code points, with no locale or ICU data.
 * simpleLowercased decodes a text one character at a time, maps each and encodes it again.
 */
#include "core/text/SimpleCase.h"

#include "core/text/Utf8.h"

namespace tolvane::text {
namespace {

bool between(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }
bool even(char32_t c) { return c % 2 == 0; }

}  // namespace

char32_t simpleLowercase(char32_t c) {
    if (between(c, U'A', U'Z')) return c + 32;
    if (c < 0xC0) return c;
    if (between(c, 0xC0, 0xDE) && c != 0xD7) return c + 32;
    // Must come before the next range, whose rule for even values would give U+0131, the dotless
    // i.
    if (c == 0x130) return U'i';
    if (between(c, 0x100, 0x137) && even(c)) return c + 1;
    // Here the capitals are the odd values: 0x139 becomes 0x13A.
    if (between(c, 0x139, 0x148) && !even(c)) return c + 1;
    if (between(c, 0x14A, 0x177) && even(c)) return c + 1;
    if (c == 0x178) return 0xFF;
    if (between(c, 0x179, 0x17E) && !even(c)) return c + 1;
    if (c == 0x386) return 0x3AC;
    if (between(c, 0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (between(c, 0x38E, 0x38F)) return c + 63;
    // 0x3A2 is an unassigned gap among the Greek capitals.
    if (between(c, 0x391, 0x3AB) && c != 0x3A2) return c + 32;
    if (between(c, 0x400, 0x40F)) return c + 80;
    if (between(c, 0x410, 0x42F)) return c + 32;
    if (between(c, 0x460, 0x481) && even(c)) return c + 1;
    if (between(c, 0x48A, 0x4BF) && even(c)) return c + 1;
    return c;
}

std::string simpleLowercased(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const DecodedChar decoded = decodeUtf8At(text, offset);
        if (decoded.valid) {
            appendUtf8(out, simpleLowercase(decoded.codepoint));
        } else {
            // The length is at least 1 even for invalid bytes, so the loop always moves on.
            out.append(text.substr(offset, decoded.length));
        }
        offset += decoded.length;
    }
    return out;
}

}  // namespace tolvane::text
