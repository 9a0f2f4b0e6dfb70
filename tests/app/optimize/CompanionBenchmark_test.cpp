/*
 * Checks the benchmark a companion asks for: it is refused with an error object while a game runs,
 * and otherwise returns the measured figures with the profile. The scripted runtime supplies the
 * running state and the outcome, and a callback collects the reports handed on for recording.
 */
#include "app/optimize/CompanionBenchmark.h"

#include <gtest/gtest.h>

#include "app/settings/Defaults.h"
#include "tests/app/optimize/LaunchAnswer.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/optimize/TunedProfile.h"

namespace tolvane::app::optimize {
namespace {

using testing::crossOverGame;
using testing::tunedProfile;

class CompanionBenchmarkTest : public ::testing::Test {
protected:
    void SetUp() override { Defaults::removeName(prefs::kLastProfile.name); }

    std::shared_ptr<testing::ScriptedRuntime> runtime = std::make_shared<testing::ScriptedRuntime>();
};

TEST_F(CompanionBenchmarkTest, RefusesWhileAGameRunsAndOtherwiseKeepsTheProfile) {
    runtime->gameList = {crossOverGame(4242, "Tiny Game")};
    runtime->gameRuns = true;
    std::vector<model::BenchmarkReport> recorded;
    const auto record = [&recorded](model::BenchmarkReport report) { recorded.push_back(std::move(report)); };
    // The refusal comes before any work: no benchmark run is counted and nothing is recorded.
    const json::JsonValue refused = companionBenchmark(*runtime, record);
    EXPECT_EQ(refused.get("error")->as_str(), "Tiny Game is running; close it before measuring.");
    EXPECT_EQ(runtime->benchmarkRuns, 0);
    EXPECT_TRUE(recorded.empty());

    runtime->gameRuns = false;
    // The outcome is a pair of report and profile. The graphics figure is left alone, so the
    // answer must carry it as 0.
    runtime->benchmarkOutcome.first.cpuFloatGFLOPs = 12.5;
    runtime->benchmarkOutcome.first.memoryGBps = 40;
    runtime->benchmarkOutcome.second = tunedProfile();
    const json::JsonValue measured = companionBenchmark(*runtime, record);
    EXPECT_EQ(measured.get("gpuGFLOPs")->as_number(), 0.0) << "no GPU pass";
    EXPECT_EQ(measured.get("cpuFloatGFLOPs")->as_number(), 12.5);
    EXPECT_EQ(measured.get("memoryGBps")->as_number(), 40.0);
    const json::JsonValue* profile = measured.get("profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->get("resolution")->as_str(), tunedProfile().resolution);
    EXPECT_EQ(profile->get("refreshRateHz")->as_i64(), tunedProfile().refreshRateHz);
    // One report after two calls, since the refused one added none.
    EXPECT_EQ(recorded.size(), 1u);
    // The profile is also stored as the last one, in its JSON form.
    EXPECT_EQ(Defaults::read(prefs::kLastProfile), std::make_optional(tunedProfile().toJson()));
}

}  // namespace
}  // namespace tolvane::app::optimize
