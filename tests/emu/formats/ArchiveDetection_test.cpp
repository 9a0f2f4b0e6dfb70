/*
 * Checks that archives are recognised by their leading bytes and that a misleading file extension
 * is reported. Real archives come from command-line tools run in a temporary folder, while short
 * byte strings probe the exact length of each signature. The JSON tests add the extension and the
 * size to the verdict, and the pipe test covers input that can be read once and has no size.
 */
#include "emu/formats/ArchiveDetection.h"

#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;

// Drops the second half of the result, the file size, which the tests compare separately.
ArchiveKind kindOf(const fs::path& path) { return detect_archive_file(path.string()).first; }

class ArchiveTools : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("game/rom.nes", std::string(4000, 'n'));
        dir.write("game/readme.txt", "hello");
    }

    // Runs the tool inside the temporary folder, so commands and outputs can use relative names. A
    // failure is recorded with EXPECT because the ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    fs::path make(const std::vector<std::string>& args, std::string_view output) {
        const auto run = testing::runTool(args, dir.path());
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.output;
        return dir.path() / output;
    }

    // GoogleTest creates a new fixture object for each test, so every test starts with its own
    // folder and sees no archives left by another.
    tolvane::testing::TempDir dir;
};

TEST_F(ArchiveTools, ArchivesMadeByDebianTools) {
    struct Case {
        std::vector<std::string> command;
        std::string output;
        ArchiveKind kind;
    };
    // The order of the rows matters little as long as "-k" stays: gzip, bzip2 and xz delete their
    // input by default, and the next compressor needs the same rom.nes.
    const std::vector<Case> cases = {
        {{"zip", "-qr", "game.zip", "game"}, "game.zip", ArchiveKind::Zip},
        {{"7z", "a", "-bd", "game.7z", "game"}, "game.7z", ArchiveKind::SevenZip},
        {{"tar", "--format=ustar", "-cf", "ustar.tar", "game"}, "ustar.tar", ArchiveKind::Tar},
        {{"tar", "--format=gnu", "-cf", "gnu.tar", "game"}, "gnu.tar", ArchiveKind::Tar},
        {{"tar", "--format=pax", "-cf", "pax.tar", "game"}, "pax.tar", ArchiveKind::Tar},
        // The old v7 header has no magic at all.
        {{"tar", "--format=v7", "-cf", "v7.tar", "game"}, "v7.tar", ArchiveKind::None},
        {{"gzip", "-k", "game/rom.nes"}, "game/rom.nes.gz", ArchiveKind::Gzip},
        {{"bzip2", "-k", "game/rom.nes"}, "game/rom.nes.bz2", ArchiveKind::Bzip2},
        {{"xz", "-k", "game/rom.nes"}, "game/rom.nes.xz", ArchiveKind::Xz},
        {{"zstd", "-q", "-k", "game/rom.nes"}, "game/rom.nes.zst", ArchiveKind::Zstd},
    };
    for (const Case& c : cases) {
        const fs::path archive = make(c.command, c.output);
        EXPECT_EQ(kindOf(archive), c.kind) << c.output;
        // The reported size must be that of the archive itself, not of its contents.
        EXPECT_EQ(detect_archive_file(archive.string()).second, fs::file_size(archive));
    }
    EXPECT_EQ(kindOf(dir.path() / "game/readme.txt"), ArchiveKind::None);
}

TEST_F(ArchiveTools, SplitZipParts) {
    dir.write("big/data.bin", std::string(300000, '\0') + std::string(300000, 'x'));
    // Random-looking content so the parts really split.
    std::string noise(200000, '\0');
    // The fixed seed gives the same bytes on every run. The product wraps at 32 bits and the top
    // byte is taken, since the low bits of such a generator repeat quickly. The first state is
    // 1103527590, whose top byte is 65.
    std::uint32_t state = 1;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    dir.write("big/noise.bin", noise);
    // Noise hardly compresses, so its 200000 bytes alone need more than three parts of 65536
    // bytes. The 600000 repetitive bytes next to it would shrink to almost nothing.
    make({"zip", "-q", "-s", "64k", "-r", "split.zip", "big"}, "split.zip");
    ASSERT_TRUE(fs::exists(dir.path() / "split.z02"));
    EXPECT_EQ(kindOf(dir.path() / "split.z01"), ArchiveKind::Zip) << "the first part starts with the spanning marker";
    // The third byte is 0x07 where an ordinary local header has 0x03, which proves that this part
    // tests the spanning marker and not the usual signature.
    EXPECT_EQ(testing::readBytes(dir.path() / "split.z01")[2], 0x07);
    // Later parts start in the middle of the data and are told apart only by their names.
    EXPECT_EQ(kindOf(dir.path() / "split.z02"), ArchiveKind::None);
}

