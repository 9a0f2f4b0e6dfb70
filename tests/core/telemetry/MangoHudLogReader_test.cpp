/*
 * Builds MangoHud CSV logs and checks the frame times, row counts and summary read from them. One
 * group of tests writes the same frames in several file layouts and compares the result with the
 * input and with an equivalent HUD log. A second group feeds damaged or unusual rows and checks
 * which are skipped and which merely give no sample. The last test checks that reading stops at
 * the size bound.
 */
#include "core/telemetry/MangoHudLogReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/telemetry/TelemetrySummary.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::telemetry {
namespace {

// The system facts MangoHud writes above the frame rows.
constexpr std::string_view kSystemFacts =
    "os,cpu,gpu,ram,kernel,driver,cpuscheduler\n"
    "Debian GNU/Linux 12 (bookworm),AMD EPYC,,24680700,6.1.0,,\n";

// One file format to imitate: csvOf puts the header first and then, for each frame, fps, frame
// time, columnsAfter and lineEnd. The number of fields in columnsAfter must match the columns
// after frametime in the header, or the rows count as damaged.
struct Layout {
    const char* name;
    std::string header;          // everything up to and including the column row
    std::string columnsAfter;    // the fields after fps and frametime
    double frameTimeUnitsPerMs;  // 1000 for microseconds, 1 for milliseconds
    std::string lineEnd;
};

// std::to_chars writes the shortest text that reads back as the same double, so the text adds no
// rounding of its own. That text is at most 24 characters, which fits the buffer.
std::string number(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// The fps field is derived from the same frame time, so the two agree on the unit: 16.5 ms is
// written with about 60.6 fps and as 16500 or 16.5. Frame times must not be zero, since fps is
// 1000 / ms.
std::string csvOf(const Layout& layout, const std::vector<double>& frameTimesMs) {
    std::string csv = layout.header;
    for (double ms : frameTimesMs) {
        csv +=
            number(1000.0 / ms) + "," + number(ms * layout.frameTimeUnitsPerMs) + layout.columnsAfter + layout.lineEnd;
    }
    return csv;
}

// Returns the frames in callback order; the row counts go to read when the caller passes a
// pointer.
std::vector<double> framesOf(std::string_view csv, MangoHudLogRead* read = nullptr) {
    std::vector<double> frames;
    const MangoHudLogRead result = forEachMangoHudFrameTime(csv, [&](double ms) { frames.push_back(ms); });
    if (read) *read = result;
    return frames;
}

const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        // The 0.6 series: frame times in microseconds, the column row right after the facts.
        {"Series06",
         std::string(kSystemFacts) + "fps,frametime,cpu_load,gpu_load,cpu_temp,gpu_temp,gpu_core_clock,gpu_mem_clock,"
                                     "gpu_vram_used,gpu_power,ram_used,elapsed\n",
         ",6.1,0,0,0,0,0,0,0,0.22,139614771", 1000, "\n"},
        // Later series: a rule before the column row, more columns, frame times in milliseconds.
        {"Series07",
         std::string(kSystemFacts) +
             "--------------------FRAME METRICS--------------------\n"
             "fps,frametime,cpu_load,cpu_power,gpu_load,cpu_temp,gpu_temp,gpu_core_clock,gpu_mem_clock,"
             "gpu_vram_used,gpu_power,ram_used,swap_used,process_rss,elapsed\n",
         ",6.1,0,0,0,0,0,0,0,0,0.22,0,0.1,139614771", 1, "\n"},
        {"Series06WithCrLf",
         "os,cpu,gpu,ram,kernel,driver,cpuscheduler\r\nDebian,AMD EPYC,,1,6.1,,\r\n"
         "fps,frametime,cpu_load,gpu_load,cpu_temp,gpu_temp,gpu_core_clock,gpu_mem_clock,gpu_vram_used,gpu_power,"
         "ram_used,elapsed\r\n",
         ",6.1,0,0,0,0,0,0,0,0.22,139614771", 1000, "\r\n"},
    };
    return all;
}

class MangoHudLayoutTest : public ::testing::TestWithParam<Layout> {};

// The tolerance allows for the trip through microseconds, where a value is multiplied by 1000 and
// scaled back.
TEST_P(MangoHudLayoutTest, ReadsEveryFrameInMilliseconds) {
    const std::vector<double> frameTimes = {16.5, 8.25, 33.5, 12.0};
    MangoHudLogRead read;
    const std::vector<double> frames = framesOf(csvOf(GetParam(), frameTimes), &read);
    ASSERT_EQ(frames.size(), frameTimes.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], frameTimes[i], 1e-9) << i;
    EXPECT_TRUE(read.headerFound);
    EXPECT_EQ(read.rows, 4u);
    EXPECT_EQ(read.skippedRows, 0u);
}

