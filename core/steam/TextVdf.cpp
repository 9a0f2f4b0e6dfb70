/*
 * Cuts Steam's text key-value files into lines and quoted tokens, and reads decimal numbers
 * strictly. A reader strips the byte order mark, takes trimmed lines from vdfLines, then passes
 * each to quotedTokens or the brace tests. The LineBreaks value picks one convention for both
 * cutting and trimming, so it must stay the same through one reading. readsAsWholeTextVdf is the
 * strict counterpart: where the tokenizer skips what it does not understand, it rejects the whole
 * text. No function here keeps state between calls.
 */
#include "core/steam/TextVdf.h"

#include <charconv>
#include <limits>

#include "core/text/Utf8.h"

namespace tolvane::steam {
namespace {

// A fixed set rather than std::isspace, which depends on the locale and is undefined for negative
// char values such as UTF-8 bytes where char is signed.
bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Unicode space separators beyond ASCII, which the application's readers also trim.
bool isUnicodeSpace(char32_t c) {
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The length of a multi-byte line end at `offset`, or 0.
std::size_t unicodeLineEndLength(std::string_view text, std::size_t offset) {
    const text::DecodedChar decoded = text::decodeUtf8At(text, offset);
    if (!decoded.valid) return 0;
    const char32_t c = decoded.codepoint;
    // These characters take two or three bytes in UTF-8, so the caller must skip the returned
    // length, not a single byte.
    return (c == 0x85 || c == 0x2028 || c == 0x2029) ? decoded.length : 0;
}

// The length of a multi-byte space at `offset` (when trimming Unicode spaces), or 0.
std::size_t unicodeSpaceLength(std::string_view text, std::size_t offset) {
    const text::DecodedChar decoded = text::decodeUtf8At(text, offset);
    return decoded.valid && isUnicodeSpace(decoded.codepoint) ? decoded.length : 0;
}

// The start of the last UTF-8 character that ends at `end`.
std::size_t lastCharStart(std::string_view text, std::size_t end) {
    // Steps back over continuation bytes (10xxxxxx), at most three of them because a UTF-8
    // character has at most four bytes. `end` must be above 0, or the subtraction wraps round.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
    while (text.starts_with(tolvane::text::kUtf8ByteOrderMark))
        text.remove_prefix(tolvane::text::kUtf8ByteOrderMark.size());
    return text;
}

std::string_view trimVdfSpace(std::string_view text, LineBreaks breaks) {
    const bool unicode = breaks == LineBreaks::EveryLineEnd;
    while (!text.empty()) {
        if (isAsciiSpace(text.front())) {
            text.remove_prefix(1);
        } else if (const std::size_t n = unicode ? unicodeSpaceLength(text, 0) : 0; n > 0) {
            text.remove_prefix(n);
        } else {
            break;
        }
    }
    while (!text.empty()) {
        if (isAsciiSpace(text.back())) {
            text.remove_suffix(1);
            continue;
        }
        if (!unicode) break;
        const std::size_t start = lastCharStart(text, text.size());
        // The space must reach exactly to the end of the text. For the bytes E3 80 80 80 the start
        // found is 0, but U+3000 covers only three of the four bytes, so trimming stops.
        if (unicodeSpaceLength(text, start) != text.size() - start) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::vector<std::string_view> vdfLines(std::string_view text, LineBreaks breaks) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    const auto emit = [&](std::size_t end) {
        std::string_view line = text.substr(start, end - start);
        if (breaks == LineBreaks::LineFeed && line.ends_with('\r')) line.remove_suffix(1);
        line = trimVdfSpace(line, breaks);
        if (breaks == LineBreaks::LineFeed || !line.empty()) lines.push_back(line);
    };
    while (i < text.size()) {
        const char c = text[i];
        std::size_t breakLength = 0;
        if (c == '\n') {
            breakLength = 1;
        } else if (breaks == LineBreaks::EveryLineEnd) {
            if (c == '\r') {
                // CRLF is taken as one break of two bytes; as two breaks it would put an empty
                // piece between the lines.
                breakLength = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            } else if (c == '\v' || c == '\f') {
                breakLength = 1;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                breakLength = unicodeLineEndLength(text, i);
            }
        }
        if (breakLength == 0) {
            ++i;
            continue;
        }
        emit(i);
        i += breakLength;
        start = i;
    }
    // Text after the last break is still a line, but a final break adds none: "a\nb" and "a\nb\n"
    // both give two lines.
    if (start < text.size()) emit(text.size());
    return lines;
}

std::vector<std::string> quotedTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (true) {
        // Whatever stands between tokens is skipped unseen, "//" included, so quoted words in a
        // comment are returned as tokens too.
        const std::size_t open = line.find('"', i);
        if (open == std::string_view::npos) break;
        std::string token;
        i = open + 1;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i];
            // The text C:\\Games becomes C:\Games, while \n stays two characters. A backslash that
            // ends the line is an ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                token.push_back(line[i + 1]);
                i += 2;
            } else if (c == '"') {
                ++i;
                closed = true;
                break;
            } else {
                token.push_back(c);
                ++i;
            }
        }
        // Empty tokens are kept, so a key with the value "" still gives two tokens and the value
        // keeps its position.
        tokens.push_back(std::move(token));
        if (!closed) break;
    }
    return tokens;
}

