/*
 * Writes a byte count with the smallest unit whose rounded value stays below 1000, then drops the
 * zeros the fixed notation leaves at the end.
 */
#include "app/text/ByteCountText.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/text/FixedNotation.h"

namespace tolvane::app {

namespace {

struct Unit {
    std::string_view name;
    double size;
    int decimals;
};

constexpr std::array<Unit, 6> kUnits = {
    {{"KB", 1e3, 0}, {"MB", 1e6, 1}, {"GB", 1e9, 2}, {"TB", 1e12, 2}, {"PB", 1e15, 2}, {"EB", 1e18, 2}}};

QString decimalText(double value, int decimals) {
    // Must outlive the view below, which points into it.
    const std::string fixed = text::fixedNotation(value, decimals);
    std::string_view text(fixed);
    // Zeros go only after a decimal point: "1.50" becomes "1.5" and "2.00" becomes "2", but "100"
    // stays.
    if (text.find('.') != std::string_view::npos) {
        while (text.ends_with('0')) text.remove_suffix(1);
        if (text.ends_with('.')) text.remove_suffix(1);
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString fileByteCountText(std::uint64_t bytes) {
    if (bytes == 0) return QStringLiteral("Zero KB");
    if (bytes == 1) return QStringLiteral("1 byte");
    if (bytes < 1000) return decimalText(static_cast<double>(bytes), 0) + QStringLiteral(" bytes");
    const double count = static_cast<double>(bytes);
    for (std::size_t at = 0; at < kUnits.size(); ++at) {
        const Unit& unit = kUnits[at];
        const double scale = std::pow(10.0, unit.decimals);
        // 999,999 bytes round to 1000 in KB and move on to MB, where 9.99999 rounds to 10 tenths,
        // giving "1 MB".
        const double shown = std::round(count / unit.size * scale) / scale;
        // A value that rounds up to a thousand is shown in the next unit ("1 MB", not "1000 KB").
        if (shown < 1000.0 || at + 1 == kUnits.size()) {
            return decimalText(shown, unit.decimals) + QLatin1Char(' ') +
                   QString::fromLatin1(unit.name.data(), static_cast<qsizetype>(unit.name.size()));
        }
    }
    return {};
}

}  // namespace tolvane::app
