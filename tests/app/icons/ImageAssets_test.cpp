/*
 * Renders the packaged application icon and samples single pixels to check its shape and colours,
 * then follows the icon to its two places of use: the window icon and the installed desktop files.
 * The samples are tied to the drawing's geometry on a 256-pixel square, and smaller sizes scale
 * the same points, so moving a part of the gauge means updating several tests. The install test
 * runs external tools and needs a configured build directory.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <string>
#include <vector>

#include "app/icons/ImageAssets.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace {

using tolvane::app::applyApplicationIconFromAssets;
using tolvane::app::imageAssetPath;
using tolvane::app::imageAssetPicture;

// A null picture stays null through the conversion, so callers can still test for a missing asset.
QImage renderAsset(QStringView name, int edge) {
    return imageAssetPicture(name, QSize(edge, edge)).convertToFormat(QImage::Format_ARGB32);
}

// The colour channels have some slack for smoothed edges, but the pixel must be fully opaque.
bool isWhite(QRgb pixel) {
    return qAlpha(pixel) == 255 && qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

TEST(ImageAssets, FindsOnlyThePackagedAssets) {
    struct Case {
        QString name;
        QString path;
    };
    // Only the bare asset name is accepted: a relative path or a name with its extension finds
    // nothing, even though the file behind it exists.
    const std::vector<Case> cases = {
        {QStringLiteral("tolvane-icon"), QStringLiteral(":/tolvane/assets/tolvane-icon.svg")},
        {QStringLiteral("AppIcon"), QString()},  // the application ships one icon, under the interface's name
        {QString(), QString()},
        {QStringLiteral("../assets/tolvane-icon"), QString()},
        {QStringLiteral("tolvane-icon.svg"), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(imageAssetPath(c.name), c.path) << c.name.toStdString();
}

// The drawing itself: a rounded tile (transparent outside its corners) running from the accent colour at the
// top-leading corner to indigo at the bottom-trailing one, with the gauge's arc, hub and needle in white.
TEST(ImageAssets, IconIsAnAccentToIndigoTileWithAWhiteGauge) {
    const QImage icon = renderAsset(u"tolvane-icon", 256);
    ASSERT_FALSE(icon.isNull());
    ASSERT_EQ(icon.size(), QSize(256, 256));

    // The samples sit one pixel inside each corner, where the rounding must still leave the tile
    // fully transparent.
    for (const QPoint corner : {QPoint(1, 1), QPoint(254, 1), QPoint(1, 254), QPoint(254, 254)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();

    // The two points mirror each other across the centre (255 - 40 = 215), near opposite ends of
    // the gradient and clear of the white gauge.
    const QRgb topLeading = icon.pixel(40, 40);
    const QRgb bottomTrailing = icon.pixel(215, 215);
    EXPECT_EQ(qAlpha(topLeading), 255);
    EXPECT_EQ(qAlpha(bottomTrailing), 255);
    EXPECT_GT(qBlue(topLeading), qRed(topLeading)) << "a blue tile";
    EXPECT_GT(qGreen(topLeading), qGreen(bottomTrailing)) << "the accent's green fades toward indigo";
    EXPECT_LT(qRed(topLeading), qRed(bottomTrailing)) << "indigo's red grows toward the bottom-trailing corner";

    EXPECT_TRUE(isWhite(icon.pixel(128, 137))) << "the hub";
    EXPECT_TRUE(isWhite(icon.pixel(128, 75))) << "the top of the arc";
    EXPECT_TRUE(isWhite(icon.pixel(150, 115))) << "the needle toward two thirds";
    // This point is about as far left of the centre line as the needle's sample is right of it (23
    // and 22 pixels), so a mirrored needle would fail.
    EXPECT_FALSE(isWhite(icon.pixel(105, 115))) << "the needle points up and to the trailing side only";
}

// An asset the application lacks, or a picture of no size, is no picture.
TEST(ImageAssets, OnlyAPackagedAssetGivesAPicture) {
    EXPECT_EQ(imageAssetPicture(u"tolvane-icon", QSize(30, 30)).size(), QSize(30, 30));
    EXPECT_TRUE(imageAssetPicture(u"no-such-asset", QSize(30, 30)).isNull());
    // A default QSize is invalid, with both sides at -1, and must give a null image.
    EXPECT_TRUE(imageAssetPicture(u"tolvane-icon", QSize()).isNull());
}

TEST(ImageAssets, WindowIconComesFromTheTolvaneIconAsset) {
    // The icon belongs to the whole application, so it is cleared first to prove that the call
    // sets it, and cleared again at the end for later tests.
    QGuiApplication::setWindowIcon(QIcon());
    ASSERT_TRUE(applyApplicationIconFromAssets());
    const QImage shown = QGuiApplication::windowIcon().pixmap(QSize(64, 64)).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    // The hub at (128, 137) of 256 scales by a quarter to (32, 34).
    EXPECT_TRUE(isWhite(shown.pixel(32, 34))) << "the gauge's hub";
    QGuiApplication::setWindowIcon(QIcon());
}

// The desktop integration as a package installs it: the entry, and its Icon= name in the hicolor theme as an
// SVG and as bitmaps of 48, 128 and 256 px.
TEST(ImageAssets, InstallsTheIconBesideTheDesktopEntry) {
    const tolvane::testing::TempDir prefix;
    // Only the desktop component is installed, into a temporary prefix, so the system's own icons
    // and entries stay untouched.
    const std::vector<std::string> install = {
        "cmake", "--install", TOLVANE_BINARY_DIR, "--prefix", prefix.path().string(), "--component", "desktop"};
    ASSERT_EQ(tolvane::testing::runTool(install, prefix.path()), 0);
    const auto share = prefix.path() / "share";
    const auto entry = share / "applications" / "tolvane-studio.desktop";
    // The newlines on both sides make the whole line match, not just the start of a longer icon
    // name.
    EXPECT_NE(tolvane::testing::readFile(entry).find("\nIcon=tolvane-studio\n"), std::string::npos);
    EXPECT_EQ(tolvane::testing::runTool({"desktop-file-validate", entry.string()}, prefix.path()), 0);

    const auto svg = share / "icons/hicolor/scalable/apps/tolvane-studio.svg";
    EXPECT_EQ(tolvane::testing::readFile(svg),
              tolvane::testing::readFile(TOLVANE_SOURCE_DIR "/data/icons/tolvane-studio.svg"));
    for (const int edge : {48, 128, 256}) {
        const std::string size = std::to_string(edge) + "x" + std::to_string(edge);
        const QImage png(QString::fromStdString((share / "icons/hicolor" / size / "apps/tolvane-studio.png").string()));
        ASSERT_FALSE(png.isNull()) << size;
        EXPECT_EQ(png.size(), QSize(edge, edge));
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << size << ": the tile's rounded corner";
        // Multiplying before dividing keeps the integer result in place: for 48 it is 6576 / 256 =
        // 25, whereas 137 / 256 alone would be 0.
        EXPECT_TRUE(isWhite(png.pixel(edge / 2, edge * 137 / 256))) << size << ": the gauge's hub";
    }
}

}  // namespace
