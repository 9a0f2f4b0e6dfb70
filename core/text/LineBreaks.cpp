#include "core/text/LineBreaks.h"

namespace tolvane::text {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The offset of the first line break at or after `from`, or kNone. Plain ASCII bytes above carriage return are
// passed over without further tests: they are nearly every byte of a log.
std::size_t nextLineBreak(std::string_view text, std::size_t from) {
    for (std::size_t offset = from; offset < text.size(); ++offset) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte > 0x0D && byte != 0xC2 && byte != 0xE2) continue;
        if (lineBreakLength(text, offset) != 0) return offset;
    }
    return kNone;
}

}  // namespace

std::size_t lineBreakLength(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return 0;
    const auto at = [&](std::size_t index) {
        return index < text.size() ? static_cast<unsigned char>(text[index]) : 0U;
    };
    const unsigned byte = at(offset);
    if (byte == '\r') return at(offset + 1) == '\n' ? 2 : 1;
    if (byte >= 0x0A && byte <= 0x0C) return 1;
    if (byte == 0xC2 && at(offset + 1) == 0x85) return 2;
    if (byte == 0xE2 && at(offset + 1) == 0x80 && (at(offset + 2) == 0xA8 || at(offset + 2) == 0xA9)) return 3;
    return 0;
}

std::string_view afterFirstLineBreak(std::string_view text) {
    const std::size_t found = nextLineBreak(text, 0);
    if (found == kNone) return text;
    return text.substr(found + lineBreakLength(text, found));
}

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = nextLineBreak(text, start);
        const std::size_t end = found == kNone ? text.size() : found;
        if (end > start) lines.push_back(text.substr(start, end - start));
        if (found == kNone) break;
        start = found + lineBreakLength(text, found);
    }
    return lines;
}

}  // namespace tolvane::text
