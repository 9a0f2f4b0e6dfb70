/*
 * Computes a share in per cent, rounds it and formats it, with the later steps built on the
 * earlier ones.
 */
#include "core/text/CompletionPercent.h"

#include <algorithm>
#include <cmath>

#include "core/text/DecimalNumber.h"

namespace tolvane::text {

double completionPercent(std::int64_t unlocked, std::int64_t total) {
    if (total <= 0) return 0;
    return static_cast<double>(unlocked) / static_cast<double>(total) * 100.0;
}

std::int64_t roundedCompletionPercent(std::int64_t unlocked, std::int64_t total) {
    return std::llround(completionPercent(unlocked, total));
}

std::string formattedCompletionPercent(std::int64_t unlocked, std::int64_t total) {
    if (total <= 0 || unlocked <= 0) return "0%";
    // Tested before rounding, which would turn 1 of 150 (0.67) into "1%".
    if (completionPercent(unlocked, total) < 1.0) return "<1%";
    // The cap holds 12 of 10, 120 per cent, at "100%".
    return formatInteger(std::min<std::int64_t>(roundedCompletionPercent(unlocked, total), 100)) + "%";
}

}  // namespace tolvane::text
