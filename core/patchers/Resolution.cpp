/*
 * Reads a width and height out of free text under one of three rules that differ in what they
 * tolerate. Each reader first unifies the separators its rule accepts, cuts the text at "x", trims
 * the parts and passes them through readDecimal, and positive() then makes the final check.
 * Failure travels as an absent value up to readResolution, and dimensions() is the one place that
 * replaces it with the default size.
 */
#include "core/patchers/Resolution.h"

#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "core/patchers/TextLines.h"

namespace tolvane::patchers {
namespace {

// The two UTF-8 bytes of "×", which is why it is replaced as a string and not as a single char.
constexpr std::string_view kMultiplicationSign = "\xC3\x97";

// An optional "+" or "-" and decimal digits, nothing else; absent when the number does not fit `Integer`.
template <typename Integer>
std::optional<std::int64_t> readDecimal(std::string_view text) {
    // std::from_chars accepts a minus but no plus, so the plus is taken off here. Without the
    // second check "+-5" would then be read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, so "1440p" is no number. As a 32-bit integer
    // "3000000000" is refused too, while the 64-bit readers accept it.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// `from` must not be empty, because a match advances by its length and the loop would not move on.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(from)) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The pieces are views into `text`, so the caller's string must outlive them. "x2560xx1440" gives
// "2560" and "1440".
std::vector<std::string_view> nonEmptyPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('x', start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::optional<PixelSize> positive(std::optional<std::int64_t> width, std::optional<std::int64_t> height) {
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    return PixelSize{*width, *height};
}

std::optional<PixelSize> readLibrary(std::string_view text) {
    const std::string unified = replaceAll(replaceAll(text, kMultiplicationSign, "x"), "X", "x");
    const std::size_t separator = unified.find('x');
    // A second "x" anywhere is refused, so "2560x1440x" fails here although readApplication
    // accepts it.
    if (separator == std::string::npos || unified.find('x', separator + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::string_view view(unified);
    return positive(readDecimal<std::int32_t>(trimmed(view.substr(0, separator), TrimRule::WhiteSpace)),
                    readDecimal<std::int32_t>(trimmed(view.substr(separator + 1), TrimRule::WhiteSpace)));
}

std::optional<PixelSize> readApplication(std::string_view text) {
    const std::string unified = text::asciiLowercased(replaceAll(text, kMultiplicationSign, "x"));
    const auto pieces = nonEmptyPieces(unified);
    // Pieces are counted before trimming, so a piece of one space counts: "2560x x1440" has three
    // and is refused.
    if (pieces.size() != 2) return std::nullopt;
    return positive(readDecimal<std::int64_t>(trimmed(pieces[0], TrimRule::SpacesAndTabs)),
                    readDecimal<std::int64_t>(trimmed(pieces[1], TrimRule::SpacesAndTabs)));
}

std::optional<PixelSize> readClamp(std::string_view text) {
    const std::string lower = text::asciiLowercased(text);
    std::vector<std::int64_t> numbers;
    for (const std::string_view piece : nonEmptyPieces(lower)) {
        // Zero and negative numbers are still collected and count towards the two. "2560x1440xabc"
        // gives 2560 by 1440, but "0x2560x1440" holds three numbers and is refused.
        if (const auto number = readDecimal<std::int64_t>(trimmed(piece, TrimRule::SpacesAndTabs))) {
            numbers.push_back(*number);
        }
    }
    if (numbers.size() != 2) return std::nullopt;
    return positive(numbers[0], numbers[1]);
}

}  // namespace

std::optional<PixelSize> readResolution(std::string_view text, ResolutionRule rule) {
    switch (rule) {
    case ResolutionRule::Library: return readLibrary(text);
    case ResolutionRule::Application: return readApplication(text);
    case ResolutionRule::Clamp: return readClamp(text);
    }
    return std::nullopt;
}

PixelSize dimensions(std::string_view text, ResolutionRule rule) {
    // The default replaces the pair as a whole: "800x0" gives 2560 by 1440, not 800 by 1440.
    return readResolution(text, rule).value_or(kDefaultResolution);
}

}  // namespace tolvane::patchers
