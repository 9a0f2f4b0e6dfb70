#pragma once

#include <string>
#include <string_view>

namespace tolvane::text {

// The canonical composed form (NFC) of a UTF-8 text: two spellings of the same characters ("é" as one code
// point, or "e" and a combining accent) become the same bytes, so comparing the results compares what the
// user reads. Invalid UTF-8 is repaired first (U+FFFD).
std::string canonicallyComposed(std::string_view text);

// Whether two texts are the same characters under canonical equivalence.
bool canonicallyEqual(std::string_view a, std::string_view b);

// The text in lower case by the full Unicode rules of no particular language ("É" -> "é", "Σ" -> "σ");
// code points without a lower case stay as they are (no normalisation).
std::string unicodeLowercased(std::string_view text);

}  // namespace tolvane::text
