#include "core/telemetry/RepeatedAddition.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace tolvane::telemetry {

// Between two powers of two every double is a multiple of the same unit u, so adding `value` to such a sum lands on
// the sum plus a whole number of units, rounded to the nearest: the same number every time, except that a value
// lying exactly halfway rounds to the even neighbour, which depends on the sum. Once one addition has landed inside
// the sum's own binade the sum is even wherever that tie arises, and stays so; from then on, until the sum reaches the
// next power of two, each addition adds exactly what the last one added, so that many additions are one
// multiplication, exact since its result is a multiple of u below the power of two.
namespace {

constexpr int kMantissaBits = DBL_MANT_DIG - 1;
constexpr int kLargestExponentField = 2046;  // of finite doubles

// The biased exponent field of a double of sign 0: 0 for 0 and the subnormals.
int exponentField(double x) { return static_cast<int>(std::bit_cast<std::uint64_t>(x) >> kMantissaBits); }

double powerOfTwo(int exponentField) { return std::bit_cast<double>(std::uint64_t(exponentField) << kMantissaBits); }

}  // namespace

double addRepeatedly(double sum, double value, std::size_t times) {
    // The reasoning holds for a growing sum of normal numbers; anything else is added one value at a time.
    const bool growing = sum >= 0 && value > 0 && std::isfinite(sum) && std::isfinite(value);
    bool settled = false;  // `sum` came from an addition that stayed within its binade
    while (times > 0) {
        const double next = sum + value;
        --times;
        const int exponent = exponentField(next);
        const bool sameBinade = growing && exponent == exponentField(sum);
        // The unit and the binade's end are doubles themselves: the unit a normal one, the end a finite one.
        if (settled && sameBinade && times > 0 && exponent > kMantissaBits && exponent < kLargestExponentField) {
            // Exact, as the difference of two doubles within a factor of two of each other.
            const double step = next - sum;
            if (step == 0) return next;  // the value is too small to move the sum, now or ever
            const double unit = powerOfTwo(exponent - kMantissaBits);
            const double binadeEnd = powerOfTwo(exponent + 1);
            const auto unitsLeft = static_cast<std::uint64_t>((binadeEnd - next) / unit);
            const auto unitsAStep = static_cast<std::uint64_t>(step / unit);
            const std::uint64_t steps = std::min<std::uint64_t>(times, (unitsLeft - 1) / unitsAStep);
            sum = next + static_cast<double>(steps) * step;
            times -= static_cast<std::size_t>(steps);
            continue;
        }
        settled = sameBinade;
        sum = next;
    }
    return sum;
}

}  // namespace tolvane::telemetry
