/*
 * Maps the variant's active index to a fixed word, so the cases follow the alternatives'
 * declaration order.
 */
#include "app/optimize/OptimizerState.h"

namespace tolvane::app::optimize {

const char* OptimizerState::name() const {
    switch (value.index()) {
    case 0: return "idle";
    case 1: return "measuring";
    case 2: return "ready";
    default: return "failed";
    }
}

}  // namespace tolvane::app::optimize