TEST(ArchiveBytes, SignatureLengths) {
    const auto kind = [](std::string_view bytes) {
        return detect_archive_bytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    EXPECT_EQ(kind(""), ArchiveKind::None);
    EXPECT_EQ(kind("\x1F"), ArchiveKind::None);
    EXPECT_EQ(kind("\x1F\x8B"), ArchiveKind::Gzip);
    // The length is given because the signature contains a zero byte, at which a plain literal
    // would end. The seventh byte separates the versions: 00 means Rar4 whatever follows, and 01
    // followed by 00 means Rar5.
    EXPECT_EQ(kind(std::string_view("Rar!\x1A\x07\x00", 7)), ArchiveKind::Rar4);
    EXPECT_EQ(kind(std::string_view("Rar!\x1A\x07\x00\x05", 8)), ArchiveKind::Rar4);
    EXPECT_EQ(kind(std::string_view("Rar!\x1A\x07\x01\x00", 8)), ArchiveKind::Rar5);
    EXPECT_EQ(kind(std::string_view("PK\x05\x06", 4)), ArchiveKind::Zip);
    // The tar magic is five letters at offset 257, so 257 + 5 = 262 bytes are needed. With 261
    // bytes the last letter is missing and the answer must be None.
    std::string tar(261, '\0');
    tar.replace(257, 4, "usta");
    EXPECT_EQ(kind(tar), ArchiveKind::None);
    tar = std::string(262, '\0');
    tar.replace(257, 5, "ustar");
    EXPECT_EQ(kind(tar), ArchiveKind::Tar);
}

TEST(ArchiveJson, MisnamedExtensions) {
    tolvane::testing::TempDir dir;
    // Four signature bytes and 1020 filler bytes make the 1024 reported below.
    const std::string zip("PK\x03\x04" + std::string(1020, 'z'));
    // The extension is reported in lower case although the file is called "Game.ISO".
    EXPECT_EQ(archive_info_json(dir.write("Game.ISO", zip).string()),
              "{\"format\":\"zip\",\"label\":\"ZIP Archive\",\"is_archive\":true,\"misnamed_extension\":true,"
              "\"extension\":\"iso\",\"file_size_bytes\":1024}");
    // Dereferences the parsed JSON and the flag without a check, so it relies on both being
    // present.
    const auto misnamed = [&](std::string_view name, std::string_view bytes) {
        const auto json = tolvane::json::try_parse_json(archive_info_json(dir.write(name, bytes).string()));
        return *json->get("misnamed_extension")->as_bool();
    };
    // A container format built on ZIP may use its own extension, and a name without an extension
    // is not misnamed. A gzip stream called ".iso" is not flagged, although ZIP content under that
    // name is.
    EXPECT_FALSE(misnamed("comic.cbz", zip));
    EXPECT_TRUE(misnamed("comic.7z", zip));
    EXPECT_FALSE(misnamed("game.iso", "\x1F\x8B\x08"));
    EXPECT_FALSE(misnamed("noextension", zip));
    // A missing file is no error here: it reads as no archive with size 0, and the extension is
    // still taken from the name.
    EXPECT_EQ(archive_info_json((dir.path() / "missing.zip").string()),
              "{\"format\":\"unknown\",\"label\":\"Not an Archive\",\"is_archive\":false,\"misnamed_extension\":false,"
              "\"extension\":\"zip\",\"file_size_bytes\":0}");
}

// A pipe has no size and cannot be positioned: what one read returns is all that is judged.
TEST(ArchiveFile, NamedPipesAreJudgedOnOneRead) {
    tolvane::testing::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        ArchiveKind kind;
    };
    for (const Case& c :
         {Case{"zip.iso", std::string("PK\x03\x04", 4) + "rest", ArchiveKind::Zip},
          Case{"seven.bin", std::string("7z\xBC\xAF\x27\x1C", 6), ArchiveKind::SevenZip},
          Case{"short.zip", "PK\x03", ArchiveKind::None}, Case{"text.txt", "plain words", ArchiveKind::None}}) {
        // Each case gets its own pipe, because bytes read from a pipe are gone and cannot serve a
        // second check.
        const tolvane::testing::NamedPipe pipe(dir.path() / c.name, c.bytes);
        ASSERT_TRUE(pipe.ready()) << c.name;
        // The size must be 0 even where the content is recognised. Three bytes of a ZIP signature
        // are not enough, and the name "short.zip" does not help.
        EXPECT_EQ(detect_archive_file(pipe.path().string()), std::make_pair(c.kind, std::uint64_t{0})) << c.name;
    }
    const tolvane::testing::NamedPipe pipe(dir.path() / "Game.ISO", std::string("PK\x05\x06", 4));
    EXPECT_EQ(archive_info_json(pipe.path().string()),
              "{\"format\":\"zip\",\"label\":\"ZIP Archive\",\"is_archive\":true,\"misnamed_extension\":true,"
              "\"extension\":\"iso\",\"file_size_bytes\":0}");
}

}  // namespace
}  // namespace zentaris::formats
