/*
 * Checks a memory that maps whole regions, hands out blocks from them and keeps the pixels of
 * pictures there. kept copies a QImage into a block that is given back when the last copy sharing
 * it goes, and readImageFileKept decodes a file straight into one where it can. liveBytes counts
 * what is in use and mappedBytes what the regions occupy, so the tests can tell a freed block from
 * a returned region. Each test declares the memory before the pictures it holds, so their blocks
 * are back before it is destroyed.
 */
#include "app/artwork/PictureMemory.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <thread>
#include <vector>

#include "app/artwork/ImageFiles.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

// 2,097,152 bytes; the block sizes in the tests below are chosen against this.
constexpr std::size_t kRegion = 2u * 1024 * 1024;

QImage noisy(QSize size, QImage::Format format) {
    QImage picture(size, format);
    if (format == QImage::Format_Indexed8) {
        // An indexed picture stores positions in this table, so it is set before any pixel, and
        // the remainder by 3 keeps each index inside its three entries. Such a picture takes
        // setPixel, since setPixelColor does not support the format.
        picture.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 255, 0)});
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, static_cast<uint>((x * 7 + y) % 3));
        }
        return picture;
    }
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 13) % 256, (y * 7) % 256, 90, 200));
    }
    return picture;
}

TEST(PictureMemoryTest, AKeptPictureHasTheSamePixelsAndGivesItsBlockBackWithItsLastCopy) {
    const struct {
        QSize size;
        QImage::Format format;
        qreal ratio;
    } cases[] = {
        {{460, 215}, QImage::Format_RGB32, 1.0},  {{33, 17}, QImage::Format_ARGB32_Premultiplied, 2.0},
        {{31, 9}, QImage::Format_Indexed8, 1.0},  // rows padded to four bytes
        {{7, 5}, QImage::Format_Grayscale8, 1.0}, {{101, 3}, QImage::Format_RGB888, 1.0},
    };
    for (const auto& c : cases) {
        // A memory for each case, so that bytes still live at the end belong to that case.
        PictureMemory memory(kRegion);
        QImage original = noisy(c.size, c.format);
        original.setDevicePixelRatio(c.ratio);
        {
            const QImage kept = memory.kept(original);
            const QImage copy = kept;  // a second copy shares the block
            EXPECT_EQ(kept, original) << c.format;
            EXPECT_EQ(kept.format(), c.format);
            EXPECT_EQ(kept.devicePixelRatio(), c.ratio);
            // Different addresses show that the pixels were really copied into the memory.
            EXPECT_NE(kept.constBits(), original.constBits());
            // A block may be larger than the picture, so this is a lower bound.
            EXPECT_GE(memory.liveBytes(), static_cast<std::size_t>(kept.sizeInBytes())) << c.format;
            QImage changed = copy;
            // The value 1 works for all the formats: it is a valid index in the three-colour table
            // and a plain colour value elsewhere.
            changed.setPixel(0, 0, 1);  // writing detaches from the block and leaves the kept picture alone
            EXPECT_EQ(kept, original);
        }
        // kept, copy and changed all ended with the inner scope, so the shared block must be back.
        EXPECT_EQ(memory.liveBytes(), 0u) << c.format;
    }
    PictureMemory memory(kRegion);
    EXPECT_TRUE(memory.kept(QImage()).isNull());
    // A null picture does not even cause a first region to be mapped.
    EXPECT_EQ(memory.mappedBytes(), 0u);
}

TEST(PictureMemoryTest, FreedNeighboursJoinAndAnEmptiedRegionOtherThanTheLastIsReturned) {
    PictureMemory memory(kRegion);
    // 614,400 bytes. Three of these take 1,843,200 of the region and leave 253,952, too little for
    // another, so later requests depend on what has been released.
    const std::size_t third = 600 * 1024;
    void* first = memory.allocate(third);
    void* second = memory.allocate(third);
    void* last = memory.allocate(third);
    ASSERT_TRUE(first && second && last);
    // The blocks lie directly behind one another, with no header between them.
    EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), static_cast<std::ptrdiff_t>(third));
    EXPECT_EQ(memory.mappedBytes(), kRegion);
    // Only the two spans joined hold a block twice as large, in the same region.
    memory.release(second);
    memory.release(first);
    // This needs 1,228,800 bytes, and last still occupies its place, so the joined span at the
    // start is the one that fits.
    void* both = memory.allocate(2 * third);
    EXPECT_EQ(both, first);
    EXPECT_EQ(memory.mappedBytes(), kRegion);
    // A block larger than a region gets a region of its own, returned when it is handed back.
    void* large = memory.allocate(3 * kRegion);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(memory.mappedBytes(), kRegion + 3 * kRegion);
    memory.release(large);
    EXPECT_EQ(memory.mappedBytes(), kRegion);
    // The last region stays for the next picture, and a block handed back twice changes nothing.
    memory.release(both);
    memory.release(last);
    memory.release(last);
    EXPECT_EQ(memory.liveBytes(), 0u);
    EXPECT_EQ(memory.mappedBytes(), kRegion);
    // A block of the full region size fits again at the old start, so the free spans have rejoined
    // completely and no bookkeeping takes room inside the region.
    EXPECT_EQ(memory.allocate(kRegion), first);
}

