/*
 * Runs the resolver on real files in temporary folders, from a sheet, playlist, folder or single
 * file to the system, boot entry and metadata source it reports. Some tests call the sheet parser
 * directly, because the general entry point falls back to the file extension and would hide a
 * rejected sheet. Others go through that entry point to check the fallback itself. Several cases
 * place a usable file just where the resolver must not reach, so a wrong step shows up as a wrong
 * path or an unexpected result.
 */
#include "emu/formats/PackageResolver.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;
using testing::Image;

using testing::saturnTrack;

TEST(CueSheets, QuotedAndUnquotedTargets) {
    tolvane::testing::TempDir dir;
    // Blanks and brackets in the name prove that a quoted target is taken whole, up to the closing
    // quote.
    const auto track = dir.write("Game (USA) [Track 1].bin", saturnTrack());
    const auto quoted =
        dir.write("Game.cue", "REM x\r\nFILE \"Game (USA) [Track 1].bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n");
    const auto resolved = resolve_path(quoted);
    ASSERT_TRUE(resolved.ok());
    // The sheet remains what gets booted, while system and title come from the track it points to.
    EXPECT_EQ(resolved.value->boot_entry_path, quoted.string());
    EXPECT_EQ(resolved.value->metadata_path, track.string());
    EXPECT_EQ(resolved.value->metadata.system, ConsoleSystem::Saturn);
    EXPECT_EQ(resolved.value->metadata.format, "Sega Saturn Cue Sheet (.CUE)");
    EXPECT_EQ(resolved.value->metadata.title, "DISC");
    EXPECT_EQ(resolved.value->boot_notes, "Resolved Sega Saturn cue sheet targeting `Game (USA) [Track 1].bin`.");
    EXPECT_EQ(resolved.value->encryption_state, EncryptionState::OpticalDiscImage);

    dir.write("plain.bin", saturnTrack());
    // The keyword is matched in lower case too, and without quotes the name ends at the next
    // blank.
    const auto unquoted = resolve_playlist_or_cue(dir.write("plain.cue", "file plain.bin BINARY\n"), "cue");
    ASSERT_TRUE(unquoted);
    EXPECT_EQ(unquoted->metadata_path, (dir.path() / "plain.bin").string());

    // With its target gone the sheet still resolves, but only by its extension: PS1 is the default
    // for .cue, and detected_by_magic stays false to mark the guess.
    const auto missing = resolve_path(dir.write("missing.cue", "FILE \"gone.bin\" BINARY\n"));
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.value->metadata.system, ConsoleSystem::Ps1);
    EXPECT_FALSE(missing.value->metadata.detected_by_magic);

    // A lone 0xE9 byte is not valid UTF-8, and no file of that name exists; the answer has to be
    // an empty result, not an exception.
    EXPECT_FALSE(resolve_playlist_or_cue(dir.write("latin1.cue", "FILE \"Caf\xE9.bin\" BINARY\n"), "cue"));
}

// Covers a sheet naming itself, a pair naming each other, and chains of different depth. The chain
// is c to d to e to the track: starting at d passes through one nested sheet and succeeds,
// starting at c would need two and fails. That depth limit is also what ends the loops.
TEST(CueSheets, SelfAndMutualReferencesEndQuickly) {
    tolvane::testing::TempDir dir;
    const auto self = dir.write("self.cue", "FILE \"self.cue\" BINARY\n");
    const auto a = dir.write("a.cue", "FILE \"b.cue\" BINARY\n");
    dir.write("b.cue", "FILE \"a.cue\" BINARY\n");
    dir.write("c.cue", "FILE \"d.cue\" BINARY\n");
    dir.write("d.cue", "FILE \"e.cue\" BINARY\n");
    dir.write("e.cue", "FILE \"track.bin\" BINARY\n");
    dir.write("track.bin", saturnTrack());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(resolve_playlist_or_cue(self, "cue"));
    EXPECT_FALSE(resolve_playlist_or_cue(a, "cue"));
    EXPECT_FALSE(resolve_playlist_or_cue(dir.path() / "c.cue", "cue")) << "only one nested sheet is followed";
    EXPECT_TRUE(resolve_playlist_or_cue(dir.path() / "d.cue", "cue"));
    // The bound covers the four calls together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The sheet itself is then identified by its extension.
    const auto fallback = resolve_path(self);
    ASSERT_TRUE(fallback.ok());
    EXPECT_EQ(fallback.value->metadata.format, ".CUE");
}

