/*
 * Times repeated runs of a workload and condenses their rates into one figure.
 */
#include "core/benchmark/RateMeasurement.h"

#include <algorithm>
#include <numeric>

namespace tolvane::benchmark {

// The floor also keeps a zero or negative time difference out of the division.
double rateOf(double amount, double seconds) { return amount / std::max(seconds, kShortestRunSeconds); }

double trimmedMean(std::vector<double> rates) {
    if (rates.empty()) return 0;
    std::sort(rates.begin(), rates.end());
    auto first = rates.begin();
    auto last = rates.end();
    // Rates 1, 2, 3 and 10 lose 1 and 10 and average 2.5; two rates both stay.
    if (rates.size() > 2) {
        ++first;
        --last;
    }
    return std::accumulate(first, last, 0.0) / static_cast<double>(last - first);
}

double measureRate(std::int64_t iterations, const std::function<double()>& monotonicSeconds,
                   const std::function<double()>& work) {
    work();
    std::vector<double> rates;
    // A negative count would turn into a huge size here; it ends in no timed runs and a rate of 0.
    rates.reserve(static_cast<std::size_t>(std::max<std::int64_t>(iterations, 0)));
    for (std::int64_t i = 0; i < iterations; ++i) {
        const double start = monotonicSeconds();
        const double amount = work();
        rates.push_back(rateOf(amount, monotonicSeconds() - start));
    }
    return trimmedMean(std::move(rates));
}

}  // namespace tolvane::benchmark
