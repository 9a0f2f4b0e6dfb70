/*
 * Reads short literal logs with the frame-time reader under the run measurement's rules and the
 * telemetry summary's rules. Each table row holds one log and the samples expected from either
 * reading, and one parameterised test compares both lists.
 */
#include "core/telemetry/HudLogReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::telemetry {
namespace {

struct ReaderCase {
    const char* name;
    std::string log;
    std::vector<double> firstMarkerSamples;  // the run measurement's rules
    std::vector<double> lastMarkerSamples;   // the telemetry summary's rules
};

class HudLogReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// The reader hands samples to a callback and returns no list, so they are gathered in call order;
// the comparison then covers order and count as well as values.
std::vector<double> collectFrameTimes(std::string_view log, const HudLogRules& rules) {
    std::vector<double> samples;
    forEachFrameTime(log, rules, [&samples](double ms) { samples.push_back(ms); });
    return samples;
}

TEST_P(HudLogReaderTest, ReadsFrameTimesUnderBothRules) {
    const ReaderCase& c = GetParam();
    EXPECT_EQ(collectFrameTimes(c.log, kRunMeasurementRules), c.firstMarkerSamples);
    EXPECT_EQ(collectFrameTimes(c.log, kTelemetrySummaryRules), c.lastMarkerSamples);
}

// Samples must lie strictly between 0.5 and 5000: of 0.5, 5000, 4999.5 and 0.51 the last two
// remain. A field that is not a finite number is passed over without ending the line, so +12 still
// reads as 12 after inf, nan and x1. The marker is case-sensitive, which is why the metal-hud line
// gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudLogReaderTest,
    ::testing::Values(
        ReaderCase{"TextBeforeMarkerIgnored", "[wine] 12:00 metal-HUD: a,b,c,16.6,x\n", {16.6}, {16.6}},
        ReaderCase{"FrameTimeNeedsFollowingField", "metal-HUD: a,b,c,16.6\n", {}, {}},
        ReaderCase{"EmptyFieldsCount", "metal-HUD: 0,0,0,16.6,,16.7,,\n", {16.6, 16.7}, {16.6, 16.7}},
        ReaderCase{"FieldsTrimmedOfWhiteSpace", "metal-HUD: 0,0,0, 16.6\t, 0,\u00a0 1e1 ,0\n", {16.6, 10}, {16.6, 10}},
        ReaderCase{"SampleBoundsAreExclusive", "metal-HUD: 0,0,0,0.5,0,5000,0,4999.5,0,0.51,0\n", {4999.5, 0.51},
                   {4999.5, 0.51}},
        ReaderCase{"NonNumbersAndInfinityAreNotSamples", "metal-HUD: 0,0,0,inf,0,nan,0,x1,0,+12,0,1.5.2,0\n", {12},
                   {12}},
        ReaderCase{"MarkerTwiceInOneLine", "metal-HUD: 0,0,0,11,0,x metal-HUD: a,b,c,22,y\n", {11}, {22}},
        ReaderCase{"CarriageReturnOnlyLog",
                   "metal-HUD: 0,0,0,11,0\rmetal-HUD: 0,0,0,12,0\rmetal-HUD: 0,0,0,13,0\r",
                   {11, 12, 13},
                   {13}},
        ReaderCase{"CrLfLinesReadAlike", "metal-HUD: 0,0,0,11,0\r\nmetal-HUD: 0,0,0,12,0\r\n", {11, 12}, {11, 12}},
        ReaderCase{"UnicodeLineSeparator", "metal-HUD: 0,0,0,11,0\u2028metal-HUD: 0,0,0,12,0", {11, 12}, {12}},
        ReaderCase{"LinesWithoutMarkerSkipped", "hello\n\nmetal-hud: 0,0,0,11,0\nmetal-HUD: 0,0,0,12,0", {12}, {12}},
        ReaderCase{"EmptyLog", "", {}, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane::telemetry
