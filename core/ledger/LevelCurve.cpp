/*
 * Converts a point total into a level, the points into it and its width. It estimates the tier in
 * floating point, then corrects the estimate with exact integer arithmetic.
 */
#include "core/ledger/LevelCurve.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tolvane::ledger {
namespace {

// 500·t·(t+1), or absent when it does not fit in 64 bits (beyond any total).
std::optional<std::int64_t> tierStart(std::int64_t tier) {
    std::int64_t product = 0;
    std::int64_t start = 0;
    if (__builtin_mul_overflow(tier, tier + 1, &product) || __builtin_mul_overflow(product, 500, &start)) {
        return std::nullopt;
    }
    return start;
}

}  // namespace

LevelProgress levelAndProgress(std::int64_t totalXP) {
    const std::int64_t total = std::max<std::int64_t>(totalXP, 0);
    // Solves 500·t·(t+1) = total for t. Doubles cannot hold every large total exactly, so the
    // loops below move the tier down or up until it fits.
    auto tier =
        static_cast<std::int64_t>(std::floor((std::sqrt(8.0 * static_cast<double>(total) / 1000.0 + 1.0) - 1.0) / 2.0));
    tier = std::max<std::int64_t>(tier, 0);
    while (tier > 0) {
        const std::optional<std::int64_t> start = tierStart(tier);
        if (start && *start <= total) break;
        --tier;
    }
    while (true) {
        const std::optional<std::int64_t> next = tierStart(tier + 1);
        if (!next || *next > total) break;
        ++tier;
    }
    const std::int64_t start = *tierStart(tier);
    const std::int64_t width = 100 * (tier + 1);
    // A tier spans ten widths. For 1750 points: tier 1 starts at 1000, width 200, step 3, hence
    // level 13 with 150 points into it.
    const std::int64_t step = std::min<std::int64_t>((total - start) / width, 9);
    return {10 * tier + step, total - start - step * width, width};
}

}  // namespace tolvane::ledger
