#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tolvane::text {

// Case folding of A-Z only: every other byte, UTF-8 sequences included, stays as it is.
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiLowercased(std::string_view text);
std::string asciiUppercased(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
// Whether `text` equals one of `lowerCaseSet` ignoring ASCII case; the set's entries are lower case already, so
// the text is folded once rather than once for every entry it is compared with.
bool isOneOfIgnoringAsciiCase(std::string_view text, std::span<const std::string_view> lowerCaseSet);

}  // namespace tolvane::text
