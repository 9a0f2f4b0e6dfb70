/*
 * Checks how splash, logo and badge pictures are chosen from texture packs and decoded. The tests
 * build packs in memory from named records that share one small blob, so the colour of the first
 * pixel tells which record was decoded. The same choice is then followed across several packs in
 * one stream, and across the files of a game folder, where a file may be JDLZ-packed. An empty
 * picture means that its kind was not found.
 */
#include "core/artwork/TexturePack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TexturePackWriter.h"

namespace tolvane::artwork {
namespace {

using tolvane::testing::Bytes;
using tolvane::testing::chunk;
using tolvane::testing::joined;
using tolvane::testing::putU32;
using tolvane::testing::texturePack;
using tolvane::testing::textureRecord;

// Two DXT1 blocks: a red one at offset 0 and a blue one at offset 8.
const Bytes kRedThenBlue = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};

// Gives 255 for a record at offset 0 of kRedThenBlue and 0 for one at offset 8. The texture must
// be present, so callers assert that first.
std::uint8_t firstRed(const std::optional<DecodedTexture>& texture) { return texture->rgba.at(0); }

TEST(TexturePack, RanksSplashLogoAndBadgeByNameAndSize) {
    const Bytes stream = texturePack({{"HUD_SPLASH", 1024, 512, 0x22, 8},
                                      {"VINYL_SPLASH", 1024, 512, 0x22, 8},
                                      {"MAP_COVER", 1024, 512, 0x22, 8},
                                      {"TitleScreen", 1024, 512, 0x22, 0},
                                      {"TITLE_LOGO", 256, 128, 0x22, 8},
                                      {"EA_GAMES_LOGO", 128, 64, 0x22, 0},
                                      {"SPLASH_BIG", 4096, 4096, 0x21, 8}},
                                     kRedThenBlue);
    const TexturePackPictures pictures = texturePackPictures(stream);
    ASSERT_TRUE(pictures.splash && pictures.logo && pictures.badge);
    // TITLESCREEN (200) beats TITLE_LOGO (200, read later); the others score nothing and 0x21 is no format.
    EXPECT_EQ(pictures.splash->name, "TitleScreen");
    EXPECT_EQ(firstRed(pictures.splash), 255);
    EXPECT_EQ(pictures.splash->width, 1024);
    // The blob holds just 16 bytes, yet the picture has its full declared size; a short blob does
    // not shrink it.
    EXPECT_EQ(pictures.splash->rgba.size(), 1024u * 512 * 4);
    EXPECT_EQ(pictures.logo->name, "TITLE_LOGO");
    EXPECT_EQ(firstRed(pictures.logo), 0);
    EXPECT_EQ(pictures.badge->name, "EA_GAMES_LOGO");
}

// Both are as large as the splash accepted above, so it is their names that rule them out.
TEST(TexturePack, NegativeAndZeroScoresAreNoSplash) {
    const TexturePackPictures pictures =
        texturePackPictures(texturePack({{"HUD_SPLASH", 1024, 512}, {"MAP_COVER", 1024, 512}}, kRedThenBlue));
    EXPECT_FALSE(pictures.splash);
}

// SPLASH points to offset 64 of a 16-byte blob. TITLE could be decoded but is not tried instead:
// the winner is picked before its data is looked at.
TEST(TexturePack, TheBestCandidateOutsideTheBlobLeavesTheKindEmpty) {
    const TexturePackPictures pictures =
        texturePackPictures(texturePack({{"SPLASH", 512, 256, 0x22, 64}, {"TITLE", 512, 256, 0x22, 0}}, kRedThenBlue));
    EXPECT_FALSE(pictures.splash);
}

TEST(TexturePack, HugeTexturesAreNoCandidates) {
    // At four bytes a pixel, 65535 x 65535 would need about 17 GB, so the record is dropped before
    // ranking and leaves the place to SPLASH_FIT.
    const TexturePackPictures pictures = texturePackPictures(
        texturePack({{"SPLASH_HUGE", 65535, 65535, 0x22, 0, 16}, {"SPLASH_FIT", 8192, 256, 0x22, 8}}, kRedThenBlue));
    ASSERT_TRUE(pictures.splash);
    EXPECT_EQ(pictures.splash->name, "SPLASH_FIT");
}

TEST(TexturePack, PaddingIsWholeGroupsOfElevens) {
    // The second group is not all 0x11, so the blob begins at its first byte.
    const Bytes table = textureRecord({"SPLASH", 4, 4, 0x22, 0});
    // Padding goes in groups of four bytes, so the block is 11 11 11 22 00 00 00 00 and its zero
    // selectors pick colour 0. Skipping single bytes instead would start at 0x22 and give colour
    // 0x0022, whose red is 0.
    const Bytes data = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x22, 0, 0, 0, 0};
    const Bytes stream = chunk(
        0xB3300000, joined({chunk(0xB3310000, chunk(0x33310004, table)), chunk(0xB3320000, chunk(0x33320002, data))}));
    Bytes recordWide = textureRecord({"SPLASH", 256, 128, 0x22, 0});
    const Bytes wideStream =
        chunk(0xB3300000,
              joined({chunk(0xB3310000, chunk(0x33310004, recordWide)), chunk(0xB3320000, chunk(0x33320002, data))}));
    const TexturePackPictures pictures = texturePackPictures(wideStream);
    ASSERT_TRUE(pictures.splash);
    // Colour 0 is 0x1111: red 2, green 8, blue 17 in 5:6:5.
    EXPECT_EQ(pictures.splash->rgba[0], 2 * 255 / 31);
    EXPECT_EQ(pictures.splash->rgba[2], 17 * 255 / 31);
    EXPECT_FALSE(texturePackPictures(stream).splash);  // 4 x 4 is too small for a splash
}

