#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/bottlesteam/SteamRootFacts.h"
#include "app/crossover/steam/BottleSteamAccount.h"
#include "app/files/StateFiles.h"
#include "tests/app/optimize/BottleFixture.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::bottlesteam {
namespace {

namespace fs = std::filesystem;
using optimize::testing::BottleFixture;

std::uint32_t idOf(const std::string& key) { return static_cast<std::uint32_t>(std::stoul(key)); }

class BottleSteamFacts : public ::testing::Test {
protected:
    BottleFixture fixture;
    fs::path bottleSteam = fixture.root(0);
    SteamRoots roots{fixture.root(0), fixture.root(1)};
};

TEST_F(BottleSteamFacts, SignedInAccountIsTheMostRecentOfThree) {
    const auto account = signedInSteamAccount(bottleSteam);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->accountName, *fixture.expected().get("account")->as_str());
    EXPECT_FALSE(signedInSteamAccount(fixture.root(1))) << "no loginusers.vdf in the Whisky bottle";
}

TEST_F(BottleSteamFacts, CloudStatesFollowTheNewestFileThatKnowsEachApp) {
    std::map<std::uint32_t, bool> expected;
    for (const auto& member : *fixture.expected().get("cloud")->as_object()) {
        expected[idOf(member.key)] = *member.value.as_bool();
    }
    EXPECT_EQ(steamCloudStates(bottleSteam, {1174180, 292030, 440}), expected) << "440 is in no file: absent";
    EXPECT_TRUE(steamCloudStates(bottleSteam, {}).empty());
    EXPECT_TRUE(steamCloudStates(fixture.dir() / "nowhere", {1174180}).empty());
}

TEST_F(BottleSteamFacts, PlayTimeTakesTheLargerFiguresAndLaterDateAcrossAccountsAndRoots) {
    const auto records = steamPlaytimeRecords(roots);
    const auto& expected = *fixture.expected().get("playtime")->as_object();
    ASSERT_EQ(records.size(), expected.size());
    for (const auto& member : expected) {
        SCOPED_TRACE(member.key);
        const auto& figures = *member.value.as_array();
        const auto record = records.find(idOf(member.key));
        ASSERT_NE(record, records.end());
        EXPECT_EQ(record->second.playtimeMinutes, *figures[0].as_i64());
        EXPECT_EQ(record->second.playtime2WeeksMinutes, *figures[1].as_i64());
        if (figures[2].isNull()) {
            EXPECT_FALSE(record->second.lastPlayedUnixSeconds);
        } else {
            EXPECT_EQ(record->second.lastPlayedUnixSeconds, figures[2].as_number());
        }
    }
}

TEST_F(BottleSteamFacts, LevelComesFromTheNewestVisibleFileThatHoldsOne) {
    EXPECT_EQ(steamPlayerLevel(roots), fixture.expected().get("level")->as_i64());
    EXPECT_FALSE(steamPlayerLevel({fixture.root(1)})) << "the Whisky account's file holds no level";
    EXPECT_FALSE(steamPlayerLevel({}));
}

TEST_F(BottleSteamFacts, AppInfoOfTheFirstRootWins) {
    const auto summaries = steamAppInfoNames(roots);
    const auto& expected = *fixture.expected().get("appInfoNames")->as_object();
    ASSERT_EQ(summaries.size(), expected.size());
    for (const auto& member : expected) EXPECT_EQ(summaries.at(idOf(member.key)).name, *member.value.as_str());
    EXPECT_EQ(steamAppInfoNames({fixture.root(1), fixture.root(0)}).at(1174180).name, "Other Name");
}

TEST_F(BottleSteamFacts, AchievementsTakeTheNewestStatisticsThenTheRootWithMoreUnlocked) {
    const auto progress = steamAchievementProgress(roots);
    const auto& expected = *fixture.expected().get("achievements")->as_object();
    ASSERT_EQ(progress.size(), expected.size());
    for (const auto& member : expected) {
        const auto& game = progress.at(idOf(member.key));
        EXPECT_EQ(game.unlockedCount, *member.value.get("unlocked")->as_i64());
        EXPECT_EQ(game.totalCount, *member.value.get("total")->as_i64());
    }
    // Within the bottle alone the newer of the two accounts' files counts (3 unlocked, not 1).
    EXPECT_EQ(steamAchievementProgress({fixture.root(0)}).at(1174180).unlockedCount, 3);
    // A tie keeps the first root's copy; without statistics nothing is unlocked.
    fs::remove(fixture.root(1) / "appcache/stats/UserGameStats_13_1174180.bin");
    const auto withoutStats = steamAchievementProgress({fixture.root(1), fixture.root(0)});
    EXPECT_EQ(withoutStats.at(1174180).unlockedCount, 3);
    EXPECT_EQ(steamAchievementProgress({fixture.root(1)}).at(1174180).unlockedCount, 0);
}

