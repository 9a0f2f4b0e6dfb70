/*
 * Tests the way a frame travels to a canvas. The mailbox holds at most one waiting frame, and the
 * answer of put() tells the caller whether a take still has to be scheduled. The sink passes each
 * presented frame and its filter to the attached canvases and remembers both, so a canvas attached
 * between two frames has something to show at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/emulation/FrameMailbox.h"
#include "app/emulation/ZentarisCanvas.h"
#include "app/emulation/ZentarisFrameSink.h"

namespace tolvane::app::emulation {
namespace {

QImage filled(Qt::GlobalColor colour) {
    QImage image(4, 2, QImage::Format_RGBX8888);
    image.fill(colour);
    return image;
}

TEST(FrameMailboxTest, FramesArrivingBeforeTheTakeAreCoalescedIntoTheNewest) {
    FrameMailbox mailbox;
    EXPECT_TRUE(mailbox.put(filled(Qt::red), true, 1)) << "the first frame schedules a take";
    // The newer frame replaces the whole entry, filter flag included: red came with true, green
    // with false, and the take yields green with false.
    EXPECT_FALSE(mailbox.put(filled(Qt::green), false, 1)) << "a take is already on its way";
    const auto taken = mailbox.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->image, filled(Qt::green));
    EXPECT_FALSE(taken->isPixelArt);
    EXPECT_FALSE(mailbox.take()) << "the older frame was replaced, not queued";

    // A frame that arrives after the take began schedules the next take.
    EXPECT_TRUE(mailbox.put(filled(Qt::blue), true, 2));
    EXPECT_EQ(mailbox.take()->attachNumber, 2u);
}

TEST(FrameSinkTest, ACanvasAttachedLateShowsTheLatestFrameWithTheSinksFilter) {
    ZentarisFrameSink sink;
    ZentarisCanvas early;
    EXPECT_TRUE(early.isPixelArt()) << "before any frame a canvas starts crisp";
    early.attach(&sink);
    sink.present(filled(Qt::red), false);
    EXPECT_EQ(early.currentFrame(), filled(Qt::red));
    EXPECT_FALSE(early.isPixelArt());

    ZentarisCanvas late;
    late.attach(&sink);
    EXPECT_EQ(late.currentFrame(), filled(Qt::red));
    EXPECT_FALSE(late.isPixelArt());

    // The null image is remembered like any other frame, so the canvas attached next gets no
    // leftover red.
    sink.present(QImage(), true);
    EXPECT_TRUE(early.currentFrame().isNull()) << "an absent frame blanks every canvas";
    ZentarisCanvas blank;
    blank.attach(&sink);
    EXPECT_TRUE(blank.currentFrame().isNull());
}

TEST(FrameSinkTest, ACanvasIsListedOnceAndOnlyWithItsLastSink) {
    ZentarisFrameSink first;
    ZentarisFrameSink second;
    ZentarisCanvas canvas;
    canvas.attach(&first);
    canvas.attach(&first);
    EXPECT_EQ(first.canvasCount(), 1);
    canvas.attach(&second);
    EXPECT_EQ(first.canvasCount(), 0);
    EXPECT_EQ(second.canvasCount(), 1);
    // The second sink has presented nothing yet, so a null frame here shows that red did not
    // arrive.
    first.present(filled(Qt::red), true);
    EXPECT_TRUE(canvas.currentFrame().isNull()) << "the sink it left draws nothing into it";

    auto released = std::make_unique<ZentarisCanvas>();
    released->attach(&second);
    EXPECT_EQ(second.canvasCount(), 2);
    // The canvas dies without a detach call, so it must leave the sink's list on destruction;
    // otherwise the next present would reach a dead object.
    released.reset();
    second.present(filled(Qt::green), true);
    EXPECT_EQ(second.canvasCount(), 1);
    EXPECT_EQ(canvas.currentFrame(), filled(Qt::green));
}

}  // namespace
}  // namespace tolvane::app::emulation
