#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::text {

// The characters a reader sees in a UTF-8 text (extended grapheme clusters).
std::int64_t userCharacterCount(std::string_view text);

// How long an info point's explanation stays open: the trimmed text's user-perceived characters decide, 10 s
// under 121, 50 s under 321, else 150 s.
int infoPointDismissSeconds(std::string_view text);

}  // namespace tolvane::text
