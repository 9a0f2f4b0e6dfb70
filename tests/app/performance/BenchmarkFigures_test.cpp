/*
 * Pins the text, units and colours that benchmark numbers are turned into, mostly through tables
 * of inputs and expected results. The cases cluster at thresholds, where rounding the text and
 * choosing the colour or unit can disagree, and at input that cannot be shown as a number. The
 * index has two forms with different rules: the card clamps it, the history does not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/performance/BenchmarkFigures.h"
#include "tests/app/performance/NonFiniteFigures.h"

namespace tolvane::app::performance {
namespace {

using tolvane::testing::kInfinity;
using tolvane::testing::kNaN;

TEST(BenchmarkFigures, IntegerScoreScalesToMillionsThousandsOrWholeOperations) {
    struct Case {
        std::optional<double> score;
        ValueAndUnit expected;
    };
    // The unit is chosen before rounding: 999,999 is below a million, so it is divided by 1,000
    // and 999.999 prints as 1000.0 K instead of 1.00 M.
    const std::vector<Case> cases = {
        {std::nullopt, {"—", "M ops/s"}},
        {1'000'000, {"1.00", "M ops/s"}},
        {2'345'678, {"2.35", "M ops/s"}},
        {999'999, {"1000.0", "K ops/s"}},
        {1'000, {"1.0", "K ops/s"}},
        {999, {"999", "ops/s"}},
        {0, {"0", "ops/s"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected.value);
        EXPECT_EQ(formatIntegerScore(row.score), row.expected);
    }
}

TEST(BenchmarkFigures, IndexCardClampsWhileItsBandFollowsTheUnroundedValue) {
    struct Case {
        double psi;
        double fraction;
        const char* text;
        Tint tint;
    };
    // 0.699 and 0.7 both read 70%, but green starts at 0.7, so the first stays blue. Likewise
    // 0.395 reads 40% and is still orange.
    const std::vector<Case> cases = {
        {0.699, 0.699, "70%", Tint::blue}, {0.7, 0.7, "70%", Tint::green},        {1.4, 1.0, "100%", Tint::green},
        {-0.2, 0.0, "0%", Tint::orange},   {0.395, 0.395, "40%", Tint::orange},   {0.005, 0.005, "1%", Tint::orange},
        {kNaN, 0.0, "0%", Tint::orange},   {kInfinity, 1.0, "100%", Tint::green},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.psi);
        const PsiReading reading = psiCardReading(row.psi);
        EXPECT_DOUBLE_EQ(reading.fraction, row.fraction);
        EXPECT_EQ(reading.text, row.text);
        EXPECT_EQ(reading.tint, row.tint);
    }
}

TEST(BenchmarkFigures, HistoryPercentIsNotClampedAndOddValuesShowADash) {
    EXPECT_EQ(psiHistoryPercent(1.4), "140%");
    EXPECT_EQ(psiHistoryPercent(-0.2), "-20%");
    EXPECT_EQ(psiHistoryPercent(0.125), "13%");
    EXPECT_EQ(psiHistoryPercent(kNaN), "—");
    EXPECT_EQ(psiHistoryPercent(kInfinity), "—");
    // This value is finite, but as a percentage it is 1e19, beyond the range of a signed 64-bit
    // integer.
    EXPECT_EQ(psiHistoryPercent(1e17), "—");
    EXPECT_EQ(psiHistoryPercent(-1e17), "—");
    EXPECT_EQ(psiBand(1.4), Tint::green);
    EXPECT_EQ(psiBand(0.4), Tint::blue);
    EXPECT_EQ(psiBand(-0.2), Tint::orange);
}

TEST(BenchmarkFigures, GpuSpreadIsGreenUpToFifteenPercent) {
    struct Case {
        std::vector<double> samples;
        const char* range;
        const char* spread;
        Tint tint;
    };
    // The spread is measured against the slowest pass: (120 - 100) / 100 gives 20%. The second row
    // is unsorted, so the extremes must be searched for, and exactly 15% still counts as green.
    const std::vector<Case> cases = {
        {{100, 110, 120}, "100–120 GFLOP/s", "±20.0% spread", Tint::orange},
        {{115, 100}, "100–115 GFLOP/s", "±15.0% spread", Tint::green},
        {{240}, "240–240 GFLOP/s", "±0.0% spread", Tint::green},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.spread);
        const auto spread = gpuSpread(row.samples);
        ASSERT_TRUE(spread.has_value());
        EXPECT_EQ(spread->rangeText, row.range);
        EXPECT_EQ(spread->spreadText, row.spread);
        EXPECT_EQ(spread->tint, row.tint);
    }
}

TEST(BenchmarkFigures, NoSpreadWithoutPassesOrWithASlowestPassAtZero) {
    // The slowest pass is the divisor, so it has to exist and be above zero.
    EXPECT_FALSE(gpuSpread({}).has_value());
    EXPECT_FALSE(gpuSpread({0, 100}).has_value());
    EXPECT_FALSE(gpuSpread({-5, 100}).has_value());
}

}  // namespace
}  // namespace tolvane::app::performance
