#include "core/telemetry/FrameTimeStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/telemetry/HUDLogReader.h"
#include "core/telemetry/LogPieces.h"
#include "core/telemetry/MangoHudLogReader.h"
#include "core/text/FixedNotation.h"

namespace tolvane::telemetry {
namespace {

// Everything a run's figures are made of: the frames in log order, each distinct frame time with its count, the
// sums of chunks of consecutive frames (the timeline's, and chunks of 7 frames, which straddle every piece's end),
// and the statistics over them.
struct Figures {
    std::vector<double> inLogOrder;
    std::vector<std::pair<double, std::size_t>> ascending;
    std::vector<double> timelineChunkSums;
    std::vector<double> sevenFrameSums;
    double mean;
    double median;
    double slowest;
    double slowestPercent;

    friend bool operator==(const Figures&, const Figures&) = default;
    friend void PrintTo(const Figures& figures, std::ostream* out) {
        *out << figures.inLogOrder.size() << " frames, " << figures.ascending.size() << " distinct, mean "
             << figures.mean << " ms, median " << figures.median << " ms, slowest " << figures.slowest
             << " ms, slowest 1% " << figures.slowestPercent << " ms";
    }
};

std::optional<Figures> figuresOf(const std::optional<UsableFrameTimes>& frames) {
    if (!frames) return std::nullopt;
    Figures figures{{},
                    {},
                    frames->chunkSums(frames->size() / 48),
                    frames->chunkSums(7),
                    frames->mean(),
                    frames->median(),
                    frames->meanOfSlowest(1),
                    frames->meanOfSlowest(frames->size() / 100)};
    frames->forEachInLogOrder([&](double ms) { figures.inLogOrder.push_back(ms); });
    frames->forEachAscending([&](double ms, std::size_t count) { figures.ascending.emplace_back(ms, count); });
    EXPECT_EQ(figures.inLogOrder.size(), frames->size());
    EXPECT_TRUE(std::is_sorted(figures.ascending.begin(), figures.ascending.end()));
    // The plain sums the chunks must come to, from the frames in log order.
    std::vector<double> sevens;
    for (std::size_t i = 0; i < figures.inLogOrder.size(); ++i) {
        if (i % 7 == 0) sevens.push_back(0);
        sevens.back() += figures.inLogOrder[i];
    }
    EXPECT_EQ(figures.sevenFrameSums, sevens);
    return figures;
}

std::string millis(double ms) { return text::fixedNotation(ms, 6); }

// A case's log is made when its test runs: the largest holds 1.2 million lines, and a parameter is made in
// every run of the test program, whichever tests it runs.
struct PiecesCase {
    const char* name;
    std::string (*makeLog)();
    bool mangoHud;  // a MangoHud frame log rather than a launch log's HUD lines
    std::vector<std::size_t> pieces;

    friend void PrintTo(const PiecesCase& c, std::ostream* out) { *out << c.name; }
};

std::optional<Figures> figuresInPieces(const std::string& log, bool mangoHud, std::size_t pieces) {
    return figuresOf(UsableFrameTimes::collect(
        [&](PiecedValues& samples) {
            if (mangoHud) {
                readMangoHudFrameTimes(log, samples, pieces);
            } else {
                readFrameTimes(log, kTelemetrySummaryRules, samples, pieces);
            }
        },
        log.size() / 16));
}

// Frame times with stalls among them, and now and then a line that holds none.
std::string launchLog(std::size_t lines, std::size_t stallEvery) {
    std::string log;
    for (std::size_t line = 0; line < lines; ++line) {
        if (line % 9 == 4) {
            log += "0024:fixme:d3d:swapchain_present Ignoring flags 0x1.\n";
            continue;
        }
        const bool stall = line % stallEvery == 0;
        const double ms = stall ? 700.0 + static_cast<double>(line) : 8.0 + static_cast<double>(line * 37 % 300) / 10.0;
        log += "game: metal-HUD: 0,0,0," + millis(ms) + ",0\n";
    }
    return log;
}

// A log of `frames` frames of which no two last the same time, so that pieces together name more distinct frame
// times than the run's compact form holds.
std::string allDistinct(std::size_t frames) {
    std::string log;
    for (std::size_t i = 0; i < frames; ++i)
        log += "metal-HUD: 0,0,0," + millis(1.0 + static_cast<double>(i) * 0.0001) + ",0\n";
    return log;
}

std::string frameLog(std::size_t frames) {
    std::string csv = "os,cpu,gpu\r\nDebian,AMD EPYC,\r\nfps,frametime,cpu_load,elapsed\r\n";
    for (std::size_t i = 0; i < frames; ++i) {
        const double ms = i % 97 == 0 ? 900.0 : 5.0 + static_cast<double>(i * 7919 % 400) / 10.0;
        csv += millis(1000.0 / ms) + "," + millis(ms * 1000) + ",6.1," + std::to_string(i) + "\r\n";
        if (i % 500 == 3) csv += "x,y,1,2\r\n";
    }
    return csv + "60,166";  // a cut last row
}

class FrameTimesInPiecesTest : public ::testing::TestWithParam<PiecesCase> {};

// Gathering each piece's frames on its own thread and putting them together gives the same frames, in the same
// order, and the same statistics to the last bit as one pass: the warm-up and the stalls are dropped where they
// fall however the log is cut, also when a piece holds fewer samples than the warm-up.
TEST_P(FrameTimesInPiecesTest, EveryNumberOfPiecesGivesTheOnePieceResult) {
    const PiecesCase& c = GetParam();
    const std::string log = c.makeLog();
    const auto whole = figuresInPieces(log, c.mangoHud, 1);
    ASSERT_TRUE(whole);
    for (std::size_t pieces : c.pieces) {
        EXPECT_EQ(figuresInPieces(log, c.mangoHud, pieces), whole) << pieces << " pieces";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logs, FrameTimesInPiecesTest,
    ::testing::Values(
        PiecesCase{"ShortLogManyPieces", [] { return launchLog(400, 13); }, false, {2, 3, 7, 64, 700}},
        PiecesCase{"StallsAmongTheFirstSamples", [] { return launchLog(3000, 2); }, false, {2, 5, 150, 1500}},
        // Three pieces each stay within the compact form and only together leave it; two pieces
        // each leave it on their own.
        PiecesCase{"MoreDistinctTimesThanTheCompactFormHolds", [] { return allDistinct(140'000); }, false, {2, 3}},
        // Far more pieces than processors: a reader leaves the compact form only after some of its
        // pieces are read.
        PiecesCase{
            "AReaderLeavesTheCompactFormAfterItsFirstPieces", [] { return allDistinct(1'200'000); }, false, {150}},
        PiecesCase{"MangoHudFrameLog", [] { return frameLog(60'000); }, true, {2, 5, 13, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTimesInPiecesTest, TooFewSamplesAreNoRunHoweverTheLogIsCut) {
    const std::string log = launchLog(60, 1000);  // 53 samples: fewer than the 60 a run needs
    for (std::size_t pieces : {1u, 2u, 9u}) {
        EXPECT_FALSE(UsableFrameTimes::collect(
            [&](PiecedValues& samples) { readFrameTimes(log, kTelemetrySummaryRules, samples, pieces); }, 0))
            << pieces << " pieces";
    }
}

}  // namespace
}  // namespace tolvane::telemetry