TEST(PictureMemoryTest, PicturesKeptAndDroppedOnManyThreadsAllComeBack) {
    PictureMemory memory(kRegion);
    const QImage original = noisy({64, 48}, QImage::Format_RGB32);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(6, 0);
    for (int thread = 0; thread < 6; ++thread) {
        // The number is captured by value, because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&, thread] {
            std::vector<QImage> held;
            for (int round = 0; round < 400; ++round) {
                held.push_back(memory.kept(original));
                if (held.size() > 20) {
                    // The oldest picture is compared after twenty newer ones were stored, which
                    // would reveal a block handed out twice. Each thread counts in its own
                    // element, so no lock is needed.
                    if (held.front() != original) ++mismatches[thread];
                    held.erase(held.begin());
                }
            }
        });
    }
    // Each thread's list is destroyed before its join returns, and the last twenty pictures go
    // with it; liveBytes is exact from here on.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(6, 0));
    EXPECT_EQ(memory.liveBytes(), 0u);
}

TEST(PictureMemoryTest, APictureDecodedIntoTheMemoryMatchesOneDecodedAlone) {
    tolvane::testing::TempDir folder;
    // Landscape with a red top band; the rotated copy is tagged "rotate 90 clockwise", so it reads portrait.
    QImage banded(400, 200, QImage::Format_RGB32);
    banded.fill(Qt::blue);
    // The unnamed painter ends with this statement, so the drawing is finished before the picture
    // is saved.
    QPainter(&banded).fillRect(0, 0, 400, 40, Qt::red);
    const auto path = [&](const char* name) { return QString::fromStdString((folder.path() / name).string()); };
    ASSERT_TRUE(banded.save(path("plain.jpg"), "JPEG", 90));
    ASSERT_TRUE(banded.save(path("rotated.jpg"), "JPEG", 90));
    ASSERT_TRUE(noisy({37, 11}, QImage::Format_ARGB32).save(path("alpha.png"), "PNG"));
    ASSERT_TRUE(banded.convertToFormat(QImage::Format_Grayscale8).save(path("grey.jpg"), "JPEG", 90));
    // The # makes exiftool take 6 as the raw value of the tag instead of a description.
    const bool rotates = tolvane::testing::runTool({"exiftool", "-q", "-overwrite_original", "-Orientation#=6",
                                                    (folder.path() / "rotated.jpg").string()},
                                                   folder.path()) == 0;
    if (!rotates) TOLVANE_SKIP_MISSING("exiftool (libimage-exiftool-perl)");
    PictureMemory memory(kRegion);
    const struct {
        const char* name;
        bool decodedInPlace;  // a turned picture is a new one, made after the decoding
    } cases[] = {{"plain.jpg", true}, {"rotated.jpg", false}, {"alpha.png", true}, {"grey.jpg", true}};
    for (const auto& c : cases) {
        const QImage alone = readImageFile(path(c.name));
        const QImage kept = readImageFileKept(path(c.name), memory);
        ASSERT_FALSE(alone.isNull()) << c.name;
        EXPECT_EQ(kept, alone) << c.name;
        // A picture already here is not copied again.
        EXPECT_EQ(memory.kept(kept).constBits() == kept.constBits(), c.decodedInPlace) << c.name;
    }
    // The tag turns the stored 400 x 200 into 200 x 400.
    EXPECT_EQ(readImageFileKept(path("rotated.jpg"), memory).size(), QSize(200, 400));
    const QImage plain = readImageFileKept(path("plain.jpg"), memory);
    // plain is still in scope, so its block has to be counted.
    EXPECT_GE(memory.liveBytes(), static_cast<std::size_t>(plain.sizeInBytes()));
    EXPECT_TRUE(readImageFileKept(path("missing.jpg"), memory).isNull());
}

}  // namespace
}  // namespace tolvane::app::artwork
