/*
 * Checks how sealed ledger entries become levels, local achievements and gamer points.
 * LedgerBuilder seals entries in memory, progressOf condenses them into the summary of one game,
 * and the last tests hand such summaries, Steam counts and the raw entries to
 * computeGamerLevelStatus. The level curve is tested first on bare totals, since the combined
 * status reads its level from a total too. Calls on the builder are order-dependent, because an
 * entry's time and chain link both come from the entries before it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ledger/GamerLevelStatus.h"
#include "core/ledger/LevelCurve.h"
#include "core/ledger/LocalProgress.h"
#include "core/ledger/ProfileLedger.h"

namespace tolvane::ledger {
namespace {

// Used for sealing only; no test here verifies a signature with it.
const std::vector<std::uint8_t> kLevelKey(32, 0x11);
constexpr std::int64_t kStart = 1'700'000'000;
const std::string kGame = "local:/games/harbor/harbor.exe";

// The expected values are level, points into it and width, in that order: a total of 1000 gives
// {10, 0, 200}, so level 10 has just begun and is 200 points wide.
struct CurveCase {
    std::int64_t total;
    LevelProgress expected;
};

class LevelCurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(LevelCurveValues, GiveLevelPointsIntoItAndItsWidth) {
    EXPECT_EQ(levelAndProgress(GetParam().total), GetParam().expected) << GetParam().total;
}

// Level width grows by 100 after every ten levels: levels 0 to 9 cost 100 each, so level 10 starts
// at 1000, level 20 at 1000 + 10 * 200 = 3000 and level 30 at 6000. In the last case 44 blocks of
// ten cost 990000; the remaining 10000 pay for two levels of 4500 and leave 1000, hence {442,
// 1000, 4500}. A negative total counts as zero.
INSTANTIATE_TEST_SUITE_P(Worked, LevelCurveValues,
                         ::testing::Values(CurveCase{-50, {0, 0, 100}}, CurveCase{0, {0, 0, 100}},
                                           CurveCase{99, {0, 99, 100}}, CurveCase{100, {1, 0, 100}},
                                           CurveCase{999, {9, 99, 100}}, CurveCase{1000, {10, 0, 200}},
                                           CurveCase{2999, {19, 199, 200}}, CurveCase{3000, {20, 0, 300}},
                                           CurveCase{5999, {29, 299, 300}}, CurveCase{6000, {30, 0, 400}},
                                           CurveCase{10000, {40, 0, 500}}, CurveCase{55000, {100, 0, 1100}},
                                           CurveCase{1000000, {442, 1000, 4500}}));

// No exact level is expected for totals this large. What must hold is that the arithmetic does not
// overflow into a negative remainder or a zero width, and that the width stays a multiple of 100.
TEST(LevelCurve, StaysConsistentUpToTheLargestTotal) {
    for (const std::int64_t total : {std::int64_t{999'999'999'999}, std::numeric_limits<std::int64_t>::max()}) {
        const LevelProgress progress = levelAndProgress(total);
        EXPECT_GE(progress.intoLevel, 0);
        EXPECT_GT(progress.needed, 0);
        EXPECT_EQ(progress.needed % 100, 0);
        // The remainder is bounded by ten level widths, the cost of a whole block of ten levels,
        // not by a single width.
        EXPECT_LT(progress.intoLevel, progress.needed * 10);
    }
}

// Session and save entries of one game, sealed in order, without the daily cap getting in the way.
class LedgerBuilder {
public:
    // Each session requests two points whatever its length, while the local achievements go by the
    // seconds. Passing another key puts a different game's session into the same chain.
    LedgerBuilder& session(std::int64_t seconds, const std::string& key = kGame,
                           EventKind kind = EventKind::VerifiedSession) {
        return add({nextTime(), kind, key, "Harbor", "unknown", "", seconds, 2});
    }
    // A save entry carries no time and no points; its binary field holds the filler text
    // "save-only", so the save hash is the only evidence in it.
    LedgerBuilder& save(const std::string& hash) {
        return add({nextTime(), EventKind::VerifiedSaveBackup, kGame, "Harbor", "save-only", hash, 0, 0});
    }
    LedgerBuilder& binary(const std::string& hash) {
        return add({nextTime(), EventKind::VerifiedBinary, kGame, "Harbor", hash, "", 0, 0});
    }
    const std::vector<SealedEntry>& entries() const { return entries_; }

private:
    // Steps of 100,000 seconds are longer than a day of 86,400, so no earlier entry falls into the
    // window that limits a new session's points. Times depend only on the number of entries, which
    // keeps them the same on every run.
    std::int64_t nextTime() { return kStart + 100'000 * static_cast<std::int64_t>(entries_.size()); }
    LedgerBuilder& add(const SealRequest& request) {
        // The entry is sealed against the chain so far and only then appended, so it gets the next
        // sequence number and a link to its predecessor.
        entries_.push_back(sealNextEntry(entries_, request, kLevelKey));
        return *this;
    }
    std::vector<SealedEntry> entries_;
};

LocalGameProgressSummary progressOf(const LedgerBuilder& ledger, const SavedGameVaultRecord* record = nullptr) {
    return localGameProgress(kGame, "Harbor", ledger.entries(), record);
}

// The result refers into the summary, so it must not be used after the summary is destroyed or
// assigned anew. An unknown id throws and ends the test with that id in the message.
const LocalGameAchievement& achievement(const LocalGameProgressSummary& summary, std::string_view id) {
    for (const LocalGameAchievement& a : summary.achievements) {
        if (a.id == id) return a;
    }
    throw std::runtime_error("no achievement " + std::string(id));
}

TEST(LocalProgress, AGameWithoutEntriesHasEverythingLocked) {
    const LocalGameProgressSummary summary = progressOf(LedgerBuilder());
    ASSERT_EQ(summary.achievements.size(), 8u);
    // The order of the ids is fixed as well, which lets other tests reach achievements by index.
    const std::vector<std::string> ids = {"first_real_session", "career_save_evolved", "one_hour_driver",
                                          "three_hour_runner",  "five_hour_veteran",   "ten_hour_specialist",
                                          "twenty_hour_master", "hall_of_fame"};
    std::int64_t rewards = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(summary.achievements[i].id, ids[i]);
        EXPECT_FALSE(summary.achievements[i].unlocked);
        EXPECT_FALSE(summary.achievements[i].unlockedAt);
        rewards += summary.achievements[i].xpReward;
    }
    // The sum of all eight rewards, and so what earnedXP gives once a game has everything
    // unlocked.
    EXPECT_EQ(rewards, 205);
    EXPECT_EQ(achievement(summary, "first_real_session").evidenceNote, "0 / 15 verified min");
    // Twenty hours are 20 * 60 = 1,200 minutes; the target is written with a thousands separator.
    EXPECT_EQ(achievement(summary, "twenty_hour_master").evidenceNote, "0 / 1,200 verified min");
    EXPECT_EQ(achievement(summary, "career_save_evolved").evidenceNote, "Save in-game to track progress");
    EXPECT_EQ(summary.verifiedMinutes, 0);
    EXPECT_FALSE(summary.binarySHA256);
    EXPECT_EQ(summary.earnedXP(), 0);
    EXPECT_EQ(summary.roundedPercent(), 0);
    EXPECT_EQ(summary.formattedPercent(), "0%");
}

// The seconds are the total for the game under test, and withSave puts one sealed save ahead of
// the sessions. The unlocked ids are in summary order. The first note belongs to the
// fifteen-minute achievement and goes on counting after it unlocks, as in "60 / 15".
struct ThresholdCase {
    const char* name;
    std::int64_t seconds;
    bool withSave;
    std::vector<std::string> unlocked;
    std::string firstNote;

    friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }
};

class LocalProgressThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(LocalProgressThresholds, UnlockTheTimedAchievements) {
    const ThresholdCase& c = GetParam();
    LedgerBuilder ledger;
    if (c.withSave) ledger.save("aa");
    // The game's time is split over two sessions with one second of another game between them. For
    // 900 this gives 899 + 1 = 900 seconds, which reaches 15 minutes only if seconds are added up
    // before they are turned into minutes. For 899 the total would wrongly reach 900 if the other
    // game's second were counted.
    ledger.session(c.seconds - 1).session(1, "local:/games/other.exe").session(1);
    const LocalGameProgressSummary summary = progressOf(ledger);
    std::vector<std::string> unlocked;
    for (const LocalGameAchievement& a : summary.achievements) {
        if (!a.unlocked) continue;
        unlocked.push_back(a.id);
        // Every timed achievement carries the last session's date.
        EXPECT_EQ(a.unlockedAt, model::fromUnixSeconds(static_cast<double>(ledger.entries().back().timestampEpoch)));
    }
    EXPECT_EQ(unlocked, c.unlocked);
    EXPECT_EQ(summary.achievements[0].evidenceNote, c.firstNote);
    EXPECT_EQ(summary.verifiedSessionCount, 2);
}

// The top achievement needs 30 hours, 108000 seconds, and also a sealed save. Two cases each miss
// one of these: 107999 seconds round down to 1799 minutes despite the save, and the full time
// without a save is not enough. A single save does not unlock career_save_evolved, so that id
// appears in no list.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalProgressThresholds,
    ::testing::Values(ThresholdCase{"below15min", 899, false, {}, "14 / 15 verified min"},
                      ThresholdCase{"at15min", 900, false, {"first_real_session"}, "15 / 15 verified min"},
                      ThresholdCase{
                          "at1h", 3600, false, {"first_real_session", "one_hour_driver"}, "60 / 15 verified min"},
                      ThresholdCase{"justBelow30h",
                                    107999,
                                    true,
                                    {"first_real_session", "one_hour_driver", "three_hour_runner", "five_hour_veteran",
                                     "ten_hour_specialist", "twenty_hour_master"},
                                    "1799 / 15 verified min"},
                      ThresholdCase{"at30hWithoutSave",
                                    108000,
                                    false,
                                    {"first_real_session", "one_hour_driver", "three_hour_runner", "five_hour_veteran",
                                     "ten_hour_specialist", "twenty_hour_master"},
                                    "1800 / 15 verified min"},
                      ThresholdCase{"at30hWithSave",
                                    108000,
                                    true,
                                    {"first_real_session", "one_hour_driver", "three_hour_runner", "five_hour_veteran",
                                     "ten_hour_specialist", "twenty_hour_master", "hall_of_fame"},
                                    "1800 / 15 verified min"}));

// LedgerByGame must agree with a scan of the full chain, even when the entries of two games
// alternate. A key without entries gives an empty summary instead of failing.
TEST(LocalProgress, GroupedLedgerGivesTheSameSummaries) {
    LedgerBuilder ledger;
    ledger.binary("f00d").session(900).save("aa").session(4000, "local:/games/other.exe").save("bb").session(3000);
    const LedgerByGame byGame(ledger.entries());
    EXPECT_EQ(byGame.progress(kGame, "Harbor", nullptr), progressOf(ledger));
    EXPECT_EQ(byGame.progress("local:/games/other.exe", "Other", nullptr),
              localGameProgress("local:/games/other.exe", "Other", ledger.entries(), nullptr));
    EXPECT_EQ(byGame.progress("local:/none.exe", "None", nullptr).verifiedSessionCount, 0);
}

// Sealing "aa" twice counts as one state of the save, so it takes a different hash to show
// progress. The unlock then carries the time of the "bb" entry that made the second distinct hash.
TEST(LocalProgress, SaveEvolutionCountsDistinctSealedHashes) {
    LedgerBuilder ledger;
    ledger.save("aa").save("aa");
    LocalGameProgressSummary summary = progressOf(ledger);
    EXPECT_EQ(summary.saveEvolutionCount, 1);
    EXPECT_FALSE(achievement(summary, "career_save_evolved").unlocked);
    EXPECT_EQ(achievement(summary, "career_save_evolved").evidenceNote,
              "Initial save backed up · play & save to progress");
    ledger.save("bb");
    summary = progressOf(ledger);
    const LocalGameAchievement& evolved = achievement(summary, "career_save_evolved");
    EXPECT_TRUE(evolved.unlocked);
    EXPECT_EQ(evolved.evidenceNote, "2 distinct verified saves");
    EXPECT_EQ(evolved.unlockedAt, model::fromUnixSeconds(static_cast<double>(ledger.entries().back().timestampEpoch)));
}

TEST(LocalProgress, TheVaultRecordCountsOnlyWhenItsDigestWasSealed) {
    LedgerBuilder ledger;
    // The first binary entry is empty and must be skipped; of the two real hashes the earlier one,
    // "f00d", is reported. The only sealed save is "aa", so a record with digest "bb" has no
    // evidence in the chain, and its paths, file count and size stay out of the summary.
    ledger.binary("").binary("f00d").binary("beef").save("aa");
    SavedGameVaultRecord record{kGame, "Harbor", "/saves/harbor", "/vault/Saves/Harbor/Latest", {}, 3, 4096, "bb", 2};
    LocalGameProgressSummary summary = progressOf(ledger, &record);
    EXPECT_EQ(summary.binarySHA256, "f00d");
    EXPECT_FALSE(summary.vaultBackupPath);
    EXPECT_FALSE(summary.saveFolderPath);
    EXPECT_EQ(summary.saveFileCount, 0);
    EXPECT_EQ(summary.saveTotalBytes, 0);
    record.combinedSHA256 = "aa";
    summary = progressOf(ledger, &record);
    EXPECT_EQ(summary.vaultBackupPath, "/vault/Saves/Harbor/Latest");
    EXPECT_EQ(summary.saveFolderPath, "/saves/harbor");
    EXPECT_EQ(summary.saveFileCount, 3);
    EXPECT_EQ(summary.saveTotalBytes, 4096);
}

// One of eight achievements is 12.5 percent and must give 13; rounding halves to even would give
// 12. Three of eight are 37.5 percent and give 38.
TEST(LocalProgress, PercentTextsRoundHalvesUp) {
    LedgerBuilder ledger;
    ledger.session(900);
    EXPECT_EQ(progressOf(ledger).roundedPercent(), 13);
    EXPECT_EQ(progressOf(ledger).formattedPercent(), "13%");
    // Brings the total to exactly 10800 seconds, three hours, which unlocks the 15-minute,
    // one-hour and three-hour achievements.
    ledger.session(10800 - 900);
    EXPECT_EQ(progressOf(ledger).unlockedCount(), 3);
    EXPECT_EQ(progressOf(ledger).roundedPercent(), 38);
    EXPECT_EQ(progressOf(ledger).formattedPercent(), "38%");
    ledger.save("aa").save("bb").session(108000);
    EXPECT_EQ(progressOf(ledger).roundedPercent(), 100);
    EXPECT_EQ(progressOf(ledger).earnedXP(), 205);
}

// A value that is not known leaves its key out altogether instead of writing null or an empty
// text. The keys are sorted inside the nested achievement objects too, as "detail" before
// "evidenceNote" shows.
TEST(AchievementMirror, WritesSortedKeysAndLeavesUnknownsOut) {
    const std::string text = achievementMirrorText(progressOf(LedgerBuilder()));
    EXPECT_EQ(text.find("binarySHA256"), std::string::npos);
    EXPECT_EQ(text.find("vaultBackupPath"), std::string::npos);
    EXPECT_EQ(text.find("unlockedAt"), std::string::npos);
    EXPECT_LT(text.find("\"achievements\""), text.find("\"completionPercent\""));
    EXPECT_LT(text.find("\"completionPercent\""), text.find("\"title\": \"Harbor\""));
    EXPECT_LT(text.find("\"detail\""), text.find("\"evidenceNote\""));
    LedgerBuilder ledger;
    ledger.binary("f00d").session(900);
    const std::string unlocked = achievementMirrorText(progressOf(ledger));
    EXPECT_NE(unlocked.find("\"binarySHA256\": \"f00d\""), std::string::npos);
    // Only year and month are compared: the session's time lies in the middle of the month, so the
    // time zone cannot change this prefix.
    EXPECT_NE(unlocked.find("\"unlockedAt\": \"2023-11-"), std::string::npos);
}

// The name stays unset, so a title for such a game has to come from the lookup or from the app id.
steam::SteamAchievementProgress steamGame(std::uint32_t appID, std::int64_t unlocked, std::int64_t total) {
    steam::SteamAchievementProgress progress;
    progress.appID = appID;
    progress.unlockedCount = unlocked;
    progress.totalCount = total;
    return progress;
}

// Each unlocked achievement gives 10 points and a complete game 100 more: 12 * 10 + 100 = 220, but
// 5 * 10 = 50. With a total of zero nothing is awarded, even for three unlocked.
TEST(SteamPoints, FollowTheUnlockedCount) {
    EXPECT_EQ(steamGame(1, 12, 12).achievementPoints(), 220);
    EXPECT_EQ(steamGame(1, 5, 12).achievementPoints(), 50);
    EXPECT_EQ(steamGame(1, 0, 12).achievementPoints(), 0);
    EXPECT_EQ(steamGame(1, 3, 0).achievementPoints(), 0);
}

TEST(GamerLevel, OnlyInstallersAndNothingElseIsLevelZero) {
    const GamerLevelStatus status = computeGamerLevelStatus({});
    EXPECT_EQ(status, GamerLevelStatus{});
    EXPECT_FALSE(status.bestGameTitle);
    EXPECT_EQ(status.xpNeededForNextLevel, 100);
}

// Game 30 claims four unlocked of zero and must not count anywhere. The others give 12 + 0 + 1 =
// 13 unlocked of 12 + 12 + 8 = 32 tracked. Points are 220 from Steam, 10 for the local 15-minute
// achievement and 2 sealed with the console session: 232, which is level 2 with 32 points into it.
TEST(GamerLevel, AddsSteamLocalAndConsolePoints) {
    const std::vector<steam::SteamAchievementProgress> steam = {steamGame(10, 12, 12), steamGame(20, 0, 12),
                                                                steamGame(30, 4, 0)};
    LedgerBuilder ledger;
    ledger.session(900).session(4000, "console:nes:Zap", EventKind::ConsoleOrWebSession);
    const std::vector<LocalGameProgressSummary> local = {progressOf(ledger)};
    GamerLevelInputs inputs{
        steam, 42, [](std::uint32_t id) { return "Looked up " + std::to_string(id); }, local, ledger.entries(), 3};
    const GamerLevelStatus status = computeGamerLevelStatus(inputs);
    EXPECT_EQ(status.steamXP, 220);
    EXPECT_EQ(status.localDiscXP, 10);
    EXPECT_EQ(status.consoleWebXP, 2);
    EXPECT_EQ(status.totalXP, 232);
    EXPECT_EQ(status.level, 2);
    EXPECT_EQ(status.xpIntoCurrentLevel, 32);
    EXPECT_EQ(status.totalAchievementsUnlocked, 13);
    EXPECT_EQ(status.totalAchievementsTracked, 32);
    EXPECT_DOUBLE_EQ(status.overallCompletionPercent, 13.0 / 32.0 * 100.0);
    EXPECT_EQ(status.bestGameTitle, "Looked up 10");
    EXPECT_EQ(status.bestGamePoints, 220);
    EXPECT_EQ(status.bestGamePercent, 100);
    EXPECT_EQ(status.verifiedChainEvents, 2);
    // The chain handed over contains accepted entries only, so the number of rejected ones is a
    // separate input and is passed through.
    EXPECT_EQ(status.rejectedTamperedEvents, 3);
    EXPECT_EQ(status.steamPlayerLevel, 42);
}

TEST(GamerLevel, EqualPointsGoToTheHigherPercentThenTheFirstSeen) {
    // 2 of 3 Steam achievements: 20 points, 67 %. The local game: 20 points from two achievements, 25 %.
    LedgerBuilder ledger;
    ledger.session(900).save("aa").save("bb");
    // 10 points for the first session plus 15 for the evolved save, before the rewards are altered
    // below.
    ASSERT_EQ(progressOf(ledger).earnedXP(), 25);
    const std::vector<steam::SteamAchievementProgress> steam = {steamGame(7, 2, 30)};
    std::vector<LocalGameProgressSummary> local = {progressOf(ledger)};
    // Locking the second achievement takes its 15 points away, and raising the first to 20 makes
    // the local game draw level with Steam's 2 * 10. One of eight unlocked is then 13 percent.
    local[0].achievements[1].unlocked = false;
    local[0].achievements[1].xpReward = 15;
    local[0].achievements[0].xpReward = 20;
    local[0].title = "Harbor";
    GamerLevelInputs inputs{steam, std::nullopt, nullptr, local, {}, 0};
    // Steam: 20 points at 7 %; local: 20 points at 13 %: the local game wins on percent.
    EXPECT_EQ(computeGamerLevelStatus(inputs).bestGameTitle, "Harbor");
    // Still 20 points, but two of three is 67 percent, so the Steam game now beats the local 13
    // percent.
    const std::vector<steam::SteamAchievementProgress> steamAhead = {steamGame(7, 2, 3)};
    inputs.steamAchievements = steamAhead;
    // The Steam game without a lookup or a name is "Steam App " and its id.
    EXPECT_EQ(computeGamerLevelStatus(inputs).bestGameTitle, "Steam App 7");
}

}  // namespace
}  // namespace tolvane::ledger
