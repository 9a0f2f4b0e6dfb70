#pragma once

#include <limits>

namespace tolvane::testing {

// The figures a broken reading gives, which every figure's text must show as missing rather than as a number.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace tolvane::testing
