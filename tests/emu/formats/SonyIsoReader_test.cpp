/*
 * Checks the ISO reader against disc images made from a folder tree, not only against hand-written
 * bytes. A test fills the src folder, builds an image with chosen system and volume names, and
 * inspects it through the same open, size and header steps each time. The PS2 case also wraps the
 * image in raw 2352-byte sectors and has bchunk unwrap it, which vouches for the test data itself.
 * Directory records and the minimum header length are then tested on bytes laid out by hand.
 */
#include "emu/formats/SonyIsoReader.h"

#include <gtest/gtest.h>

#include "emu/formats/PackageResolver.h"
#include "tests/emu/formats/DiscImages.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;
using testing::Image;

struct Inspected {
    RomMetadata metadata;
    std::string note;
};

// The image must exist and be readable, since the results of opening and reading are used
// unchecked. An empty return therefore means that the reader did not recognise the disc. The bare
// file name is passed along because titles can fall back to it.
std::optional<Inspected> inspect(const fs::path& image) {
    const auto file = ReadOnlyFile::open(image);
    const auto size = file->size();
    const auto header = file->read_at(0, kIdentificationBytes);
    auto result = inspect_sony_iso_stream(*file, image.filename().string(), *size, *header);
    if (!result) return std::nullopt;
    return Inspected{std::move(result->first), std::move(result->second)};
}

// googletest creates a new fixture object for each test, so every test starts with its own empty
// folder. Within one test, iso() packs whatever src holds at that moment, including files left
// from an earlier image.
class IsoFixture : public ::testing::Test {
protected:
    fs::path source(std::string_view name) { return dir.path() / "src" / name; }

    fs::path iso(std::string_view name, const std::string& sysid, const std::string& volid) {
        return testing::makeIso(dir.path() / "src", dir.path() / name, sysid, volid);
    }

    tolvane::testing::TempDir dir;
};

TEST_F(IsoFixture, Ps2SystemCnfInEveryLayoutRoundTripsThroughBchunk) {
    // The lower-case name checks that the file is found regardless of case, and the id loses its
    // ";1" suffix.
    dir.write("src/system.cnf", "BOOT2 = cdrom0:\\SLUS_203.12;1\r\nVER = 1.00\r\n");
    dir.write("src/SLUS_203.12", std::string(5000, 'x'));
    const fs::path image = iso("game.iso", "PLAYSTATION", "MY_PS2_GAME");
    const auto plain = inspect(image);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->metadata.system, ConsoleSystem::Ps2);
    EXPECT_EQ(plain->metadata.game_id, "SLUS_203.12");
    EXPECT_EQ(plain->metadata.title, "MY_PS2_GAME");
    EXPECT_EQ(plain->metadata.layout, "ISO-9660 \xC2\xB7 2048-byte \xC2\xB7 BOOT: SLUS_203.12");
    EXPECT_EQ(plain->note, "Parsed ISO-9660 SYSTEM.CNF -> Sony PlayStation 2 (PS2) loader `SLUS_203.12` ready.");

    const auto isoBytes = testing::readBytes(image);
    for (const auto& [mode, label] :
         {std::pair{1, "Mode 1 \xC2\xB7 2352-byte BIN"}, std::pair{2, "Mode 2/XA \xC2\xB7 2352-byte BIN"}}) {
        const fs::path bin = dir.path() / ("mode" + std::to_string(mode) + ".bin");
        testing::writeBytes(bin, testing::wrapRawSectors(isoBytes, mode));
        const std::string cue = "FILE \"" + bin.filename().string() + "\" BINARY\n  TRACK 01 MODE" +
                                std::to_string(mode) + "/2352\n    INDEX 01 00:00:00\n";
        // One sheet serves two readers: bchunk takes the track mode from it, and the resolver uses
        // it further down.
        const fs::path cuePath = dir.write("mode" + std::to_string(mode) + ".cue", cue);
        // bchunk turns the wrapping back into the very same ISO, so the raw layout is the real one.
        const auto run = testing::runTool({"bchunk", bin.string(), cuePath.string(), (dir.path() / "back").string()});
        ASSERT_EQ(run.status, 0) << run.output;
        // bchunk adds the track number to the base name, hence back01.iso; the second mode
        // overwrites it.
        EXPECT_EQ(testing::readBytes(dir.path() / "back01.iso"), isoBytes);

        // Only the sector layout differs from the plain image, so system and loader must come out
        // the same.
        const auto raw = inspect(bin);
        ASSERT_TRUE(raw) << mode;
        EXPECT_EQ(raw->metadata.layout, std::string(label) + " \xC2\xB7 BOOT: SLUS_203.12");
        EXPECT_EQ(raw->metadata.system, ConsoleSystem::Ps2);

        const auto sheet = resolve_path(cuePath);
        ASSERT_TRUE(sheet.ok());
        // Through the sheet, metadata comes from the BIN while the sheet stays the boot entry.
        EXPECT_EQ(sheet.value->metadata_path, bin.string());
        EXPECT_EQ(sheet.value->boot_entry_path, cuePath.string());
    }
}

