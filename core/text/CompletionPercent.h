#pragma once

#include <cstdint>
#include <string>

namespace tolvane::text {

// `unlocked` of `total` as a percentage, not rounded; 0 when nothing is tracked.
double completionPercent(std::int64_t unlocked, std::int64_t total);
// The percentage rounded half away from zero.
std::int64_t roundedCompletionPercent(std::int64_t unlocked, std::int64_t total);
// "0%" when nothing is tracked or unlocked, "<1%" below one per cent, else the rounded percentage up to "100%".
std::string formattedCompletionPercent(std::int64_t unlocked, std::int64_t total);

}  // namespace tolvane::text
