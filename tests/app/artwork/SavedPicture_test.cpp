/*
 * Tests that a picture saved to several files is written just where it is not already held, and
 * that a file can be asked whether it holds given pixels. The digest of an image ties the two
 * together: savePicture leaves it in the file as a tag, and holdsPicture compares the file with a
 * digest the test works out. Rewrites are observed from outside, by comparing inode numbers before
 * and after a second save.
 */
#include "app/artwork/SavedPicture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <array>
#include <functional>
#include <string>

#include "app/artwork/ImageFiles.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::text;

// Every write replaces the file through a rename, so a new inode shows that the file was written again.
ino_t inode(const fs::path& file) {
    struct stat status {};
    // Gives 0 for a file that is not there, so a removed file that is saved again counts as
    // rewritten. A replacement exists beside the old file until the rename, so the two cannot
    // share a number.
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

QImage cover() { return picture(320, 180, Qt::darkBlue, Qt::yellow); }

TEST(SavedPicture, TheDigestFollowsSizeFormatAndPixelsNotTheBuffer) {
    const QImage original = cover();
    const QImage copy = original.copy();
    ASSERT_NE(copy.constBits(), original.constBits());
    EXPECT_EQ(pictureDigest(copy), pictureDigest(original));
    EXPECT_EQ(pictureDigest(original).size(), 40);

    QImage onePixel = original.copy();
    // The last pixel of the 320 by 180 picture: a digest that stopped short of the final row or
    // column would miss it.
    onePixel.setPixelColor(319, 179, Qt::red);
    EXPECT_NE(pictureDigest(onePixel), pictureDigest(original));
    EXPECT_NE(pictureDigest(original.convertToFormat(QImage::Format_ARGB32_Premultiplied)), pictureDigest(original));
    EXPECT_NE(pictureDigest(picture(180, 320, Qt::darkBlue)), pictureDigest(picture(320, 180, Qt::darkBlue)));
    EXPECT_TRUE(pictureDigest(QImage()).isEmpty());
}

TEST(SavedPicture, AWrittenFileHoldsItsPixelsAndReadsBackAsThem) {
    const tolvane::testing::TempDir folder;
    const fs::path file = folder.path() / "Covers" / "game.png";
    const std::array files = {file};
    // Opaque pixels in a format with alpha are stored without it; the tag still names the pixels as given.
    const QImage withAlpha = cover().convertToFormat(QImage::Format_ARGB32);
    savePicture(withAlpha, files);
    EXPECT_TRUE(holdsPicture(file, pictureDigest(withAlpha)));
    // The colours are equal, but cover() is in another format, and the format is part of the
    // digest.
    EXPECT_FALSE(holdsPicture(file, pictureDigest(cover())));
    EXPECT_EQ(QImage(text(file)).convertToFormat(QImage::Format_ARGB32), withAlpha);
}

// Saving again writes exactly the files that do not hold the picture.
TEST(SavedPicture, OnlyFilesThatDoNotHoldThePictureAreWritten) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> change;  // done to the first file after the first save
        QImage saved;                                 // saved the second time
        bool firstRewritten;
    };
    const QImage changed = [] {
        QImage image = cover();
        image.setPixelColor(0, 179, Qt::green);
        return image;
    }();
    const std::vector<Case> cases = {
        {"the same pixels in another buffer", [](const fs::path&) {}, cover().copy(), false},
        {"one pixel changed", [](const fs::path&) {}, changed, true},
        {"the file removed", [](const fs::path& file) { fs::remove(file); }, cover(), true},
        {"the same pixels saved by someone else, untagged",
         [](const fs::path& file) { fixtures::save(cover(), file, "PNG"); }, cover(), true},
        {"the file cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 5); }, cover(),
         true},
        {"another picture's tagged file copied over it",
         [changed](const fs::path& file) {
             const std::array other = {file.parent_path() / "other.png"};
             savePicture(changed, other);
             // The copy brings a tag that fits the other picture, so finding a tag is not enough:
             // it has to match the picture being saved.
             fs::copy_file(other[0], file, fs::copy_options::overwrite_existing);
         },
         cover(), true},
    };
    for (const Case& c : cases) {
        const tolvane::testing::TempDir folder;
        const std::array files = {folder.path() / "cache" / "game.png", folder.path() / "Game" / ".cover.png"};
        savePicture(cover(), files);
        c.change(files[0]);
        // Read after the change, so that a replacement made by the change itself is not taken for
        // one made by the second save.
        const ino_t first = inode(files[0]);
        const ino_t second = inode(files[1]);
        ASSERT_NE(second, 0u) << c.name;
        savePicture(c.saved, files);
        EXPECT_EQ(inode(files[0]) != first, c.firstRewritten) << c.name;
        // No case touches the second file, so it is rewritten just for the one-pixel change; in
        // the other five cases it keeps its inode.
        EXPECT_EQ(inode(files[1]) != second, pictureDigest(c.saved) != pictureDigest(cover())) << c.name;
        for (const fs::path& file : files) {
            EXPECT_TRUE(holdsPicture(file, pictureDigest(c.saved))) << c.name << ": " << file;
            // QImage equality compares the format as well, hence the conversion first.
            EXPECT_EQ(QImage(text(file)).convertToFormat(QImage::Format_RGB32), c.saved) << c.name << ": " << file;
        }
    }
}

TEST(SavedPicture, ANullPictureWritesNothing) {
    const tolvane::testing::TempDir folder;
    const std::array files = {folder.path() / "game.png"};
    savePicture(QImage(), files);
    EXPECT_FALSE(fs::exists(files[0]));
    EXPECT_FALSE(holdsPicture(files[0], QString()));
}

}  // namespace
}  // namespace tolvane::app::artwork
