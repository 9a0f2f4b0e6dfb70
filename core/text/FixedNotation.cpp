/*
 * Writes a double in fixed notation through std::to_chars, after singling out the capitalised NaN.
 */
#include "core/text/FixedNotation.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tolvane::text {

std::string fixedNotation(double value, int decimals, NotANumberSpelling spelling) {
    if (std::isnan(value) && spelling == NotANumberSpelling::capitalised) return "NaN";
    // The largest double has 309 digits before the point; with sign and point, 89 characters
    // remain for decimals.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace tolvane::text