// Exact comparison, so the line must be trimmed first, and a brace that shares its line with a
// token does not count.
bool isOpenBrace(std::string_view trimmedLine) { return trimmedLine == "{"; }
bool isCloseBrace(std::string_view trimmedLine) { return trimmedLine == "}"; }

namespace {

// The number of whole quoted tokens of a trimmed line that holds nothing else (a comment may end it), or absent.
std::optional<int> wholeTokenCount(std::string_view line) {
    int tokens = 0;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        // A blank line or a pure comment gives 0, which differs from the absent result for a line
        // that does not fit.
        if (at == line.size() || line.substr(at).starts_with("//")) return tokens;
        if (line[at] != '"') return std::nullopt;
        for (++at; at < line.size() && line[at] != '"'; ++at) {
            // Skips whatever follows a backslash, so an escaped quote does not close the token.
            if (line[at] == '\\' && at + 1 < line.size()) ++at;
        }
        if (at == line.size()) return std::nullopt;
        ++at;
        ++tokens;
    }
}

}  // namespace

bool readsAsWholeTextVdf(std::string_view text) {
    text = withoutByteOrderMark(text);
    std::size_t lineFeeds = 0;
    std::size_t crlfs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++lineFeeds;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++crlfs;
        } else if ((c >= 0 && c < 0x20 && c != '\t') || c == 0x7F) {
            // A carriage return without its line feed ends here too. UTF-8 bytes from 0x80 up
            // pass: where char is signed they are negative, which the c >= 0 test lets through.
            return false;
        }
    }
    // The line feed of a CRLF pair was counted in both totals, so equal totals mean CRLF
    // throughout. "a\r\nb\n" gives 1 and 2 and fails.
    if (crlfs != 0 && crlfs != lineFeeds) return false;
    int depth = 0;
    for (const std::string_view line : vdfLines(text, LineBreaks::LineFeed)) {
        if (isOpenBrace(line)) {
            ++depth;
        } else if (isCloseBrace(line)) {
            // Tested at every closing brace, because "}" before "{" would still end at depth 0.
            if (--depth < 0) return false;
        } else if (const std::optional<int> tokens = wholeTokenCount(line); !tokens || *tokens > 2) {
            return false;
        }
    }
    return depth == 0;
}

std::optional<std::uint64_t> parseUnsignedDecimal(std::string_view text, std::uint64_t maximum) {
    // std::from_chars accepts no plus sign, so it is removed first; the digit test then refuses a
    // second sign, as in "+-5".
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" fails because reading stops at the x, and a number beyond 64 bits fails through
    // `error` before `maximum` is compared.
    if (error != std::errc() || end != text.data() + text.size() || value > maximum) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseSignedDecimal(std::string_view text) {
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Read the magnitude unsigned so that the most negative value is reachable.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        // 9223372036854775808 does not fit a signed 64-bit value, so this magnitude cannot be cast
        // and negated; its negative is returned as the constant.
        return magnitude == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

}  // namespace tolvane::steam