TEST_P(MangoHudLayoutTest, GivesTheSameSummaryAsTheHudLinesOfTheSameFrames) {
    std::vector<double> frameTimes;
    // 37 and 200 share no factor, so the 400 frames run through 8.0 to 27.9 ms in steps of 0.1,
    // each value twice, in scattered order. The summary drops the first 20 frames, which leaves
    // the 380 expected below.
    for (int i = 0; i < 400; ++i) frameTimes.push_back(8.0 + (i * 37 % 200) / 10.0);
    std::string hudLog;
    for (double ms : frameTimes) hudLog += "game: metal-HUD: 0,0,0," + number(ms) + ",0\n";
    const auto fromCsv = parseMangoHudLog(csvOf(GetParam(), frameTimes), 1700000000);
    const auto fromHud = parseTelemetryLog(hudLog, 1700000000);
    ASSERT_TRUE(fromCsv);
    ASSERT_TRUE(fromHud);
    EXPECT_EQ(fromCsv->frameCount, 380u);
    EXPECT_NEAR(fromCsv->averageFPS, fromHud->averageFPS, 1e-6);
    EXPECT_NEAR(fromCsv->low1FPS, fromHud->low1FPS, 1e-6);
    EXPECT_EQ(fromCsv->buckets.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(fromCsv->buckets[i].count, fromHud->buckets[i].count) << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MangoHudLayoutTest, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The row counts are kept apart from the frames: rows includes the skipped ones, and a row that
// reads well but lies outside the sample range adds to rows and to neither of the others.
struct DamageCase {
    const char* name;
    std::string csv;
    std::vector<double> frames;
    std::size_t rows;
    std::size_t skipped;
};

class MangoHudDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MangoHudDamageTest, SkipsAndCountsWhatDoesNotRead) {
    const DamageCase& c = GetParam();
    MangoHudLogRead read;
    const std::vector<double> frames = framesOf(c.csv, &read);
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], c.frames[i], 1e-9) << i;
    EXPECT_EQ(read.rows, c.rows);
    EXPECT_EQ(read.skippedRows, c.skipped);
}

const std::string kHeader = "fps,frametime,cpu_load,elapsed\n";

// The unit follows from fps times frame time: 60 * 16666 is near 1,000,000 and means microseconds,
// 60 * 16.666 is near 1000 and means milliseconds. A row of zeros tells nothing, so the next one
// decides. With 50 and 7 the product is 350 and no row tells, and the expected 20 ms is 1000 / 50,
// taken from fps. In the long rows the header has 12 columns, so the rows of 13 and 11 fields are
// skipped, while empty fields still count.
INSTANTIATE_TEST_SUITE_P(
    Rows, MangoHudDamageTest,
    ::testing::Values(
        DamageCase{"CutLastRow", kHeader + "60,16666,1,100\n50,20000,1,200\n40,25", {16.666, 20.0}, 3, 1},
        DamageCase{"NotANumber", kHeader + "60,16666,1,100\nx,y,1,200\n50,20000,1,300\n", {16.666, 20.0}, 3, 1},
        DamageCase{"TooManyFields", kHeader + "60,16666,1,100,9\n50,20000,1,300\n", {20.0}, 2, 1},
        // Long rows: the fields after the frame time are counted eight bytes at a time.
        DamageCase{"TooManyOrTooFewFieldsInLongRows",
                   "fps,frametime,a,b,c,d,e,f,g,h,i,elapsed\n60,16666,0.5,0,0,0,0,0,0,0,0.22,100\n"
                   "60,16666,0.5,0,0,0,0,0,0,0,0.22,100,7\n60,16666,0.5,0,0,0,0,0,0,0.22,100\n"
                   "50,20000,0.5,0,0,0,0,0,,,0.22,200\n",
                   {16.666, 20.0},
                   4,
                   2},
        // Fields that are not a bare number read as the whole field trimmed, as every other field does.
        DamageCase{"WhiteSpaceAroundNumbers",
                   kHeader + " 60 , 16666 ,1,100\n60,\t20000\r,1,200\n \t\r\n",
                   {16.666, 20.0},
                   2,
                   0},
        DamageCase{"SignsAndExponents", kHeader + "60,+16666,1,100\n50,2.0e4,1,200\n", {16.666, 20.0}, 2, 0},
        DamageCase{"NumbersFollowedByMore", kHeader + "60,16666x,1,100\n60,0x10,1,200\n60,1e999,1,300\n", {}, 3, 3},
        DamageCase{"FrameTimeInTheLastColumn",
                   "elapsed,fps,frametime\r\n100,60,16666\r\n200,50,20000\r\n200,50",
                   {16.666, 20.0},
                   3,
                   1},
        DamageCase{"BlankLinesAreNotRows", kHeader + "\n60,16666,1,100\n\n", {16.666}, 1, 0},
        DamageCase{"FrameTimesOutsideTheSampleRangeAreNoSamples",
                   kHeader + "60,16666,1,100\n4000,250,1,200\n0.1,6000000,1,300\n",
                   {16.666},
                   3,
                   0},
        DamageCase{"NoColumnRow", std::string(kSystemFacts) + "60,16666,1,100\n", {}, 0, 0},
        DamageCase{"ColumnsInAnyOrder", "elapsed,frametime,fps\n100,16666,60\n", {16.666}, 1, 0},
        DamageCase{"UnitFromTheFirstRowThatTells", kHeader + "0,0,1,100\n60,16.666,1,200\n", {16.666}, 2, 0},
        DamageCase{"NoRowTellsTheUnit", kHeader + "50,7,1,100\n", {20.0}, 1, 0}, DamageCase{"Empty", "", {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The loop stops once the text is longer than the bound, so the 33.333 ms row starts beyond it.
// Were that row read, the check that each frame is 16.666 ms would fail.
TEST(MangoHudLogReaderTest, ReadsNoFurtherThanItsBound) {
    std::string csv = kHeader;
    const std::string row = "60,16666,1,100\n";
    while (csv.size() <= kLargestMangoHudLog) csv += row;
    csv += "30,33333,1,200\n";
    MangoHudLogRead read;
    const std::vector<double> frames = framesOf(csv, &read);
    EXPECT_FALSE(frames.empty());
    for (double ms : frames) ASSERT_NEAR(ms, 16.666, 1e-9);
    EXPECT_EQ(read.skippedRows, 1u);  // the row cut at the bound
}

}  // namespace
}  // namespace tolvane::telemetry
