#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::text {

// Characters with the Unicode White_Space property (line breaks included).
bool isUnicodeWhiteSpace(char32_t codepoint);

// `text` without Unicode white space at either end. Bytes that are not valid UTF-8 are never trimmed.
std::string_view trimUnicodeWhiteSpace(std::string_view text);

// The pieces between runs of Unicode white space, empty pieces dropped. There is no quoting: a quoted text
// holding a blank becomes two pieces.
std::vector<std::string> splitAtUnicodeWhiteSpace(std::string_view text);

}  // namespace tolvane::text
