/*
 * Cuts text into editable lines, joins them again and decides which lines are understood. split()
 * records the line ending and the byte-order mark beside the lines, and join() needs both to
 * rebuild the text. readsAsWholeSettings uses that round trip as its first test and then judges
 * each line. Trimming underlies the line tests, so the same TrimRule has to be passed through all
 * of them.
 */
#include "core/patchers/TextLines.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/text/Utf8.h"

namespace tolvane::patchers {
namespace {

bool isSpaceSeparator(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

bool isTrimmable(char32_t c, TrimRule rule) {
    // Tabs and space separators go under both rules. The line-break characters below go only under
    // WhiteSpace, so a carriage return survives SpacesAndTabs.
    if (c == '\t' || isSpaceSeparator(c)) return true;
    if (rule == TrimRule::SpacesAndTabs) return false;
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string_view trimmed(std::string_view text, TrimRule rule) {
    // Starting with begin at the end and end at 0 makes a text of nothing but trimmable characters
    // come out empty.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const text::DecodedChar decoded = text::decodeUtf8At(text, offset);
        // Invalid bytes count as content, so damage is kept and not trimmed away. In " a b " the
        // kept characters lie at offsets 1 and 3, giving begin 1, end 4 and "a b".
        if (!decoded.valid || !isTrimmable(decoded.codepoint, rule)) {
            begin = std::min(begin, offset);
            end = offset + decoded.length;
        }
        offset += decoded.length;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

bool isBlank(std::string_view line, TrimRule rule) { return trimmed(line, rule).empty(); }

bool isBracketedLine(std::string_view line, TrimRule rule) {
    const std::string_view text = trimmed(line, rule);
    return text.starts_with('[') && text.ends_with(']');
}

std::string decimalText(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

EditableLines EditableLines::split(std::string_view text, BomRule rule) {
    EditableLines result;
    result.crlf = text.find("\r\n") != std::string_view::npos;
    while (text.starts_with(tolvane::text::kUtf8ByteOrderMark)) {
        result.byteOrderMark = true;
        text.remove_prefix(tolvane::text::kUtf8ByteOrderMark.size());
        if (rule == BomRule::FirstMarkOnly) break;
    }
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            result.lines.push_back(std::move(current));
            current.clear();
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        } else {
            current.push_back(text[i]);
        }
    }
    // Runs even when nothing follows the last line feed: "a\n" gives "a" and an empty line, which
    // lets join() restore the final break. An empty text still has one line.
    result.lines.push_back(std::move(current));
    return result;
}

std::string EditableLines::join() const {
    std::string text;
    if (byteOrderMark) text += tolvane::text::kUtf8ByteOrderMark;
    const std::string_view ending = crlf ? "\r\n" : "\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += ending;
        text += lines[i];
    }
    return text;
}

namespace {

bool readsAsSettingsLine(std::string_view line, TrimRule trim) {
    // Bytes above 0x7F belong to UTF-8 characters and pass, also where char is signed and they are
    // negative. A lone carriage return is refused here.
    if (std::any_of(line.begin(), line.end(), [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7F; }))
        return false;
    const std::string_view text = trimmed(line, trim);
    if (text.empty() || text.starts_with(';') || text.starts_with('#') || isBracketedLine(text, trim)) return true;
    const std::size_t equals = text.find('=');
    // "key=" passes because a value may be empty, while "=value" has no key and is refused.
    return equals != std::string_view::npos && !trimmed(text.substr(0, equals), trim).empty();
}

}  // namespace

bool readsAsWholeSettings(std::string_view text, BomRule bom, TrimRule trim) {
    const EditableLines file = EditableLines::split(text, bom);
    // Mixed endings fail here: "a=1\r\nb=2\n" would come back with "\r\n" in both places. Two
    // leading marks fail under EveryLeadingMark, as just one is written back.
    if (file.join() != text) return false;
    return std::all_of(file.lines.begin(), file.lines.end(),
                       [trim](const std::string& line) { return readsAsSettingsLine(line, trim); });
}

}  // namespace tolvane::patchers
