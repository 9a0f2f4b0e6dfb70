/*
 * Turns accent colour text into an opaque colour by narrowing it to its digits, folding these into
 * one number and cutting red, green and blue from the low 24 bits.
 */
#include "app/webgames/AccentColour.h"

#include <cstdint>
#include <limits>

namespace tolvane::app::webgames {

namespace {

int hexDigitValue(QChar c) {
    const char16_t unit = c.unicode();
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

}  // namespace

QColor accentColour(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && !text.at(first).isLetterOrNumber()) ++first;
    while (last > first && !text.at(last - 1).isLetterOrNumber()) --last;
    qsizetype at = first;
    if (last - at >= 2 && text.at(at) == u'0' && (text.at(at + 1) == u'x' || text.at(at + 1) == u'X')) at += 2;

    std::uint64_t value = 0;
    for (; at < last; ++at) {
        const int digit = hexDigitValue(text.at(at));
        // Keeps what was read before the first other character: "12G4" gives 0x12, a blue of 18.
        if (digit < 0) break;
        // Above this limit the shift would lose the top bits. Once at the maximum, the value stays
        // there, so the colour comes out white.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            value = std::numeric_limits<std::uint64_t>::max();
        } else {
            value = (value << 4) | static_cast<std::uint64_t>(digit);
        }
    }
    return QColor::fromRgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                           static_cast<int>(value & 0xFF));
}

}  // namespace tolvane::app::webgames
