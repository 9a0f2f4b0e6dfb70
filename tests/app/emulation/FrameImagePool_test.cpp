/*
 * Tests a pool that lends out writable images and writes one again once nobody outside holds it.
 * The checks rest on QImage's implicit sharing: a copy shares the pixels, so keeping a copy is
 * what marks a frame as held.
 */
#include "app/emulation/FrameImagePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane::app::emulation {
namespace {

// Fills every byte with the value and returns a copy sharing the pool image's pixels, or a null
// image when the pool has none to give.
QImage drawn(FrameImagePool& pool, int width, int height, uchar value) {
    QImage* image = pool.writable(width, height);
    if (image == nullptr) return {};
    std::fill_n(image->bits(), image->sizeInBytes(), value);
    return *image;
}

TEST(FrameImagePoolTest, AnImageNobodyHoldsIsWrittenAgainAsANewFrame) {
    FrameImagePool pool;
    const uchar* firstBits = nullptr;
    qint64 firstKey = 0;
    {
        // This copy ends with the block; just its address and key are kept, and neither holds the
        // pixels.
        const QImage first = drawn(pool, 256, 240, 1);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.format(), QImage::Format_RGBX8888);
        firstBits = first.constBits();
        firstKey = first.cacheKey();
    }
    const QImage second = drawn(pool, 256, 240, 2);
    EXPECT_EQ(second.constBits(), firstBits) << "the released image is reused";
    EXPECT_NE(second.cacheKey(), firstKey) << "a rewritten image counts as a new picture";
    EXPECT_EQ(second.constBits()[0], 2);
}

TEST(FrameImagePoolTest, AFrameStillHeldIsNeverOverwritten) {
    FrameImagePool pool;
    std::vector<QImage> held;
    // More frames held than the pool keeps: each still shows its own picture.
    for (int frame = 0; frame < static_cast<int>(FrameImagePool::capacity) + 2; ++frame) {
        // Values start at 1, so each held frame has its own fill and none looks like zeroed
        // memory.
        held.push_back(drawn(pool, 160, 144, static_cast<uchar>(frame + 1)));
    }
    for (std::size_t frame = 0; frame < held.size(); ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_FALSE(held[frame].isNull());
        EXPECT_EQ(held[frame].constBits()[0], frame + 1);
        EXPECT_EQ(held[frame].constBits()[held[frame].sizeInBytes() - 1], frame + 1);
    }
}

TEST(FrameImagePoolTest, ANewSizeGetsAnImageOfThatSize) {
    FrameImagePool pool;
    drawn(pool, 256, 240, 1);
    const QImage other = drawn(pool, 320, 224, 3);
    EXPECT_EQ(other.size(), QSize(320, 224));
    // Going back to the first size must not bring back its old fill of 1.
    const QImage back = drawn(pool, 256, 240, 4);
    EXPECT_EQ(back.size(), QSize(256, 240));
    EXPECT_EQ(back.constBits()[0], 4);
}

}  // namespace
}  // namespace tolvane::app::emulation