// outside.bin is a valid track in every rejected case, so its location is the only reason for the
// refusal.
TEST(CueSheets, TargetsStayInsideTheSheetFolder) {
    tolvane::testing::TempDir dir;
    dir.write("outside.bin", saturnTrack());
    dir.write("disc/inside.bin", saturnTrack());
    EXPECT_FALSE(resolve_playlist_or_cue(dir.write("disc/up.cue", "FILE \"../outside.bin\" BINARY\n"), "cue"));
    const auto absolute = "FILE \"" + (dir.path() / "outside.bin").string() + "\" BINARY\n";
    // The absolute path names an existing file, yet it must not be opened from there.
    EXPECT_FALSE(resolve_playlist_or_cue(dir.write("disc/abs.cue", absolute), "cue"));
    const auto rooted = resolve_playlist_or_cue(dir.write("disc/rooted.cue", "FILE \"/inside.bin\" BINARY\n"), "cue");
    ASSERT_TRUE(rooted) << "a leading separator is dropped, the name stays in the folder";
    EXPECT_EQ(rooted->metadata_path, (dir.path() / "disc" / "inside.bin").string());
    // The name link.bin looks harmless as text, so comparing path strings would not be enough: the
    // link has to be followed before the folder check.
    fs::create_symlink(dir.path() / "outside.bin", dir.path() / "disc" / "link.bin");
    EXPECT_FALSE(resolve_playlist_or_cue(dir.write("disc/link.gdi", "1\n1 0 4 2352 link.bin 0\n"), "gdi"));
}

// The fields of a GDI line are number, start sector, type, sector size, name and offset; type 4 is
// data and type 0 is audio.
TEST(GdiSheets, TrackChoice) {
    tolvane::testing::TempDir dir;
    dir.write("track01.bin", saturnTrack());
    dir.write("track03.bin", saturnTrack());
    // Tracks 1 and 3 are both data and both exist, and the third wins. The missing track02.raw
    // does no harm, as only the chosen track has to be there.
    const auto three = resolve_playlist_or_cue(
        dir.write("a.gdi", "3\n1 0 4 2352 track01.bin 0\n2 600 0 2352 track02.raw 0\n3 45000 4 2352 track03.bin 0\n"),
        "gdi");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->metadata_path, (dir.path() / "track03.bin").string());
    // With no later data track the first is used, and its name may be quoted.
    const auto one =
        resolve_playlist_or_cue(dir.write("b.gdi", "2\n1 0 4 2352 \"track01.bin\" 0\n2 600 0 2352 x.raw 0\n"), "gdi");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->metadata_path, (dir.path() / "track01.bin").string());
    // The file exists and holds a Saturn track, but the sheet calls it audio, so there is nothing
    // to identify.
    EXPECT_FALSE(resolve_playlist_or_cue(dir.write("c.gdi", "1\n1 0 0 2352 track01.bin 0\n"), "gdi"));
}

TEST(M3uPlaylists, CountsEntriesAndFollowsACueSheet) {
    tolvane::testing::TempDir dir;
    dir.write("disc1.bin", saturnTrack());
    dir.write("disc1.cue", "FILE \"disc1.bin\" BINARY\n");
    // Six lines give three entries, since the blank line and the two starting with # do not count.
    // disc2.cue and disc3.cue are never written: entries are counted without being opened.
    const auto playlist = dir.write("Saga_Game.m3u", "#EXTM3U\ndisc1.cue\n\n# comment\ndisc2.cue\ndisc3.cue\n");
    const auto resolved = resolve_path(playlist);
    ASSERT_TRUE(resolved.ok());
    EXPECT_EQ(resolved.value->metadata.format, "Multi-Disc Playlist (.M3U \xC2\xB7 3 discs)");
    EXPECT_EQ(resolved.value->boot_notes,
              "Resolved Sega Saturn multi-disc playlist (3 entries, first target `disc1.cue`).");
    EXPECT_EQ(resolved.value->boot_entry_path, playlist.string());
    // The nested sheet supplies system and title from its track, but the path reported is the
    // playlist's first entry, disc1.cue, not disc1.bin.
    EXPECT_EQ(resolved.value->metadata_path, (dir.path() / "disc1.cue").string());
    EXPECT_EQ(resolved.value->metadata.title, "DISC");
    // An entry may also name a track directly, and a count of one takes the singular "disc".
    const auto single = resolve_playlist_or_cue(dir.write("one.m3u", "disc1.bin\n"), "m3u");
    EXPECT_EQ(single->metadata.format, "Multi-Disc Playlist (.M3U \xC2\xB7 1 disc)");
}

