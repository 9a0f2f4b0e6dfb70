/*
 * Compares addRepeatedly with a plain loop that adds the same value the same number of times, and
 * requires identical bits. The table picks sums and values where rounding behaves differently from
 * one addition to the next.
 */
#include "core/telemetry/RepeatedAddition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace tolvane::telemetry {
namespace {

struct AdditionCase {
    const char* name;
    double sum;
    double value;
    std::size_t times;

    // GoogleTest finds this overload when it prints a parameter; without it the struct would be
    // shown as raw bytes.
    friend void PrintTo(const AdditionCase& c, std::ostream* out) { *out << c.name; }
};

// The reference has to round after every addition. Computing sum + value * times would round
// differently and give other bits.
double oneAtATime(double sum, double value, std::size_t times) {
    for (std::size_t i = 0; i < times; ++i) sum += value;
    return sum;
}

class RepeatedAdditionTest : public ::testing::TestWithParam<AdditionCase> {};

// Every bit of the sum is the loop's, whether an addition rounds up, down or lands halfway between two doubles.
TEST_P(RepeatedAdditionTest, GivesTheBitsOfAdditionsOneAtATime) {
    const AdditionCase& c = GetParam();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(addRepeatedly(c.sum, c.value, c.times)),
              std::bit_cast<std::uint64_t>(oneAtATime(c.sum, c.value, c.times)));
}

// Near 1e17 doubles are 16 apart, so adding 3 leaves the sum unchanged, while 8.000000001 is just
// over half a step and moves it by 16 each time. In OneAndAHalfLastPlaces the spacing is 2 and
// ties go to even: the first addition of 3 moves the sum by 2, the following ones by 4, so the
// first step cannot stand for the rest.
INSTANTIATE_TEST_SUITE_P(
    Sums, RepeatedAdditionTest,
    ::testing::Values(AdditionCase{"NoAddition", 3.5, 16.7, 0}, AdditionCase{"OneAddition", 0, 16.7, 1},
                      AdditionCase{"FrameTimesOfALongRun", 0, 16.666, 3'000'000},
                      AdditionCase{"ThreeDecimalsOntoALargeSum", 123456789.125, 0.001, 2'000'000},
                      // A value of whole, half and quarter units of the sum's last place: every addition a tie.
                      AdditionCase{"HalfALastPlaceFromAnOddSum", 9007199254740993.0, 1.0, 1000},
                      AdditionCase{"HalfALastPlaceFromAnEvenSum", 9007199254740992.0, 1.0, 1000},
                      AdditionCase{"OneAndAHalfLastPlaces", 4503599627370497.0 * 2, 3.0, 5000},
                      AdditionCase{"BinaryFractionsAcrossManyBinades", 0.5, 0.125, 4'000'000},
                      AdditionCase{"BelowHalfALastPlace", 1e17, 3.0, 1000},
                      AdditionCase{"JustAboveHalfALastPlace", 1e17, 8.000000001, 100'000},
                      AdditionCase{"SmallestNormals", std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min() * 3, 100'000},
                      AdditionCase{"TowardsTheLargestDouble", 1.7e308, 1e292, 100'000},
                      AdditionCase{"ANegativeValue", 100.0, -0.3, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane::telemetry
