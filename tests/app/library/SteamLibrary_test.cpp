/*
 * Checks how SteamLibrary shares its list: sharedGames() hands out the same object until
 * setGames() brings a list with other contents, and copies already handed out keep what they held.
 */
#include <gtest/gtest.h>

#include "app/library/SteamLibrary.h"
#include "tests/app/library/LibraryFixture.h"

namespace tolvane::app {
namespace {

using testing::steamGame;

// Threads that read the list keep one copy between changes, and a copy they hold never changes under them.
TEST(SteamLibraryShared, OneCopyServesEveryReaderUntilTheListChanges) {
    SteamLibrary library;
    const auto empty = library.sharedGames();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    library.setGames({steamGame(570, "Lane Wars"), steamGame(730, "Counter Arena")});
    const auto first = library.sharedGames();
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ(library.sharedGames(), first) << "no change, no new copy";
    EXPECT_TRUE(empty->empty()) << "the copy taken before the change is kept as it was";

    // This list is built anew with the same contents, so the library has to compare the games by
    // value to see that nothing changed.
    library.setGames({steamGame(570, "Lane Wars"), steamGame(730, "Counter Arena")});
    EXPECT_EQ(library.sharedGames(), first) << "an equal list changes nothing";

    library.setGames({steamGame(440, "Fortress Team")});
    const auto second = library.sharedGames();
    // This compares the pointers and not the lists behind them.
    ASSERT_NE(second, first);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ(second->front().appID, 440u);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ(first->back().name, QStringLiteral("Counter Arena"));
}

}  // namespace
}  // namespace tolvane::app
