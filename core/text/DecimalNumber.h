#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::text {

// Whole-text decimal readers for numbers that arrive in protocols and files: digits only, with one optional
// leading "+" (and "-" for signed types); no white space, no other characters, no overflow.
template <std::integral Integer>
std::optional<Integer> parseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A decimal floating-point number over the whole text: optional sign, digits with an optional point, optional
// exponent, or the words for infinity and not-a-number. Independent of the C locale. A value beyond the range of
// a double does not read.
std::optional<double> parseDecimalDouble(std::string_view text);

// Decimal digits without grouping, whatever the locale.
template <std::integral Integer>
std::string formatInteger(Integer value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace tolvane::text
