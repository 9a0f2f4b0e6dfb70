#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/modelbase/Tint.h"

// The figures of the benchmark studio: score texts, the performance index's percentage and band and the GPU passes'
// summary. Numbers use a decimal point whatever the locale.
namespace tolvane::app::performance {

struct ValueAndUnit {
    std::string value;
    std::string unit;

    friend bool operator==(const ValueAndUnit&, const ValueAndUnit&) = default;
};

// The CPU integer card: millions with two decimals from 1,000,000 up, thousands with one decimal from 1,000 up,
// else whole operations; "—" with "M ops/s" without a score.
ValueAndUnit formatIntegerScore(std::optional<double> score);

// The band of a performance index, from its unrounded value: green from 0.7, blue from 0.4, else orange.
Tint psiBand(double psi);

// The index card's reading: the index clamped to 0...1 (below 0 and not-a-number count as 0), its whole percentage
// with halves away from zero, and the band of the clamped value.
struct PsiReading {
    double fraction = 0;
    std::string text;
    Tint tint = Tint::secondary;
};
PsiReading psiCardReading(double psi);

// A history row's percentage: not clamped, so an index above 1 reads above 100%. An index whose percentage is not
// a finite number within 64 bits reads "—".
std::string psiHistoryPercent(double psi);

// The GPU chart's summary of the kept passes, present when there is a pass and the slowest is above 0: the range
// and the spread (max − min) ÷ min × 100, green up to 15 and orange above.
struct GpuSpread {
    double minimum = 0;
    double maximum = 0;
    double spreadPercent = 0;
    std::string rangeText;   // "100–120 GFLOP/s"
    std::string spreadText;  // "±20.0% spread"
    Tint tint = Tint::green;
};
std::optional<GpuSpread> gpuSpread(const std::vector<double>& samples);

}  // namespace tolvane::app::performance
