/*
 * Checks that pngData drops an alpha channel in which every pixel is opaque, and that the file
 * writers refuse empty input before they touch an existing file.
 */
#include "app/artwork/ImageFiles.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

QImage gradient(QImage::Format format, int alphaOfLastPixel) {
    QImage image(8, 6, format);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) image.setPixelColor(x, y, QColor(30 * x, 40 * y, 200, 255));
    }
    // The one pixel that may be transparent is the last, so a check for opacity that stops early
    // would miss it.
    image.setPixelColor(7, 5, QColor(10, 20, 30, alphaOfLastPixel));
    return image;
}

TEST(ImageFiles, OpaquePicturesAreStoredWithoutAlphaAndKeepTheirPixels) {
    // An alpha of 254 is the closest case to opaque and must still keep the channel.
    const struct {
        QImage::Format format;
        int lastAlpha;
        bool keepsAlpha;
    } cases[] = {{QImage::Format_ARGB32_Premultiplied, 255, false},
                 {QImage::Format_ARGB32, 255, false},
                 {QImage::Format_RGBA8888, 255, false},
                 {QImage::Format_RGB32, 255, false},
                 {QImage::Format_ARGB32_Premultiplied, 254, true},
                 {QImage::Format_RGBA8888, 0, true}};
    for (const auto& c : cases) {
        const QImage source = gradient(c.format, c.lastAlpha);
        const QImage back = QImage::fromData(pngData(source), "PNG");
        ASSERT_FALSE(back.isNull()) << c.format;
        EXPECT_EQ(back.hasAlphaChannel(), c.keepsAlpha) << c.format << " " << c.lastAlpha;
        // QImage's comparison also looks at the format, and the decoded picture may have another
        // one, so both sides are converted first.
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), source.convertToFormat(QImage::Format_ARGB32))
            << c.format << " " << c.lastAlpha;
    }
    EXPECT_TRUE(pngData(QImage()).isEmpty());
}

TEST(ImageFiles, NothingToWriteLeavesTheOldFile) {
    tolvane::testing::TempDir dir;
    const auto file = dir.write("Covers/a.png", "old");
    EXPECT_FALSE(writeFileAtomically({}, file));
    EXPECT_FALSE(writePngAtomically(QImage(), file));
    EXPECT_EQ(tolvane::testing::readFile(file), "old");
    // The folder New does not exist yet; the writer has to create it.
    EXPECT_TRUE(writePngAtomically(gradient(QImage::Format_ARGB32, 255), dir.path() / "New/b.png"));
    EXPECT_EQ(QImage(QString::fromStdString((dir.path() / "New/b.png").string())).size(), QSize(8, 6));
}

}  // namespace
}  // namespace tolvane::app::artwork
