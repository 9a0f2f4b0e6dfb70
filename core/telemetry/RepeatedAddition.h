#pragma once

#include <cstddef>

namespace tolvane::telemetry {

// `sum` with `value` added to it `times` times, one addition at a time, each rounded as the processor rounds it:
// the very bits of the loop, in a few steps for each power of two the sum passes rather than one step an addition.
double addRepeatedly(double sum, double value, std::size_t times);

}  // namespace tolvane::telemetry