TEST(BottleSteamRoots, NoRootsGiveNothing) {
    EXPECT_TRUE(steamPlaytimeRecords({}).empty());
    EXPECT_TRUE(steamAppInfoNames({}).empty());
    EXPECT_TRUE(steamAchievementProgress({}).empty());
}

// The offline rewrite: never while Steam might be running.
class OfflineModeSync : public BottleSteamFacts {
protected:
    fs::path loginUsers = loginUsersFile(bottleSteam);
    std::string original = tolvane::testing::readFile(loginUsers);
    fs::file_time_type originalTime = fs::last_write_time(loginUsers);

    void expectUntouched() {
        EXPECT_EQ(tolvane::testing::readFile(loginUsers), original);
        EXPECT_EQ(fs::last_write_time(loginUsers), originalTime);
    }
};

ProcessCommandLines listing(std::optional<std::vector<std::string>> lines) {
    return [lines] { return lines; };
}

TEST_F(OfflineModeSync, NothingIsWrittenWhileSteamRunsOrTheProcessesCannotBeListed) {
    const std::vector<std::pair<const char*, ProcessCommandLines>> cases = {
        {"steam.exe runs",
         listing(std::vector<std::string>{"/usr/bin/bash", R"(C:\Program Files (x86)\Steam\steam.exe -silent)"})},
        {"listing failed", listing(std::nullopt)},
    };
    for (const auto& [name, processes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(syncSteamOfflineModeIfNeeded(bottleSteam, true, processes));
        expectUntouched();
    }
}

TEST_F(OfflineModeSync, RewritesOnceThenFindsTheFileInTheWantedState) {
    const auto quiet = listing(std::vector<std::string>{"/usr/bin/bash", "grep steam.exe"});
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline);
        EXPECT_TRUE(syncSteamOfflineModeIfNeeded(bottleSteam, offline, quiet));
        EXPECT_EQ(signedInSteamAccount(bottleSteam)->wantsOfflineMode, offline);
        const std::string written = tolvane::testing::readFile(loginUsers);
        const fs::file_time_type writtenAt = fs::last_write_time(loginUsers);
        EXPECT_FALSE(syncSteamOfflineModeIfNeeded(bottleSteam, offline, quiet));
        EXPECT_EQ(tolvane::testing::readFile(loginUsers), written);
        EXPECT_EQ(fs::last_write_time(loginUsers), writtenAt);
    }
    EXPECT_FALSE(syncSteamOfflineModeIfNeeded(fixture.root(1), true, quiet)) << "no loginusers.vdf";
}

// A file cut off partway is left as it is, with a copy beside it, and told once to whoever shows set-aside files,
// though every Steam start meets it again.
TEST_F(OfflineModeSync, AFileCutOffIsLeftAsItIsAndToldOnce) {
    const std::string cut = original.substr(0, original.size() / 2);
    {
        std::ofstream out(loginUsers, std::ios::binary | std::ios::trunc);
        out << cut;
    }
    (void)statefiles::takeSetAside(bottleSteam);
    const auto quiet = listing(std::vector<std::string>{"/usr/bin/bash"});
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(syncSteamOfflineModeIfNeeded(bottleSteam, true, quiet));
        EXPECT_EQ(tolvane::testing::readFile(loginUsers), cut);
    }
    const std::vector<statefiles::SetAsideFile> told = statefiles::takeSetAside(bottleSteam);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].file, loginUsers);
    EXPECT_TRUE(told[0].leftAsItIs);
    EXPECT_EQ(statefiles::setAsideBanner(told, bottleSteam),
              "Some of Tolvane's files could not be read: config/loginusers.vdf could not be read whole (it looks "
              "damaged) and Steam's offline mode was not set, so it was left as it is, with a copy beside it.");
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(loginUsers.parent_path())) {
        copies += entry.path().filename().string().starts_with("loginusers.vdf.unreadable-");
    }
    EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace tolvane::app::bottlesteam
