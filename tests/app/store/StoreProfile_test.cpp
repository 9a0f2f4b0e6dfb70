/*
 * Checks what the store and its profile manager make of Steam progress, imported games and played
 * sessions: level status, banners, backups and sealed ledger entries. The tests share the
 * fixture's scan, folder and clock; scan data is filled in before the rescan that reads it, and
 * files read at start are written before `makeStore`. Time passes by raising `uptime`, so an
 * hour's session needs no waiting. Work that ends later is awaited through signal spies set up
 * before it begins.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/profile/GamerProfileFixture.h"

namespace tolvane::app::gamer {
namespace {

using importer::ImportedGameKind;
using testing::GamerProfileTest;
using testing::importedGame;
using testing::progress;

struct LevelStatusCase {
    const char* name;
    std::vector<steam::SteamAchievementProgress> steam;
    // Not part of what `status` builds; the test copies it into the expected result, so each case
    // states it once.
    std::optional<std::int64_t> steamLevel;
    std::vector<ImportedGameKind> imported;
    int consoleHours;
    ledger::GamerLevelStatus expected;

    friend void PrintTo(const LevelStatusCase& c, std::ostream* os) { *os << c.name; }
};

// Derives the total and the percentage so that a case can't contradict itself: 25 unlocked of 50
// tracked gives 50.0, and nothing tracked gives 0 instead of a division by zero. The Steam player
// level is left unset.
ledger::GamerLevelStatus status(std::int64_t steamXP, std::int64_t consoleXP, std::int64_t level,
                                std::int64_t intoLevel, std::int64_t needed, std::int64_t unlocked,
                                std::int64_t tracked, std::optional<std::string> best, std::int64_t bestPercent,
                                std::int64_t bestPoints, std::int64_t events) {
    ledger::GamerLevelStatus result;
    result.steamXP = steamXP;
    result.consoleWebXP = consoleXP;
    result.totalXP = steamXP + consoleXP;
    result.level = level;
    result.xpIntoCurrentLevel = intoLevel;
    result.xpNeededForNextLevel = needed;
    result.totalAchievementsUnlocked = unlocked;
    result.totalAchievementsTracked = tracked;
    result.overallCompletionPercent =
        tracked > 0 ? static_cast<double>(unlocked) / static_cast<double>(tracked) * 100.0 : 0.0;
    result.bestGameTitle = std::move(best);
    result.bestGamePercent = bestPercent;
    result.bestGamePoints = bestPoints;
    result.verifiedChainEvents = events;
    return result;
}

// Takes only the parameter interface, because `TestWithParam` would bring in a second
// `::testing::Test` base beside the fixture's.
class StoreLevelStatus : public GamerProfileTest, public ::testing::WithParamInterface<LevelStatusCase> {};

// The store's level status over its Steam data, its imported games (installers left out) and the sealed console
// sessions; the best Steam game is named by the store's lookup (the library's name before the achievements' own).
TEST_P(StoreLevelStatus, AddsUpEverySource) {
    const LevelStatusCase& c = GetParam();
    // Only game 20 is in the library, so it goes by "Library Twenty" whatever its achievements
    // say. Game 10 falls back to its achievements' name, or to "Steam App 10" when they give none.
    scan.games = {app::testing::steamGame(20, "Library Twenty")};
    scan.steamLevel = c.steamLevel;
    for (const auto& entry : c.steam) scan.achievements[entry.appID] = entry;
    makeStore();
    rescan(*store);
    std::vector<importer::ImportedGame> games;
    for (std::size_t index = 0; index < c.imported.size(); ++index) {
        games.push_back(importedGame(folder.path() / ("game" + std::to_string(index) + ".exe"),
                                     "Game " + std::to_string(index), c.imported[index]));
    }
    store->setImportedGames(games);
    // Each hour is sealed as its own event worth 15 XP, so three hours give 45 XP and 3 events.
    for (int hour = 0; hour < c.consoleHours; ++hour) playConsole(3600);
    ledger::GamerLevelStatus expected = c.expected;
    expected.steamPlayerLevel = c.steamLevel;
    EXPECT_EQ(store->gamerLevelStatus(), expected);
}

// The expected points follow from 10 for an unlock and 100 more for a completed game: 10 of 10
// gives 200 and 15 of 40 gives 150, together 350, which is level 3 with 50 points into it. In the
// third case both games have 200 points, so 100 percent beats 67. In the last, 600 + 400 + 45 is
// 1045: ten levels of 100 are filled, 45 points remain, and the next level needs 200.
INSTANTIATE_TEST_SUITE_P(
    GamerProfile, StoreLevelStatus,
    ::testing::Values(
        LevelStatusCase{"nothing", {}, std::nullopt, {}, 0, status(0, 0, 0, 0, 100, 0, 0, std::nullopt, 0, 0, 0)},
        LevelStatusCase{"Steam games",
                        {progress(10, 10, 10, true, "Ten"), progress(20, 15, 40, true, "Ignored Name")},
                        42,
                        {},
                        0,
                        status(350, 0, 3, 50, 100, 25, 50, "Ten", 100, 200, 0)},
        LevelStatusCase{"the best by points, then by rounded percent, named by the library",
                        {progress(10, 20, 30), progress(20, 10, 10, true, "Ignored Name")},
                        std::nullopt,
                        {},
                        0,
                        status(400, 0, 4, 0, 100, 30, 40, "Library Twenty", 100, 200, 0)},
        LevelStatusCase{"games without achievements or unlocks",
                        {progress(30, 0, 0), progress(20, 0, 5)},
                        std::nullopt,
                        {},
                        0,
                        status(0, 0, 0, 0, 100, 0, 5, std::nullopt, 0, 0, 0)},
        LevelStatusCase{"imported games without installers",
                        {},
                        std::nullopt,
                        {ImportedGameKind::windowsGame, ImportedGameKind::windowsInstaller, ImportedGameKind::macApp,
                         ImportedGameKind::macInstaller, ImportedGameKind::consoleGame},
                        0,
                        status(0, 0, 0, 0, 100, 0, 24, std::nullopt, 0, 0, 0)},
        LevelStatusCase{
            "console sessions", {}, std::nullopt, {}, 2, status(0, 30, 0, 30, 100, 0, 0, std::nullopt, 0, 0, 2)},
        LevelStatusCase{"into the second tier",
                        {progress(10, 50, 50), progress(20, 40, 50)},
                        std::nullopt,
                        {},
                        3,
                        status(1000, 45, 10, 45, 200, 90, 100, "Steam App 10", 100, 600, 3)}));

// A rescan the user asked for ends with a banner of the Steam games and playable imported games it counted and the
// verified points; any other rescan shows none.
TEST_F(GamerProfileTest, TheUsersRescanEndsWithTheSyncedBanner) {
    scan.games = {app::testing::steamGame(10, "Ten"), app::testing::steamGame(20, "Twenty")};
    // Game 20 has no progress at all and still counts as a game in the banner.
    scan.achievements[10] = progress(10, 10, 10);
    makeStore();
    store->setImportedGames({importedGame(folder.path() / "a.exe", "A"),
                             importedGame(folder.path() / "setup.exe", "Setup", ImportedGameKind::windowsInstaller)});
    rescan(*store);
    EXPECT_EQ(store->bannerNotice(), QString());
    QSignalSpy finished(store.get(), &TolvaneStore::refreshFinished);
    store->refreshEverything(true);
    ASSERT_TRUE(finished.wait(10000));
    // Two Steam games and "A" make 3, with the installer left out; 10 unlocks and the completion
    // make 200 points.
    EXPECT_EQ(store->bannerNotice(), QStringLiteral("Synced · 3 games · 200 verified pts"));
}

// "Verify & Backup" backs up with the store's banner and rescans; the end of the rescan is announced.
TEST_F(GamerProfileTest, VerifyBacksUpAndRescans) {
    makeStore();
    store->setImportedGames({importedGame(folder.path() / "game.exe", "Game")});
    QSignalSpy finished(&model(), &GamerProfileModel::rescanFinished);
    QSignalSpy synced(manager.get(), &TolvaneProfileManager::vaultSyncFinished);
    model().verifyAndBackup();
    // Checked before the event loop runs again, so both the rescan and the backup must have begun
    // within the call.
    EXPECT_TRUE(store->isRefreshing());
    EXPECT_TRUE(manager->isSyncingVault());
    EXPECT_EQ(store->bannerNotice(),
              QStringLiteral("Scanning and backing up local game saves into your Tolvane Vault…"));
    ASSERT_TRUE(finished.wait(10000));
    // The backup may have ended during the wait for the rescan; waiting then for another signal
    // would time out.
    if (manager->isSyncingVault()) {
        ASSERT_TRUE(synced.wait(10000));
    }
}

// A verified session begun for a launched file is keyed by that file and fingerprinted; the next session ends it,
// sealed. A console game without a file is keyed by its system and title.
TEST_F(GamerProfileTest, VerifiedSessionsAreKeyedByTheLaunchedFileOrTheConsoleGame) {
    makeStore();
    QSignalSpy opened(manager.get(), &TolvaneProfileManager::verifiedSessionOpened);
    store->beginVerifiedSession(QStringLiteral("First Light"), QStringLiteral("/games/First Light.nes"));
    ASSERT_TRUE(opened.wait(10000));
    uptime += 3600;
    // Beginning the second session is what seals the first, with the 3600 seconds the clock has
    // moved.
    store->beginVerifiedSession(QStringLiteral("Second"), QStringLiteral("/games/second.nes"));
    ASSERT_TRUE(opened.wait(10000));
    std::vector<ledger::SealedEntry> sessions;
    for (const ledger::SealedEntry& entry : manager->verifiedEntries()) {
        if (entry.kind == ledger::EventKind::VerifiedSession) sessions.push_back(entry);
    }
    // The second session is still open and so is not among the sealed ones.
    ASSERT_EQ(sessions.size(), 1u);
    // The path is lower-cased in the key, while the console key below keeps the title's capitals.
    EXPECT_EQ(sessions[0].gameKey, "local:/games/first light.nes");
    EXPECT_EQ(sessions[0].durationSeconds, 3600);
    EXPECT_EQ(sessions[0].xpDelta, 15);

    // With an empty path there is no file to fingerprint, so the entry carries a fixed word in the
    // hash's place.
    store->beginVerifiedSession(QStringLiteral("Boot Menu"), QString(), QStringLiteral("gamecube"));
    uptime += 600;
    manager->endVerifiedSessionIfNeeded();
    const ledger::SealedEntry& console = manager->verifiedEntries().back();
    EXPECT_EQ(console.kind, ledger::EventKind::ConsoleOrWebSession);
    EXPECT_EQ(console.gameKey, "console:gamecube:Boot Menu");
    EXPECT_EQ(console.binarySHA256, "runtime-hosted");
}

// What the profile sets aside is named in the store's banner with where its copy is: a save index that is not one
// at start, and a ledger whose lines did not verify as soon as the next event sets it aside.
TEST_F(GamerProfileTest, TheVaultsSetAsideFilesAreNamedInTheBanner) {
    // A JSON array cut short, in place before the store starts and reads it.
    folder.write("Vault/saves-index.json", "[1, 2");
    TolvaneStore& s = makeStore();
    const std::string vault = (folder.path() / "Vault").string();
    EXPECT_EQ(s.bannerNotice().toStdString(),
              "Some of Tolvane's files could not be read: " + vault +
                  "/saves-index.json is not a save index. Each was kept beside the new one, under its name followed "
                  "by \u201C.unreadable-\u201D and the time.");
    EXPECT_TRUE(manager->vaultSaveRecords().empty());

    // Written once the store is running, so the bad line comes to light only with the session
    // played next.
    folder.write("Vault/profile-ledger.tll", "{\"eventKind\":\"verifiedSession\"}\n");
    playConsole(3600);
    // Only the start and the end of the notice are compared, because the copy's name varies
    // between them.
    const QString told = QString::fromStdString("Some of Tolvane's files could not be read: " + vault +
                                                "/profile-ledger.tll held entries that did not verify, so only the "
                                                "verified ones were kept (a copy was kept as "
                                                "profile-ledger.tampered-");
    QTRY_VERIFY_WITH_TIMEOUT(s.bannerNotice().startsWith(told), 5000);
    EXPECT_TRUE(s.bannerNotice().endsWith(QStringLiteral(".bak).")));
    // The one entry is the session just played; the bad line is not counted.
    EXPECT_EQ(manager->verifiedEntryCount(), 1);
}

}  // namespace
}  // namespace tolvane::app::gamer
