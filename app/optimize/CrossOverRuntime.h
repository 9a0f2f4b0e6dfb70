#pragma once

#include <memory>

#include "app/optimize/OptimizerRuntime.h"

namespace tolvane::app::optimize {

// The optimizer's runtime in the chosen CrossOver bottle: Steam's files there, the catalogue's settings targets,
// the settings writers, the process table, the launch worker and the benchmark.
std::shared_ptr<OptimizerRuntime> crossOverRuntime();

// The settings write as the optimizer makes it in the chosen bottle (used by the runtime and the self-test).
ApplyFacts crossOverApplyFacts();

}  // namespace tolvane::app::optimize
