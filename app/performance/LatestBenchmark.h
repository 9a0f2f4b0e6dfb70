#pragma once

#include <optional>

#include "core/model/BenchmarkReport.h"

namespace tolvane::app {

class Histories;

namespace optimize {
class OptimizerModel;
}

// The benchmark the support actions export: this run's, else the newest archived; none before the first.
std::optional<model::BenchmarkReport> latestBenchmark(const optimize::OptimizerModel& optimizer,
                                                      const Histories& histories);

}  // namespace tolvane::app
