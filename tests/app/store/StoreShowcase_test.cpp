/*
 * Checks how a store fills itself with sample content for screenshots and how it builds missing
 * metadata for imported games. A test takes a store from make(), calls one of the two ForShots
 * methods and reads the outcome back through the optimizer, histories, diagnostics and library
 * that the store owns. What was written is judged by the files in the support folder, so
 * flushWrites has to run before a look at the disk means anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/import/ImportedGamesFile.h"
#include "app/launch/RunHistoryFile.h"
#include "app/library/GameOverridesFile.h"
#include "app/performance/BenchmarkHistoryFile.h"
#include "app/store/TolvaneStore.h"
#include "core/model/DateForm.h"
#include "tests/app/store/RecordedLaunches.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;

double unixOf(model::Timestamp timestamp) { return model::unixSeconds(timestamp); }

// The screenshot run's sample content over a store of its own.
class StoreShowcaseTest : public testing::RecordedLaunches {
protected:
    StoreSources sources() override {
        StoreSources s = RecordedLaunches::sources();
        // A fixed passing result stands in for the self test, so the lines and the verdict
        // compared further down do not depend on the machine that runs this.
        s.selfTest = [] { return optimize::SelfTestResult{true, {"PASS writer", "PASS telemetry"}}; };
        return s;
    }
    fs::path supportFile(const char* name) const { return folder.path() / "support" / name; }
};

TEST_F(StoreShowcaseTest, AnEmptyStoreGetsEveryDemonstrationRecordAndWritesNone) {
    TolvaneStore& s = make();
    s.prepareShowcaseDataForShots();

    ASSERT_TRUE(s.optimizer()->report());
    EXPECT_EQ(s.optimizer()->report()->cpuIntegerScore, 381305542.0);
    EXPECT_EQ(s.optimizer()->report()->gpuSamples, (std::vector<double>{290.6, 276.4, 267.6, 267.0, 263.0}));
    EXPECT_TRUE(s.optimizer()->profile());

    const auto& history = s.histories()->benchmarkHistory();
    ASSERT_EQ(history.size(), 2U);
    EXPECT_EQ(history[0], *s.optimizer()->report());
    EXPECT_EQ(history[1].cpuIntegerScore, 374900000.0);
    // The two sample reports lie two days apart, 2 x 86,400 = 172,800 seconds, and a positive
    // difference means entry 0 is the later one.
    EXPECT_NEAR(unixOf(history[0].timestamp) - unixOf(history[1].timestamp), 172800, 5) << "newest first";

    ASSERT_TRUE(s.histories()->latestTelemetry());
    EXPECT_EQ(s.histories()->latestTelemetry()->averageFPS, 59.2);
    EXPECT_EQ(s.histories()->latestTelemetry()->fpsTimeline.size(), 30U);
    const auto& runs = s.histories()->runHistory();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].appID, 1174180U);
    EXPECT_EQ(runs[0].gameName, "Red Dead Redemption 2");
    EXPECT_EQ(runs[0].profileSummary, "2560\u00d71440 \u00b7 FSR 2 Quality \u00b7 High");
    EXPECT_EQ(runs[1].appID, 1782210U);
    EXPECT_EQ(runs[1].engineName, "CrossOver");
    // The parentheses matter: they build 24 samples of 119.0, while braces would build a list of
    // the two numbers 24 and 119.
    EXPECT_EQ(runs[1].summary.fpsTimeline, std::vector<double>(24, 119.0));
    EXPECT_NE(runs[0].id, runs[1].id);

    const catalogue::PerGameOverride showcase = s.gameOverride(1174180);
    // An override spells the size with a plain x, unlike the run's profile summary above, which
    // uses the multiplication sign.
    EXPECT_EQ(showcase.resolution, "2560x1440");
    EXPECT_EQ(showcase.upscaleMode, "FSR 2 Balanced");
    EXPECT_EQ(showcase.refreshRateHz, 120);
    EXPECT_EQ(showcase.fillScreen, true);
    EXPECT_FALSE(showcase.customLaunchArguments);

    // The sample measurement names the kind of machine this is.
#if defined(__aarch64__)
    EXPECT_EQ(s.optimizer()->message(), "Measured on this ARM64 Linux machine.");
#else
    EXPECT_EQ(s.optimizer()->message(), "Measured on this x86-64 Linux machine.");
#endif
    EXPECT_EQ(s.diagnostics()->selfTestLines(), QStringList({"PASS writer", "PASS telemetry"}));
    EXPECT_EQ(s.diagnostics()->selfTestPassed(), true);
    EXPECT_FALSE(s.steamLibrary()->selectedGameID()) << "no Red Dead Redemption 2 in the library";

    // Without the flush a write still waiting could create a file just after the check had passed.
    s.flushWrites();
    for (const char* file :
         {statefiles::kBenchmarkHistoryFile, statefiles::kRunHistoryFile, statefiles::kGameOverridesFile})
        EXPECT_FALSE(fs::exists(supportFile(file))) << file;
}

TEST_F(StoreShowcaseTest, RealDataWins) {
    TolvaneStore& s = make();
    model::BenchmarkReport real;
    real.cpuIntegerScore = 42;
    real.memoryGBps = 12;
    real.timestamp = model::fromUnixSeconds(1'700'000'000);
    // Puts a report in place before the samples are asked for, so the store has a measurement of
    // its own to keep.
    s.optimizer()->seedShowcase(real, model::GameProfile{});
    telemetry::TelemetrySummary latest;
    latest.averageFPS = 33;
    s.histories()->setLatestTelemetry(latest);
    catalogue::PerGameOverride own;
    // Only the resolution is set. Comparing the whole override at the end shows that no other
    // field of the sample entry was merged into it.
    own.resolution = "1280x720";
    s.setGameOverride(1174180, own);

    s.prepareShowcaseDataForShots();
    EXPECT_EQ(s.optimizer()->report()->cpuIntegerScore, 42);
    ASSERT_EQ(s.histories()->benchmarkHistory().size(), 2U);
    EXPECT_EQ(s.histories()->benchmarkHistory()[0], real);
    // The sample report that accompanies a measurement still fills the second place behind the
    // real one.
    EXPECT_EQ(s.histories()->benchmarkHistory()[1].cpuIntegerScore, 374900000.0);
    EXPECT_EQ(s.histories()->latestTelemetry()->averageFPS, 33);
    EXPECT_TRUE(s.histories()->runHistory().empty()) << "a store with a latest summary keeps its empty history";
    EXPECT_EQ(s.gameOverride(1174180), own);
}

TEST_F(StoreShowcaseTest, TheShowcaseGameIsSelectedWhenTheLibraryHasIt) {
    SteamGame rdr;
    rdr.appID = 1174180;
    rdr.name = "Red Dead Redemption 2";
    rdr.installState = steam::InstallState::Installed;
    scanned.games = {rdr};
    TolvaneStore& s = make();
    s.refreshEverything(false);
    // The games arrive some time after refreshEverything returns. Asking for the showcase earlier
    // would find no matching game and select nothing, as in the empty store above.
    ASSERT_TRUE(optimize::testing::eventually([&] { return s.steamLibrary()->games().size() == 1; }));
    s.prepareShowcaseDataForShots();
    EXPECT_EQ(s.steamLibrary()->selectedGameID(), 1174180U);
    ASSERT_TRUE(s.optimizer()->selectedGame());
    EXPECT_EQ(s.optimizer()->selectedGame()->appID, 1174180U);
}

TEST_F(StoreShowcaseTest, KitsAreBuiltOnlyForListedGamesWithoutOneAndTheListIsSavedOnce) {
    TolvaneStore& s = make();
    importer::ImportedGame present;
    present.title = "Present";
    present.targetPath = folder.write("games/present/present.exe", testing::pe32()).string();
    importer::ImportedGame gone;
    gone.title = "Gone";
    // This path is composed but no file is written there, which makes it the missing target.
    gone.targetPath = (folder.path() / "games/gone/gone.exe").string();
    s.setImportedGames({present, gone});
    s.flushWrites();
    // setImportedGames has already saved the list. With that file deleted, its return after the
    // sync proves that the sync wrote it.
    fs::remove(supportFile(statefiles::kImportedGamesFile));

    s.syncPrebuiltMetadataForShots();
    EXPECT_TRUE(s.importedGames()[0].metadata);
    EXPECT_FALSE(s.importedGames()[1].metadata) << "a target that is gone is skipped";
    s.flushWrites();
    ASSERT_TRUE(fs::exists(supportFile(statefiles::kImportedGamesFile)));

    // The same deletion before a second call: one game now has its metadata and the other still
    // has no target, so there is nothing to add and the file must stay away.
    fs::remove(supportFile(statefiles::kImportedGamesFile));
    s.syncPrebuiltMetadataForShots();
    s.flushWrites();
    EXPECT_FALSE(fs::exists(supportFile(statefiles::kImportedGamesFile))) << "nothing new: the list is not rewritten";
}

}  // namespace
}  // namespace tolvane::app
