#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::text {

// One step of a strict UTF-8 decoder. Overlong forms, surrogates (U+D800..U+DFFF) and values above U+10FFFF
// are invalid. For an invalid sequence, `length` is the length of its maximal subpart (at least 1), so that a
// lossy reader replaces each broken piece with exactly one U+FFFD and resynchronises on the next lead byte.
struct DecodedChar {
    char32_t codepoint = 0;
    std::size_t length = 1;
    bool valid = false;
};

DecodedChar decodeUtf8At(std::string_view text, std::size_t offset);

bool isValidUtf8(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codepoint);

// The text's first `count` code points, never a sequence split (a broken piece counts as one); the whole text
// when it has no more.
std::string_view leadingCodePoints(std::string_view text, std::size_t count);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The byte order mark some Windows programs write at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace tolvane::text