TEST(ResolvePath, FoldersAndErrors) {
    tolvane::testing::TempDir dir;
    // The upper-case extension shows that the lookup ignores case. Without meta.xml the title
    // comes from the folder name, with underscores turned into blanks, and the id from the
    // executable's name.
    dir.write("Wii_U_Title/code/app.RPX", std::string(100, 'x'));
    const auto wii_u = resolve_path(dir.path() / "Wii_U_Title");
    ASSERT_TRUE(wii_u.ok());
    EXPECT_EQ(wii_u.value->metadata.title, "Wii U Title");
    EXPECT_EQ(wii_u.value->metadata.game_id, "app");
    EXPECT_EQ(wii_u.value->metadata.file_size_bytes, 100u);
    EXPECT_FALSE(wii_u.value->metadata_path);
    dir.write("Wii_U_Title/meta/meta.xml", "<longname_en>Long Name</longname_en><title_id>00050000</title_id>");
    EXPECT_EQ(resolve_path(dir.path() / "Wii_U_Title").value->metadata.game_id, "00050000");

    // The content has no valid header, so the file name alone makes this an Xbox folder.
    dir.write("xbox/default.xbe", "not an executable");
    const auto xbox = resolve_path(dir.path() / "xbox");
    ASSERT_TRUE(xbox.ok());
    EXPECT_EQ(xbox.value->metadata.system, ConsoleSystem::Xbox);
    EXPECT_TRUE(xbox.value->is_directory);
    EXPECT_EQ(xbox.value->boot_notes,
              "Resolved Microsoft Xbox (Original) loader `default.xbe` inside unpacked folder.");

    fs::create_directories(dir.path() / "empty");
    const auto empty = resolve_path(dir.path() / "empty");
    ASSERT_FALSE(empty.ok());
    // Pins the length of the message instead of its text; a rewording that changes the length must
    // update this number.
    EXPECT_EQ(empty.error.message.size(), 139u);
    EXPECT_FALSE(resolve_path(dir.path() / "missing.nes").ok());

    // Nothing can be detected in zero bytes, so the .ch8 extension decides the system.
    const auto zero = resolve_path(dir.write("blank.ch8", ""));
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(zero.value->metadata.system, ConsoleSystem::Chip8);
    EXPECT_EQ(zero.value->encryption_state, EncryptionState::CartridgeRom);
    EXPECT_EQ(zero.value->boot_notes, "CHIP-8 / Super-CHIP ROM ready.");
}

// A pipe reports no size, so its one read is empty: it resolves like an empty file, never as a seek error.
TEST(ResolvePath, NamedPipeIsReadOnceNeverSought) {
    tolvane::testing::TempDir dir;
    const tolvane::testing::NamedPipe pipe(dir.path() / "stream.ch8", "\x00\xE0\x12\x00");
    // Fatal on purpose: without a working pipe the checks below would say nothing about the
    // resolver.
    ASSERT_TRUE(pipe.ready());
    const auto resolved = resolve_path(pipe.path());
    ASSERT_TRUE(resolved.ok()) << resolved.error.message;
    EXPECT_EQ(resolved.value->metadata.system, ConsoleSystem::Chip8);
    EXPECT_EQ(resolved.value->metadata.file_size_bytes, 0u);
}

