/*
 * Turns raw benchmark numbers into the texts, fractions and tints of the benchmark page. The
 * functions keep no state and answer unusable input with a dash, a zero or an empty optional.
 */
#include "app/performance/BenchmarkFigures.h"

#include <algorithm>
#include <cmath>

#include "core/text/DecimalNumber.h"
#include "core/text/FixedNotation.h"

namespace tolvane::app::performance {

namespace {

using text::fixedNotation;

// 2^63: the first double beyond the range of a 64-bit integer.
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<long long> wholePercent(double fraction) {
    const double rounded = std::round(fraction * 100);
    // Converting a double outside the integer's range is undefined, so it is refused first. The
    // upper bound is excluded because 2^63 itself does not fit, while -2^63 does.
    if (!std::isfinite(rounded) || rounded >= kInt64Limit || rounded < -kInt64Limit) return std::nullopt;
    return static_cast<long long>(rounded);
}

}  // namespace

ValueAndUnit formatIntegerScore(std::optional<double> score) {
    if (!score) return {"—", "M ops/s"};
    // 1,234,567 gives "1.23" with "M ops/s", and 45,600 gives "45.6" with "K ops/s".
    if (*score >= 1'000'000) return {fixedNotation(*score / 1'000'000, 2), "M ops/s"};
    if (*score >= 1'000) return {fixedNotation(*score / 1'000, 1), "K ops/s"};
    return {fixedNotation(*score, 0), "ops/s"};
}

Tint psiBand(double psi) {
    if (psi >= 0.7) return Tint::green;
    if (psi >= 0.4) return Tint::blue;
    return Tint::orange;
}

PsiReading psiCardReading(double psi) {
    const double clamped = std::isnan(psi) ? 0.0 : std::clamp(psi, 0.0, 1.0);
    // The percentage always exists for a value within 0 to 1, so the dereference holds. The band
    // uses the unrounded value: 0.696 reads "70%" but is blue.
    return {clamped, text::formatInteger(*wholePercent(clamped)) + "%", psiBand(clamped)};
}

std::string psiHistoryPercent(double psi) {
    const auto percent = wholePercent(psi);
    return percent ? text::formatInteger(*percent) + "%" : "—";
}

std::optional<GpuSpread> gpuSpread(const std::vector<double>& samples) {
    if (samples.empty()) return std::nullopt;
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // Keeps the division below from a zero or negative base; the negated form also turns away a
    // NaN minimum.
    if (!(*low > 0)) return std::nullopt;
    GpuSpread spread;
    spread.minimum = *low;
    spread.maximum = *high;
    spread.spreadPercent = (*high - *low) / *low * 100;
    spread.rangeText = fixedNotation(*low, 0) + "–" + fixedNotation(*high, 0) + " GFLOP/s";
    spread.spreadText = "±" + fixedNotation(spread.spreadPercent, 1) + "% spread";
    spread.tint = spread.spreadPercent <= 15 ? Tint::green : Tint::orange;
    return spread;
}

}  // namespace tolvane::app::performance
