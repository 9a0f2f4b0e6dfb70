/*
 * Checks how pictures are taken out of Windows programs. The fixture tests build real executables
 * with mingw-w64 from icons and bitmaps made on the spot, then compare the chosen splash and icon
 * with what went in. The last test needs no tools: it passes bare 40-byte headers to the functions
 * that turn a resource into a BMP or ICO file and checks the offsets they write. Resource files
 * must be in the folder before a program is built, since the resource script names them.
 */
#include "app/artwork/ExecutableArt.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "app/artwork/ResourcePictures.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::save;
using fixtures::text;

// Writes the lowest byte first, as BMP fields require: 0x00FF0000 becomes 00 00 FF 00.
void putU32(QByteArray& bytes, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void putU16(QByteArray& bytes, quint32 value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// A 32-bit BMP file with BI_BITFIELDS masks after its 40-byte header, every pixel pure red.
QByteArray bitfieldsBitmap(int width, int height) {
    QByteArray info;
    putU32(info, 40);
    putU32(info, static_cast<quint32>(width));
    // A positive height means the rows are stored from the bottom up, so the first pixels written
    // belong to the bottom row.
    putU32(info, static_cast<quint32>(height));
    putU16(info, 1);
    putU16(info, 32);
    putU32(info, 3);  // BI_BITFIELDS
    putU32(info, static_cast<quint32>(width * height * 4));
    putU32(info, 2835);
    putU32(info, 2835);
    putU32(info, 0);
    putU32(info, 0);
    // The masks for red, green and blue, 12 bytes in all, follow the header and are not counted in
    // its size of 40.
    putU32(info, 0x00FF0000);
    putU32(info, 0x0000FF00);
    putU32(info, 0x000000FF);
    // Four bytes per pixel keep each row a multiple of four, so no row padding is needed.
    for (int i = 0; i < width * height; ++i) putU32(info, 0x00FF0000);
    QByteArray file("BM");
    putU32(file, static_cast<quint32>(info.size() + 14));
    putU32(file, 0);
    // Pixels start after the 14-byte file header, the 40-byte info header and the 12 bytes of
    // masks, at 66.
    putU32(file, 14 + 40 + 12);
    return file + info;
}

class ExecutableArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"x86_64-w64-mingw32-windres", "icotool"}) {
            if (tolvane::testing::runTool({"which", tool}, folder_.path(), folder_.path() / "which") != 0) {
                TOLVANE_SKIP_MISSING(tool << " (gcc-mingw-w64-x86-64, icoutils)");
            }
        }
    }
    // Writes app.ico with one green picture for each side and, when rawSide is above 0, a blue one
    // that icotool stores as the PNG it is. Each call replaces the earlier app.ico.
    fs::path icon(std::initializer_list<int> sides, int rawSide) {
        std::vector<std::string> arguments = {"icotool", "-c", "-o", "app.ico"};
        for (int side : sides) {
            const std::string name = "icon" + std::to_string(side) + ".png";
            save(picture(side, side, Qt::green), folder_.path() / name);
            arguments.push_back(name);
        }
        if (rawSide > 0) {
            save(picture(rawSide, rawSide, Qt::blue), folder_.path() / "raw.png");
            arguments.push_back("--raw=raw.png");
        }
        EXPECT_EQ(tolvane::testing::runTool(arguments, folder_.path()), 0);
        return folder_.path() / "app.ico";
    }
    tolvane::testing::TempDir folder_;
};

TEST_F(ExecutableArtTest, TheLargestIconAndTheLargestWidePictureWin) {
    icon({16, 48}, 256);
    // This bitmap is wide enough to be a splash too, but smaller than the 1280 by 720 PNG, so it
    // must lose.
    QImage indexed = picture(640, 480, Qt::red).convertToFormat(QImage::Format_Indexed8);
    save(indexed, folder_.path() / "indexed.bmp", "BMP");
    save(picture(1280, 720, Qt::yellow), folder_.path() / "splash.png");
    const fs::path program = fixtures::buildProgram(folder_.path(), "Pathfinder",
                                                    "1 ICON \"app.ico\"\n"
                                                    "2 BITMAP \"indexed.bmp\"\n"
                                                    "3 RCDATA \"splash.png\"\n");
    ASSERT_FALSE(program.empty());
    const PEArtResult art = extractFromPEExecutable(program);
    ASSERT_TRUE(art.wideSplash && art.icon);
    EXPECT_EQ(art.wideSplash->image.size(), QSize(1280, 720));
    EXPECT_TRUE(art.wideSplash->isWideCover);
    EXPECT_EQ(art.wideSplash->sourceNote, QString::fromUtf8("Pathfinder.exe \u00B7 RT_RCDATA"));
    EXPECT_EQ(art.icon->image.size(), QSize(256, 256));
    EXPECT_FALSE(art.icon->isWideCover);
    EXPECT_EQ(art.icon->sourceNote, QString::fromUtf8("Pathfinder.exe \u00B7 RT_ICON"));
}