TEST_F(IsoFixture, Ps3AndPspGameFolders) {
    const auto sfo = testing::param_sfo({{"TITLE", "Big Game"}, {"TITLE_ID", "BLUS30001"}});
    testing::writeBytes(source("PS3_GAME/PARAM.SFO"), sfo.bytes());
    dir.write("src/PS3_GAME/USRDIR/EBOOT.BIN", "x");
    const auto ps3 = inspect(iso("ps3.iso", "PlayStation3", "PS3VOLUME"));
    ASSERT_TRUE(ps3);
    EXPECT_EQ(ps3->metadata.system, ConsoleSystem::Ps3);
    // The title from PARAM.SFO takes precedence over the volume name PS3VOLUME.
    EXPECT_EQ(ps3->metadata.title, "Big Game");
    EXPECT_EQ(ps3->metadata.game_id, "BLUS30001");
    EXPECT_EQ(ps3->metadata.layout, "ISO-9660 \xC2\xB7 2048-byte \xC2\xB7 PS3_GAME");
    EXPECT_EQ(ps3->note, "Resolved PS3_GAME/PARAM.SFO (BLUS30001) + USRDIR/EBOOT.BIN inside ISO.");

    // Without this the PS3_GAME folder would end up in the PSP image as well.
    fs::remove_all(dir.path() / "src");
    testing::writeBytes(source("PSP_GAME/PARAM.SFO"), testing::param_sfo({{"TITLE", "Handheld"}}).bytes());
    const auto psp = inspect(iso("psp.iso", "PSP GAME", "UMDVOL"));
    ASSERT_TRUE(psp);
    EXPECT_EQ(psp->metadata.system, ConsoleSystem::Psp);
    // This PARAM.SFO has no TITLE_ID, so the parentheses in the note stay empty.
    EXPECT_EQ(psp->note, "Resolved PSP_GAME/PARAM.SFO () + SYSDIR/EBOOT.BIN inside UMD ISO.");
}

TEST_F(IsoFixture, FallbacksWithoutBootFiles) {
    dir.write("src/README.TXT", "x");
    // With an empty volume name the title comes from the file name, its underscore turned into a
    // blank. The system name alone is enough for PS1.
    const auto ps1 = inspect(iso("Plain_Disc.iso", "PLAYSTATION", ""));
    ASSERT_TRUE(ps1);
    EXPECT_EQ(ps1->metadata.system, ConsoleSystem::Ps1);
    EXPECT_EQ(ps1->metadata.title, "Plain Disc");
    EXPECT_EQ(ps1->note, "Sony PlayStation (PS1) ISO-9660 optical image ready.");
    // The same folder under a foreign system name is not a Sony disc.
    EXPECT_FALSE(inspect(iso("other.iso", "LINUX", "DATA")));

    dir.write("src/SYSTEM.CNF", "BOOT = cdrom:\\SLUS_000.01;1\n");
    // The volume name merely repeats the game id, so it is not used as a title and the file name
    // takes its place.
    const auto sameAsVolume = inspect(iso("Named_Disc.iso", "PLAYSTATION", "SLUS_000.01"));
    EXPECT_EQ(sameAsVolume->metadata.title, "Named Disc");
    EXPECT_EQ(sameAsVolume->metadata.system, ConsoleSystem::Ps1);
}

TEST(IsoDirectoryRecords, ZeroLengthRecordJumpsToTheNextSector) {
    Image extent(4096);
    const auto record = [&](std::size_t at, std::string_view name, std::uint32_t lba, std::uint8_t flags) {
        // A record is 33 bytes plus the name, padded to an even length: a one-byte name gives 34,
        // "PS3_GAME" gives 33 + 8 + 1 = 42. Only the little-endian copies of sector and size are
        // filled in.
        const auto length = static_cast<std::uint8_t>(33 + name.size() + (name.size() % 2 == 0 ? 1 : 0));
        extent.u8(at, length).u32le(at + 2, lba).u32le(at + 10, 2048).u8(at + 25, flags);
        extent.u8(at + 32, static_cast<std::uint8_t>(name.size())).put(at + 33, name);
        return at + length;
    };
    // Names of a single 0 or 1 byte stand for the folder itself and its parent; neither may appear
    // in the result.
    std::size_t at = record(0, std::string_view("\0", 1), 20, 2);
    at = record(at, std::string_view("\1", 1), 20, 2);
    record(at, "system.cnf;1", 30, 0);
    // Records never cross a sector. The third one ends at 114, and the zero length found there
    // must send the parser to 2048, not end the listing.
    record(2048, "PS3_GAME", 40, 2);
    const auto entries = parse_directory_records(extent.bytes());
    ASSERT_EQ(entries.size(), 2u);
    // The name is upper-cased and loses its version suffix, and flag value 2 is what marks a
    // directory.
    EXPECT_EQ(entries[0], (IsoDirEntry{"SYSTEM.CNF", 30, 2048, false}));
    EXPECT_EQ(entries[1], (IsoDirEntry{"PS3_GAME", 40, 2048, true}));
}

TEST(IsoHeader, TooShortForAnyLayout) {
    // 32957 is 0x8000 + 189. The root directory record occupies bytes 156 to 189 of the volume
    // descriptor, so the header ends one byte too early even though its signature is valid.
    tolvane::testing::TempDir dir;
    Image header(32957);
    header.u8(0x8000, 1).put(0x8001, "CD001");
    testing::writeBytes(dir.path() / "short.iso", header.bytes());
    const auto file = ReadOnlyFile::open(dir.path() / "short.iso");
    EXPECT_FALSE(inspect_sony_iso_stream(*file, "short.iso", header.size(), header.bytes()));
}

}  // namespace
}  // namespace zentaris::formats
