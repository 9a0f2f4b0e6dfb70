#include "core/text/DecimalNumber.h"

#include <array>
#include <cstdint>

namespace tolvane::text {
namespace {

constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Plain decimals of at most 15 digits ("16.7", "-3", "250.125"): both the digits as a whole number and the power
// of ten are exact doubles, so one correctly rounded division gives the correctly rounded value. Anything else
// (exponents, words, more digits) is left to the general reader.
std::optional<double> parseShortDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) ++i;
    std::uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (++digitCount > 15) return std::nullopt;
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0) return std::nullopt;
    const double value = static_cast<double>(digits) / kPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    return negative ? -value : value;
}

}  // namespace

std::optional<double> parseDecimalDouble(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    if (const auto value = parseShortDecimal(text)) return value;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace tolvane::text
