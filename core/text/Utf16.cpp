/*
 * Converts UTF-16 to UTF-8 in one pass, joining a high surrogate with the low one right after it.
 */
#include "core/text/Utf16.h"

#include "core/text/Utf8.h"

namespace tolvane::text {

std::string utf16ToUtf8(std::span<const char16_t> units) {
    std::string out;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
            units[at + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + (char32_t(unit) - 0xD800) * 0x400 + (char32_t(units[at + 1]) - 0xDC00));
            // Skips the low half, which would otherwise come out as U+FFFD.
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace tolvane::text
