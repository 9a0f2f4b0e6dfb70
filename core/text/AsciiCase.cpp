/*
 * Folds and compares text a byte at a time with asciiLower and asciiUpper, so a folded text keeps
 * its length. The prefix test cuts the text and leaves the comparison to equalsIgnoringAsciiCase.
 */
#include "core/text/AsciiCase.h"

#include <algorithm>
#include <array>

namespace tolvane::text {

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiLower);
    return out;
}

std::string asciiUppercased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiUpper);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads b as far as a reaches.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    // An empty prefix matches every text.
    return text.size() >= prefix.size() && equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool isOneOfIgnoringAsciiCase(std::string_view text, std::span<const std::string_view> lowerCaseSet) {
    const auto holds = [&](std::string_view lowered) {
        return std::find(lowerCaseSet.begin(), lowerCaseSet.end(), lowered) != lowerCaseSet.end();
    };
    // Names and extensions fit on the stack; a longer text is folded on the heap.
    constexpr std::size_t kFoldedOnStack = 32;
    if (text.size() > kFoldedOnStack) return holds(asciiLowercased(text));
    std::array<char, kFoldedOnStack> folded{};
    std::transform(text.begin(), text.end(), folded.begin(), asciiLower);
    // The view ends at text.size(): the zeros filling the rest of the array would keep ".exe" from
    // equalling a four-character entry.
    return holds(std::string_view(folded.data(), text.size()));
}

}  // namespace tolvane::text
