#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The line breaks of logs and other free text: line feed, vertical tab, form feed, carriage return, a carriage
// return followed by a line feed (one break), and U+0085, U+2028 and U+2029 written in UTF-8.
namespace tolvane::text {

// The length in bytes of the line break that starts at `offset`, or 0 when none starts there.
std::size_t lineBreakLength(std::string_view text, std::size_t offset);

// The text after its first line break, or the whole text when it has none.
std::string_view afterFirstLineBreak(std::string_view text);

// The pieces between the line breaks, in order, empty ones left out.
std::vector<std::string_view> nonEmptyLines(std::string_view text);

}  // namespace tolvane::text
