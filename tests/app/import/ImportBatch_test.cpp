/*
 * Checks the message that closes a batch of imports and the order of the game list after an
 * import. A tally collects successes through count and failures through fail, and closingBanner
 * then sums them up. With nothing collected there is no banner.
 */
#include <gtest/gtest.h>

#include "app/import/ImportBatch.h"

namespace tolvane::app::importer {
namespace {

ImportResult success(const std::string& target, ImportedGameKind kind, const std::string& summary) {
    ImportResult result;
    result.game.targetPath = target;
    result.game.kind = kind;
    result.summaryMessage = summary;
    return result;
}

TEST(ImportBatchTally, ClosingBanners) {
    ImportBatchTally none;
    EXPECT_FALSE(none.closingBanner());

    ImportBatchTally failed;
    // The text returned at once carries the "Import failed: " prefix, while the closing banner
    // repeats the last failure without it.
    EXPECT_EQ(failed.fail("first"), "Import failed: first");
    failed.fail("second");
    EXPECT_EQ(failed.closingBanner(), "second");

    ImportBatchTally one;
    one.fail("bad");
    EXPECT_EQ(one.count(success("/a", ImportedGameKind::windowsGame, "Added a.")), "Added a.");
    EXPECT_EQ(one.closingBanner(), "Added a.") << "one success outweighs the failures";

    ImportBatchTally three;
    three.count(success("/a", ImportedGameKind::windowsGame, "a"));
    three.count(success("/b", ImportedGameKind::consoleGame, "b"));
    three.count(success("/c", ImportedGameKind::consoleGame, "c"));
    EXPECT_EQ(three.closingBanner(), "Added 3 games to your Tolvane Library.");
    // Guards the dereference below. The first console game is "/b", although "/a" was counted
    // before it.
    ASSERT_TRUE(three.firstConsoleGame);
    EXPECT_EQ(three.firstConsoleGame->targetPath, "/b");
}

TEST(ImportBatch, AGameGoesFirstAndReplacesItsTarget) {
    std::vector<ImportedGame> games(3);
    games[0].targetPath = "/x";
    games[1].targetPath = "/same";
    games[2].targetPath = "/y";
    ImportedGame again;
    again.targetPath = "/same";
    const std::vector<ImportedGame> list = withGameFirst(games, again);
    // Three games plus one new, less the replaced "/same", makes three. The new record is
    // recognised by its id, as the path is the same in both.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, again.id);
    EXPECT_EQ(list[1].targetPath, "/x");
    EXPECT_EQ(list[2].targetPath, "/y");
}

}  // namespace
}  // namespace tolvane::app::importer