TEST(TexturePack, ALaterPackFillsOnlyWhatIsMissingAndAnOverlongChunkEndsTheWalk) {
    const Bytes first = texturePack({{"MENU_LOGO", 256, 64, 0x22, 0}}, kRedThenBlue);
    const Bytes second = texturePack({{"SPLASH", 256, 128, 0x22, 8}, {"MENU_LOGO", 256, 64, 0x22, 8}}, kRedThenBlue);
    Bytes broken = chunk(0xB3300000, Bytes(16, 0));
    // The chunk now declares 16 bytes but holds 12. Last in the stream, it runs past the end; in
    // front of another pack, it reaches four bytes into that pack and the walk loses the chunk
    // boundary.
    broken.erase(broken.end() - 4, broken.end());
    const TexturePackPictures pictures = texturePackPictures(joined({first, second, broken}));
    ASSERT_TRUE(pictures.logo && pictures.splash);
    EXPECT_EQ(firstRed(pictures.logo), 255);  // from the first pack
    EXPECT_EQ(firstRed(pictures.splash), 0);
    const TexturePackPictures cut = texturePackPictures(joined({first, broken, second}));
    EXPECT_TRUE(cut.logo);
    EXPECT_FALSE(cut.splash);
}

// Stores bytes as JDLZ literals only.
Bytes jdlzLiterals(const Bytes& raw) {
    Bytes file = {'J', 'D', 'L', 'Z', 2, 0x10, 0, 0};
    putU32(file, static_cast<std::uint32_t>(raw.size()));
    putU32(file, 0);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A flag byte covers eight literals. The second flag byte describes matches, so it is read
        // once at the start and never runs out here. Nine raw bytes become two flags, eight
        // literals, a flag, one literal and the closing flag.
        if (i % 8 == 0) file.push_back(0x00);
        if (i == 0) file.push_back(0x00);
        file.push_back(raw[i]);
    }
    file.push_back(0x00);
    return file;
}

TEST(TexturePack, GameFolderMergesFilesInOrderAndUnpacksJdlz) {
    tolvane::testing::TempDir game;
    const Bytes logoOnly = texturePack({{"MENU_LOGO", 256, 64, 0x22, 0}}, kRedThenBlue);
    const Bytes splashAndLogo =
        texturePack({{"SPLASH", 256, 128, 0x22, 8}, {"MENU_LOGO", 256, 64, 0x22, 8}}, kRedThenBlue);
    const Bytes packed = jdlzLiterals(logoOnly);
    game.write("FRONTEND/FrontB.lzc", std::string(packed.begin(), packed.end()));
    // This file is stored unpacked under the same extension, so the content, not the name, decides
    // whether JDLZ is undone.
    game.write("GLOBAL/FrontB.lzc", std::string(splashAndLogo.begin(), splashAndLogo.end()));
    game.write("FRONTEND/FrontA.bun", "too short");
    const TexturePackPictures pictures = gameFolderTexturePackPictures(game.path());
    ASSERT_TRUE(pictures.logo && pictures.splash);
    EXPECT_FALSE(pictures.badge);
    EXPECT_EQ(firstRed(pictures.logo), 255);
    // Both folders hold a file of this name, so the red logo above is what shows that the FRONTEND
    // one won.
    EXPECT_EQ(pictures.logoFile, "FrontB.lzc");
    EXPECT_EQ(firstRed(pictures.splash), 0);
    EXPECT_FALSE(gameFolderTexturePackPictures(game.path() / "missing").splash);
}

}  // namespace
}  // namespace tolvane::artwork
