#include "app/artwork/BoundedArtCache.h"

#include <gtest/gtest.h>

namespace tolvane::app::artwork {
namespace {

TEST(BoundedArtCacheTest, AMissFoundBesideAHeldPictureIsNotRemembered) {
    BoundedArtCache<int> cache(4, 1 << 20, 0);
    cache.insert(QStringLiteral("held"), 7, 4096);
    // A reader that found no file while a writer stored the picture must not hide it.
    cache.addMissUnlessHeld(QStringLiteral("held"));
    cache.addMissUnlessHeld(QStringLiteral("absent"));
    EXPECT_FALSE(cache.isMiss(QStringLiteral("held")));
    EXPECT_EQ(cache.find(QStringLiteral("held")), 7);
    EXPECT_TRUE(cache.isMiss(QStringLiteral("absent")));
    // A picture stored later clears the miss.
    cache.insert(QStringLiteral("absent"), 9, 4096);
    EXPECT_FALSE(cache.isMiss(QStringLiteral("absent")));
}

TEST(BoundedArtCacheTest, AFullMissSetIsEmptiedBeforeAnotherKey) {
    BoundedArtCache<int> cache(4, 1 << 20, 2);
    cache.addMiss(QStringLiteral("a"));
    cache.addMissUnlessHeld(QStringLiteral("b"));
    EXPECT_EQ(cache.missCount(), 2u);
    cache.replaceWithMiss(QStringLiteral("c"));
    EXPECT_EQ(cache.missCount(), 1u);
    EXPECT_TRUE(cache.isMiss(QStringLiteral("c")));
    EXPECT_FALSE(cache.isMiss(QStringLiteral("a")));
}

}  // namespace
}  // namespace tolvane::app::artwork
