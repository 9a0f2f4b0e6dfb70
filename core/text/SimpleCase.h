#pragma once

#include <string>
#include <string_view>

namespace tolvane::text {

// Lower case through the one-to-one mappings of the Latin (Basic, Latin-1, Extended-A), Greek and Cyrillic
// letters: enough for window titles and program names compared without regard to case. Every other
// character, and every byte that is not valid UTF-8, stays as it is.
char32_t simpleLowercase(char32_t codepoint);
std::string simpleLowercased(std::string_view text);

}  // namespace tolvane::text
