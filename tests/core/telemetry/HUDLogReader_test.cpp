/*
 * Feeds small hand-written logs to the frame-time reader under two rule sets and compares the
 * samples, in log order, with the lists in a case table. The two sets part where a line holds the
 * marker twice and where CR alone or U+2028 separates lines. The later tests read a longer mixed
 * log in pieces, require the same sequence as one piece gives, and check how a throwing callback
 * ends the read.
 */
#include "core/telemetry/HUDLogReader.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

class HUDLogReaderTest : public ::testing::TestWithParam<ReaderCase> {};

std::vector<double> collectFrameTimes(std::string_view log, const HUDLogRules& rules) {
    std::vector<double> samples;
    forEachFrameTime(log, rules, [&samples](double ms) { samples.push_back(ms); });
    return samples;
}

// Both rule sets read the same text, so a case with two equal lists also states that the rules
// agree on it.
TEST_P(HUDLogReaderTest, ReadsFrameTimesUnderBothRules) {
    const ReaderCase& c = GetParam();
    EXPECT_EQ(collectFrameTimes(c.log, kRunMeasurementRules), c.firstMarkerSamples);
    EXPECT_EQ(collectFrameTimes(c.log, kTelemetrySummaryRules), c.lastMarkerSamples);
}

// Fields count from 0 after the marker: frame times sit at 3, 5, 7 and so on, and need a field
// behind them. In MarkerTwiceInOneLine, counting from the first marker puts 22 at index 8, so that
// reading gives 11 alone; counting from the last marker puts 22 at index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUDLogReaderTest,
    ::testing::Values(
        ReaderCase{"TextBeforeMarkerIgnored", "[wine] 12:00 metal-HUD: a,b,c,16.6,x\n", {16.6}, {16.6}},
        ReaderCase{"FrameTimeNeedsFollowingField", "metal-HUD: a,b,c,16.6\n", {}, {}},
        ReaderCase{"EmptyFieldsCount", "metal-HUD: 0,0,0,16.6,,16.7,,\n", {16.6, 16.7}, {16.6, 16.7}},
        ReaderCase{"FieldsTrimmedOfWhiteSpace", "metal-HUD: 0,0,0, 16.6\t, 0,\u00a0 1e1 ,0\n", {16.6, 10}, {16.6, 10}},
        ReaderCase{"SampleBoundsAreExclusive",
                   "metal-HUD: 0,0,0,0.5,0,5000,0,4999.5,0,0.51,0\n",
                   {4999.5, 0.51},
                   {4999.5, 0.51}},
        ReaderCase{
            "NonNumbersAndInfinityAreNotSamples", "metal-HUD: 0,0,0,inf,0,nan,0,x1,0,+12,0,1.5.2,0\n", {12}, {12}},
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

// Reading a long log in pieces on several threads hands over the same frames in the same order as one pass,
// whatever the number of pieces and wherever the cuts fall (lines end in LF, CR LF, CR alone or U+2028).
TEST(HUDLogReaderPieces, EveryNumberOfPiecesGivesTheSerialSequence) {
    std::string log;
    // One round of five kinds gives 1, 3, 2, 0 and 2 samples under the first-marker rules and 1,
    // 1, 1, 0 and 1 under the last-marker rules. Eighty rounds make 640 and 320, so the floor of
    // 300 below keeps two nearly empty sequences from passing as equal.
    for (int line = 0; line < 400; ++line) {
        const std::string ms = std::to_string(10 + line % 37) + "." + std::to_string(line % 10);
        switch (line % 5) {
        case 0: log += "metal-HUD: 0,0,0," + ms + ",0\n"; break;
        case 1: log += "[wine] metal-HUD: 0,0,0," + ms + ",1,2" + ms + ",x metal-HUD: a,b,c,9,y\r\n"; break;
        case 2: log += "metal-HUD: 0,0,0," + ms + ",0\rmetal-HUD: 0,0,0,44,0\n"; break;
        case 3: log += "no marker here\n\n"; break;
        default: log += "metal-HUD: 0,0,0," + ms + ",0\u2028metal-HUD: 0,0,0,55,0\n"; break;
        }
    }
    for (const HUDLogRules& rules : {kRunMeasurementRules, kTelemetrySummaryRules}) {
        std::vector<double> serial;
        forEachFrameTimeInPieces(
            log, rules, [&serial](double ms) { serial.push_back(ms); }, 1);
        ASSERT_GT(serial.size(), 300u);
        // 700 is more than the 640 lines the log has even when CR and U+2028 end lines, so there
        // are not enough lines to give one to every piece.
        for (std::size_t pieces : {2u, 3u, 7u, 64u, 700u}) {
            std::vector<double> pieced;
            forEachFrameTimeInPieces(
                log, rules, [&pieced](double ms) { pieced.push_back(ms); }, pieces);
            EXPECT_EQ(pieced, serial) << pieces << " pieces";
        }
    }
}

TEST(HUDLogReaderPieces, ACallbackThatThrowsStopsTheReadAfterTheWorkersEnd) {
    std::string log;
    for (int line = 0; line < 1000; ++line) log += "metal-HUD: 0,0,0,16.6,0\n";
    int seen = 0;
    // A call after the throw would push seen past 10. It is a plain int, so the count relies on
    // calls that do not overlap.
    const auto stopAtTen = [&seen](double) {
        if (++seen == 10) throw std::runtime_error("enough");
    };
    EXPECT_THROW(forEachFrameTimeInPieces(log, kTelemetrySummaryRules, stopAtTen, 4), std::runtime_error);
    EXPECT_EQ(seen, 10);
}

}  // namespace
}  // namespace tolvane::telemetry