TEST(ResolvePath, PlayStationFolders) {
    tolvane::testing::TempDir dir;
    testing::writeBytes(
        dir.path() / "Game/PS3_GAME/PARAM.SFO",
        testing::param_sfo({{"TITLE", "Cell Game"}, {"TITLE_ID", "BLES00001"}, {"APP_VER", "01.02"}}).bytes());
    dir.write("Game/PS3_GAME/USRDIR/EBOOT.BIN", "abc");
    // The path given is the PARAM.SFO itself; the resolver has to find USRDIR/EBOOT.BIN next to
    // it.
    const auto ps3 = resolve_path(dir.path() / "Game/PS3_GAME/PARAM.SFO");
    ASSERT_TRUE(ps3.ok());
    EXPECT_EQ(ps3.value->metadata.system, ConsoleSystem::Ps3);
    EXPECT_EQ(ps3.value->boot_entry_path, (dir.path() / "Game/PS3_GAME/USRDIR/EBOOT.BIN").string());
    EXPECT_EQ(ps3.value->metadata.layout, "Cell BE \xC2\xB7 v01.02");
    // Three bytes is the size of EBOOT.BIN, not of the PARAM.SFO that was passed in.
    EXPECT_EQ(ps3.value->metadata.file_size_bytes, 3u);

    dir.write("ps5/SCE_SYS/PARAM.JSON", R"({"titleName":"Five","contentVersion":"01.000","sdkVersion":"2.0"})");
    const auto ps5 = resolve_path(dir.path() / "ps5");
    ASSERT_TRUE(ps5.ok());
    EXPECT_EQ(ps5.value->metadata.system, ConsoleSystem::Ps5);
    // The JSON has no titleId, so the id falls back to "ps5", which is also the folder's name
    // here.
    EXPECT_EQ(ps5.value->metadata.game_id, "ps5");
    // The field is optional, so comparing with false also demands that a value is present.
    EXPECT_EQ(ps5.value->metadata.header_checksum_ok, false);
    EXPECT_EQ(ps5.value->encryption_state, EncryptionState::RetailEncryptedDrm);
    // The folder has no eboot.bin, so it is reported as its own boot entry.
    EXPECT_EQ(ps5.value->boot_entry_path, (dir.path() / "ps5").string());
    EXPECT_EQ(ps5.value->metadata.layout, "Orbis OS PS5 \xC2\xB7 v01.000 \xC2\xB7 SDK 2.0");

    testing::writeBytes(dir.path() / "ps4/sce_sys/param.sfo",
                        testing::param_sfo({{"TITLE_ID", "CUSA00001"}, {"CATEGORY", "gd"}}).bytes());
    const auto ps4 = resolve_path(dir.path() / "ps4");
    EXPECT_EQ(ps4.value->metadata.system, ConsoleSystem::Ps4);
    EXPECT_EQ(ps4.value->boot_notes, "PS4 eboot.bin + sce_sys/param.sfo resolved.");
}

TEST(ResolvePath, SystemCnfBootPathNeverLeavesTheFolder) {
    tolvane::testing::TempDir dir;
    // Two files named x make the outcome readable: following ".." would report the outer one,
    // silently dropping ".." the inner one. The expected answer is neither but SYSTEM.CNF itself.
    dir.write("x", "outside the game");
    dir.write("disc/x", "inside the game");
    const auto cnf = dir.write("disc/SYSTEM.CNF", "BOOT2 = cdrom0:\\\\..\\x;1\n");
    const auto escaped = resolve_path(dir.path() / "disc");
    ASSERT_TRUE(escaped.ok());
    EXPECT_EQ(escaped.value->boot_entry_path, cnf.string());
    EXPECT_EQ(escaped.value->metadata.system, ConsoleSystem::Ps2);

    // One backslash fewer leaves "../x" without a leading separator; both spellings must be
    // refused. Each write replaces the same SYSTEM.CNF, so cnf stays the right path to compare
    // with.
    dir.write("disc/SYSTEM.CNF", "BOOT2 = cdrom0:\\..\\x;1\n");
    EXPECT_EQ(resolve_path(dir.path() / "disc").value->boot_entry_path, cnf.string());

    dir.write("disc/SYSTEM.CNF", "BOOT2 = cdrom0:\\\\x;1\n");
    EXPECT_EQ(resolve_path(dir.path() / "disc").value->boot_entry_path, (dir.path() / "disc" / "x").string())
        << "a leading separator is dropped";

    fs::create_symlink(dir.path() / "x", dir.path() / "disc" / "LINK.ELF");
    dir.write("disc/SYSTEM.CNF", "BOOT2 = cdrom0:\\LINK.ELF;1\n");
    EXPECT_EQ(resolve_path(dir.path() / "disc").value->boot_entry_path, cnf.string())
        << "a link that leads out of the folder is not followed";

    // A boot file that is absent still gives the id, and the BOOT key, as opposed to BOOT2, still
    // selects PS1.
    dir.write("disc/SYSTEM.CNF", "BOOT = cdrom:\\MISSING.EXE;1\n");
    const auto missing = resolve_path(dir.path() / "disc");
    EXPECT_EQ(missing.value->boot_entry_path, cnf.string());
    EXPECT_EQ(missing.value->metadata.game_id, "MISSING.EXE");
    EXPECT_EQ(missing.value->metadata.system, ConsoleSystem::Ps1);
}

}  // namespace
}  // namespace zentaris::formats
