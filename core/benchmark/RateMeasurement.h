#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tolvane::benchmark {

// A run shorter than a microsecond is rated as if it took exactly one.
inline constexpr double kShortestRunSeconds = 0.000001;

double rateOf(double amount, double seconds);

// The mean of the rates without the fastest and the slowest once there are more than two; of all of them
// otherwise. 0 for no rates.
double trimmedMean(std::vector<double> rates);

// Runs `work` once untimed, then `iterations` times timed with `monotonicSeconds`, and returns the trimmed mean
// of the rates. `work` performs one run and returns its amount of work.
double measureRate(std::int64_t iterations, const std::function<double()>& monotonicSeconds,
                   const std::function<double()>& work);

}  // namespace tolvane::benchmark
