/*
 * Holds the process-wide launch counter, created on the first call, thread-safely.
 */
#include "app/crossover/LaunchGeneration.h"

namespace tolvane::app::CrossOverEngine {

LaunchGeneration& launchGeneration() {
    static LaunchGeneration counter;
    return counter;
}

}  // namespace tolvane::app::CrossOverEngine
