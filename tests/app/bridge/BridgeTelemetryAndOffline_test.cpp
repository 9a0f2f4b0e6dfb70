/*
 * Checks the bridge's reading of frame-time logs, its matching of command lines to executables and
 * its offline verdicts. As with other bridge input, text ends at the first NUL and bytes that are
 * not UTF-8 refuse the whole input, but the refusal looks different by function: nullopt for a
 * summary or a classification, plain false for a process match. Categories are the exception for
 * NULs, which stay part of the text there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/bridge/TolvaneNativeBridge.h"
#include "core/telemetry/RunMeasurement.h"

namespace tolvane::app {
namespace {

using namespace std::string_literals;
using Bridge = TolvaneNativeBridge;

// Lines with two markers: the payload behind the first holds a 50 ms frame, the one behind the last a 10 ms
// frame.
std::string twoMarkerLog(int lines) {
    std::string log;
    for (int i = 0; i < lines; ++i) log += "[wine] metal-HUD: 0,0,0,50.0,x metal-HUD: 0,0,0,10.0,x\n";
    return log;
}

TEST(BridgeTelemetry, SummaryIsTheCoreLibrarysLastMarkerReading) {
    // The half second shows that the fraction survives the way through Timestamp and back.
    const model::Timestamp recordedAt = model::fromUnixSeconds(1781000000.5);
    const std::string log = twoMarkerLog(200);

    const auto summary = Bridge::parseTelemetry(log, recordedAt);
    ASSERT_TRUE(summary);
    // Only the 10 ms frames count, and 1000 / 10 is 100 FPS. As all frames are alike, average and
    // median agree and a single bucket holds everything.
    EXPECT_DOUBLE_EQ(summary->averageFPS, 100.0);
    EXPECT_DOUBLE_EQ(summary->medianFPS, 100.0);
    EXPECT_DOUBLE_EQ(summary->recordedAtUnix, 1781000000.5);
    ASSERT_EQ(summary->buckets.size(), 4u);
    EXPECT_EQ(summary->buckets[0].count, 0u);
    EXPECT_DOUBLE_EQ(summary->buckets[1].percentage, 100.0);

    // The application's own reader takes the first marker of a line and sees both frames.
    const auto firstMarker = telemetry::measureHUDLog(log, 0);
    ASSERT_TRUE(firstMarker);
    // With the 50 ms frames included the average must drop: a mean frame time of 30 ms is about 33
    // FPS, and even the mean of the two rates, 20 and 100, is only 60.
    EXPECT_LT(firstMarker->averageFPS, 90.0);
}

TEST(BridgeTelemetry, LogsTheCoreCannotSummarise) {
    const model::Timestamp now = model::fromUnixSeconds(0);
    struct Case {
        const char* name;
        std::string log;
    };
    // One reading a line makes 59 frames, which are too few. In the NUL row only the 30 lines
    // before it count; read in full, the log would have plenty. The last row has 200 good lines
    // and is refused for its final one.
    const std::vector<Case> cases = {
        {"Empty", ""},
        {"TooFewFrames", twoMarkerLog(59)},
        {"FramesBehindANul", twoMarkerLog(30) + "\0"s + twoMarkerLog(200)},
        {"NotUtf8", twoMarkerLog(200) + "caf\xE9\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Bridge::parseTelemetry(c.log, now), std::nullopt) << c.name;
}

TEST(BridgeTelemetry, ProcessMatching) {
    struct Case {
        std::string commandLine;
        std::string executable;
        bool matches;
    };
    // Letter case is ignored, but the name must not be another command's argument or continue into
    // a longer file name. The row with the NUL differs from the ".bak" row before it by that one
    // byte and has the opposite result.
    const std::vector<Case> cases = {
        {"C:\\Games\\RDR2\\RDR2.exe -fullscreen", "rdr2.exe", true},
        {"grep RDR2.exe", "RDR2.exe", false},
        {"C:\\Games\\RDR2\\RDR2.exe.bak", "RDR2.exe", false},
        // Cut at the NUL, the name ends the line.
        {"C:\\Games\\RDR2\\RDR2.exe\0.bak"s, "RDR2.exe", true},
        {"C:\\Games\\Caf\xE9\\RDR2.exe", "RDR2.exe", false},
        {"C:\\Games\\RDR2\\RDR2.exe", "RDR2\xFF.exe", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bridge::processMatches(c.commandLine, c.executable), c.matches)
            << ::testing::PrintToString(c.commandLine);
    }
}

TEST(BridgeOffline, VerdictsFromCategories) {
    using offline::OfflineVerdict;
    struct Case {
        const char* name;
        std::uint32_t appID;
        std::vector<std::string> categories;
        std::optional<OfflineVerdict> verdict;
    };
    // Single-player together with an online category needs a first sign-in, while an online
    // category alone means online only. In the last row one unreadable category refuses the list,
    // although the first one is readable.
    const std::vector<Case> cases = {
        {"SinglePlayer", 10, {"Single-player", "Steam Cloud"}, OfflineVerdict::WorksOffline},
        {"Both", 10, {"Single-player", "Online Co-op"}, OfflineVerdict::NeedsFirstSignIn},
        {"OnlineOnly", 10, {"MMO"}, OfflineVerdict::OnlineOnly},
        {"NoCategories", 10, {}, OfflineVerdict::Unknown},
        // The measured exception outranks the categories.
        {"MeasuredException", 1174180, {"Online PvP"}, OfflineVerdict::NeedsFirstSignIn},
        // A NUL inside a category travels with it, so the category is no longer the exact "single player".
        {"NulInsideCategory", 10, {"single player\0"s}, OfflineVerdict::Unknown},
        {"CategoryNotUtf8", 10, {"Single-player", "Multi\xFFplayer"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto classification = Bridge::offlineClassify(c.appID, c.categories);
        // Stops the test on a mismatch, so that neither optional is read below while empty.
        ASSERT_EQ(classification.has_value(), c.verdict.has_value()) << c.name;
        if (!classification) continue;
        EXPECT_EQ(classification->verdict, *c.verdict) << c.name;
        EXPECT_FALSE(classification->note.empty()) << c.name;
    }
    // Without categories another app would be Unknown, so this note can only come from the
    // measured entry.
    const auto measured = Bridge::offlineClassify(1174180, {});
    ASSERT_TRUE(measured);
    EXPECT_TRUE(measured->note.starts_with("Measured 25 Nov 2026")) << measured->note;
}

}  // namespace
}  // namespace tolvane::app
