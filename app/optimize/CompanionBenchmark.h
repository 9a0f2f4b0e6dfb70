#pragma once

#include <functional>

#include "app/optimize/OptimizerRuntime.h"
#include "core/json/JsonValue.h"
#include "core/model/BenchmarkReport.h"

namespace tolvane::app::optimize {

// A companion device's benchmark, safe on any thread: refused (an "error" member) while a game of the bottle runs;
// otherwise measures, keeps the derived profile as the last one, hands the report to `record` and answers the
// figures and the profile.
json::JsonValue companionBenchmark(OptimizerRuntime& runtime,
                                   const std::function<void(model::BenchmarkReport)>& record);

}  // namespace tolvane::app::optimize
