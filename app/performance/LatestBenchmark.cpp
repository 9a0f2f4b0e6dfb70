/*
 * Picks the optimizer's own report first and falls back to the front of the stored history, which
 * is where recordBenchmark inserts.
 */
#include "app/performance/LatestBenchmark.h"

#include "app/optimize/OptimizerModel.h"
#include "app/performance/Histories.h"

namespace tolvane::app {

std::optional<model::BenchmarkReport> latestBenchmark(const optimize::OptimizerModel& optimizer,
                                                      const Histories& histories) {
    if (optimizer.report()) return optimizer.report();
    const std::vector<model::BenchmarkReport>& history = histories.benchmarkHistory();
    // This must precede front(), which is undefined on an empty vector.
    if (history.empty()) return std::nullopt;
    return history.front();
}

}  // namespace tolvane::app
