/*
 * Cuts printed text into rows of trimmed cells, working on views of the caller's text and copying
 * only finished cells. One splitter serves for both lines and bars; it keeps empty pieces, so
 * tableRows can tell the ends of a line from its cells. Lines and cells go through the same
 * trimming, which decodes whole UTF-8 characters.
 */
#include "app/whisky/WhiskyTable.h"

#include "core/text/Utf8.h"

namespace tolvane::app::whisky {
namespace {

// The tab and the Unicode space separators (general category Zs); line breaks are not among them.
bool isTableSpace(char32_t c) {
    return c == U'\t' || c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trimTableSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const text::DecodedChar decoded = text::decodeUtf8At(text, begin);
        if (!decoded.valid || !isTableSpace(decoded.codepoint)) break;
        begin += decoded.length;
    }
    std::size_t end = text.size();
    // Walk back to the start of the last character: UTF-8 continuation bytes are 10xxxxxx.
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        const text::DecodedChar decoded = text::decodeUtf8At(text, start);
        // A stray continuation byte after a full character leaves the decoded length short of end,
        // so the trimming stops there and keeps the byte.
        if (!decoded.valid || start + decoded.length != end || !isTableSpace(decoded.codepoint)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t bar = text.find(separator); bar != std::string_view::npos; bar = text.find(separator, start)) {
        pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // Text that ends in the separator leaves start at the text's size, where substr gives the
    // empty last piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

std::vector<std::vector<std::string>> tableRows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string_view rawLine : splitKeepingEmpty(text, '\n')) {
        if (rawLine.empty()) continue;
        const std::string_view line = trimTableSpace(rawLine);
        if (!line.starts_with('|') || line.find("---") != std::string_view::npos) continue;
        const std::vector<std::string_view> pieces = splitKeepingEmpty(line, '|');
        // "| a | b |" gives four pieces, "", " a ", " b " and "", and the middle two are the
        // cells. Two pieces mean a single bar, with no cell closed by a second one.
        if (pieces.size() < 3) continue;
        std::vector<std::string> cells;
        for (std::size_t index = 1; index + 1 < pieces.size(); ++index) {
            cells.emplace_back(trimTableSpace(pieces[index]));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace tolvane::app::whisky