TEST_F(ExecutableArtTest, BitmapsDecodeWithTheirPaletteOrMasks) {
    QImage indexed = picture(320, 200, Qt::red).convertToFormat(QImage::Format_Indexed8);
    save(indexed, folder_.path() / "indexed.bmp", "BMP");
    QFile fields(text(folder_.path() / "fields.bmp"));
    ASSERT_TRUE(fields.open(QIODevice::WriteOnly));
    fields.write(bitfieldsBitmap(400, 240));
    fields.close();
    icon({16}, 0);
    const fs::path eight =
        fixtures::buildProgram(folder_.path(), "Eight", "1 ICON \"app.ico\"\n2 BITMAP \"indexed.bmp\"\n");
    const fs::path masks = fixtures::buildProgram(folder_.path(), "Masks", "2 BITMAP \"fields.bmp\"\n");
    ASSERT_FALSE(eight.empty() || masks.empty());

    const PEArtResult eightBit = extractFromPEExecutable(eight);
    ASSERT_TRUE(eightBit.wideSplash);
    EXPECT_EQ(eightBit.wideSplash->sourceNote, QString::fromUtf8("Eight.exe \u00B7 RT_BITMAP"));
    // The bottom left pixel is the first one stored, so a wrong palette length would show here
    // first.
    EXPECT_EQ(eightBit.wideSplash->image.pixelColor(0, 199), QColor(Qt::red));
    EXPECT_FALSE(eightBit.icon) << "a 16-pixel icon alone is no icon";

    const PEArtResult withMasks = extractFromPEExecutable(masks);
    ASSERT_TRUE(withMasks.wideSplash);
    EXPECT_EQ(withMasks.wideSplash->image.size(), QSize(400, 240));
    // The masks lie between the header and the pixels; read as pixels they would colour the bottom row.
    EXPECT_EQ(withMasks.wideSplash->image.pixelColor(0, 239), QColor(Qt::red));
    // Masks read as pixels would make x 0 to 2 red, green and blue. The first would still look
    // right, so this third pixel, which would turn blue, is the telling one.
    EXPECT_EQ(withMasks.wideSplash->image.pixelColor(2, 239), QColor(Qt::red));
}

TEST(ResourcePictures, BitmapAndIconHeaders) {
    // Only the header size at byte 0 and the bit count at byte 14 are set. A colour count of zero
    // means the full 256 for 8 bits, so the pixels start at 14 + 40 + 256 * 4 = 1078.
    QByteArray eightBit(40, '\0');
    eightBit[0] = 40;
    eightBit[14] = 8;
    const auto file = bitmapFileFromResource(eightBit);
    ASSERT_TRUE(file);
    EXPECT_EQ(static_cast<unsigned char>(file->at(10)) | (static_cast<unsigned char>(file->at(11)) << 8), 1078);
    QByteArray tooManyColours = eightBit;
    tooManyColours[33] = 2;  // 512 colours for 8 bits
    EXPECT_FALSE(bitmapFileFromResource(tooManyColours));
    QByteArray trueColour = eightBit;
    trueColour[14] = 24;
    // 24-bit pixels have no palette, which leaves 14 + 40.
    EXPECT_EQ(bitmapFileFromResource(trueColour)->at(10), 54);
    EXPECT_FALSE(bitmapFileFromResource(QByteArray(40, '\0')));

    QByteArray iconHeader(40, '\0');
    iconHeader[0] = 40;
    iconHeader[5] = 1;  // width 256
    // An icon's height field covers the picture and its mask, so 512 stands for 256 rows.
    iconHeader[9] = 2;  // height field 512
    iconHeader[14] = 32;
    const auto ico = iconFileFromResource(iconHeader);
    ASSERT_TRUE(ico);
    // The directory entry has one byte for each side, and 256 is written as 0.
    EXPECT_EQ(ico->at(6), 0);
    EXPECT_EQ(ico->at(7), 0);
    EXPECT_EQ(ico->at(12), 32);
    // The picture follows the 6-byte header and one 16-byte entry.
    EXPECT_EQ(ico->at(18), 22);
    QByteArray tooTall = iconHeader;
    // Half of 514 is 257, one more than an entry can express.
    tooTall[8] = 2;  // 514
    EXPECT_FALSE(iconFileFromResource(tooTall));
    EXPECT_TRUE(isPictureFile("\xFF\xD8\xFF\xE0"));
    EXPECT_FALSE(isPictureFile("GIF89a"));
}

}  // namespace
}  // namespace tolvane::app::artwork
