/*
 * Builds folder trees in a temporary directory and checks what the scanner reports for them.
 * scan_directory_for_console_games returns items that the tests count or map by relative path,
 * while scan_directory_json is compared as text, once against a golden document. The ROM builders
 * supply just enough header for a file to be recognised by content. The trees cover unpacked
 * games, links that form loops, and the depth, item and folder limits, which are passed in that
 * order after the root.
 */
#include "emu/formats/FolderScanner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "core/json/JsonReader.h"
#include "tests/emu/formats/FormatFixtures.h"
#include "tests/support/TempDir.h"

namespace zentaris::formats {
namespace {

namespace fs = std::filesystem;
using testing::Image;

// A 16-byte iNES header followed by 0x4000 zero bytes, the size of one 16 KB program bank.
std::string nesRom() {
    Image nes(0x4010);
    nes.put(0, "NES\x1A").u8(4, 1).u8(5, 1);
    return nes.str();
}

// Starts with the big-endian N64 magic, so no byte swapping is involved. The title starts at 0x20
// and has 27 bytes before the code at 0x3B, which is written last and would overwrite a longer
// one.
std::string n64Rom(std::string_view title) {
    Image n64(0x1000);
    n64.put(0, "\x80\x37\x12\x40").put(0x20, title).put(0x3B, "NZEE");
    return n64.str();
}

// A 32 KB image. The 48 logo bytes fill 0x104 to 0x133, and the title follows directly at 0x134.
std::string gameBoyRom(std::string_view title) {
    static const std::uint8_t logo[48] = {0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83,
                                          0x00, 0x0C, 0x00, 0x0D, 0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E,
                                          0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99, 0xBB, 0xBB, 0x67, 0x63,
                                          0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};
    Image gb(0x8000);
    for (std::size_t i = 0; i < 48; ++i) gb.u8(0x104 + i, logo[i]);
    gb.put(0x134, title);
    return gb.str();
}

// The tree of the golden document: cartridges, a playlist claiming its sheet and track, an unpacked PS2
// folder, folders the scanner must not enter, and a link back to the root.
void buildTree(const tolvane::testing::TempDir& dir) {
    dir.write("carts/Alpha.nes", nesRom());
    dir.write("carts/zeta.z64", n64Rom("Zeta"));
    dir.write("carts/alpha.gb", gameBoyRom("ALPHA"));
    // A text file whose .md extension also belongs to Mega Drive ROMs; identify_bytes alone would
    // call it Genesis from the name.
    dir.write("carts/notes.md", "# Notes\nnot a Mega Drive game\n");
    dir.write("carts/Sonic.gen", "no header");
    dir.write("carts/track01.bin", "not a boot file");
    // The track carries a real Saturn header, so its system can be read from the content. The
    // sheet names the track and the playlist names the sheet, which is the chain that has to
    // collapse into one item.
    dir.write("discs/disc1.bin", testing::saturnTrack("SATURN SAGA"));
    dir.write("discs/disc1.cue", "FILE \"disc1.bin\" BINARY\n");
    // disc2.cue is never written, so the playlist also covers an entry that leads nowhere.
    dir.write("discs/Saga.m3u", "disc1.cue\ndisc2.cue\n");
    dir.write("ps2game/SYSTEM.CNF", "BOOT2 = cdrom0:\\SLUS_203.12;1\n");
    dir.write("ps2game/SLUS_203.12", "elf");
    dir.write("ps2game/extra.nes", nesRom());
    dir.write("Build/hidden.nes", nesRom());
    dir.write(".hidden/hidden.nes", nesRom());
    dir.write("Photos.photoslibrary/hidden.nes", nesRom());
    // Differs from the skipped Build folder only in case and a final s, so a skip rule that
    // matched by prefix would lose this game.
    dir.write("builds/Kept.nes", nesRom());
    // The link leads from a subfolder back to the root. A walk that did not recognise it would
    // report the same games again at each level until the depth limit.
    fs::create_directory_symlink(dir.path(), dir.path() / "carts" / "loop");
}

// Replaces the temporary path, which differs between runs, so that the output can be compared with
// a stored document. The root must not be empty and must not occur inside the marker, because each
// search resumes at the start of the text just inserted and would otherwise never end.
std::string withRootMarked(std::string json, const std::string& root) {
    for (std::size_t at = json.find(root); at != std::string::npos; at = json.find(root, at))
        json.replace(at, root.size(), "<root>");
    return json;
}

TEST(FolderScanner, SymlinkLoopTreeMatchesItsGoldenDocument) {
    tolvane::testing::TempDir dir;
    buildTree(dir);
    const std::string json = scan_directory_json(dir.path().string(), 6, 512);
    // Parsing first separates malformed JSON from a document that is valid but differs from the
    // golden one.
    ASSERT_TRUE(tolvane::json::try_parse_json(json));
    const std::string golden =
        tolvane::testing::readFile(tolvane::testing::testDataPath("emu/formats/golden/scan_symlink_loop.json"));
    // The golden document ends in a newline that the scanner does not write.
    EXPECT_EQ(withRootMarked(json, dir.path().string()) + "\n", golden);
}

// Each layout an unpacked game is found by, its marker in another letter case where the lookup allows it, beside a
// folder of ordinary files: the folders are one item each, and nothing inside them is reported.
TEST(FolderScanner, UnpackedGameFoldersOfEachLayoutAreOneItemEach) {
    tolvane::testing::TempDir dir;
    dir.write("wiiu/code/Game.rpx", "rpx");
    dir.write("wiiu/content/inner.nes", nesRom());
    dir.write("x360/default.xex", "XEX2");
    dir.write("ps2/system.cnf", "BOOT2 = cdrom0:\\SLUS_203.12;1\n");
    dir.write("ps2/SLUS_203.12", "elf");
    dir.write("ps2/inner.nes", nesRom());
    // The PARAM.SFO is empty, so the PSP folder has to be recognised by its layout and not by its
    // metadata.
    dir.write("psp/psp_game/PARAM.SFO", "");
    dir.write("carts/readme.txt", "not a game");
    dir.write("carts/Alpha.nes", nesRom());
    // Keyed by path relative to the root. Comparing whole maps makes an unexpected extra item,
    // such as an inner.nes, fail the test just as a missing one does.
    std::map<std::string, std::pair<std::string, bool>> found;
    for (const ScannedConsoleItem& item : scan_directory_for_console_games(dir.path().string(), 6, 512)) {
        found[fs::path(item.path).lexically_relative(dir.path()).string()] = {
            std::string(slug(item.package.metadata.system)), item.package.is_directory};
    }
    const std::map<std::string, std::pair<std::string, bool>> expected = {{"wiiu", {"wiiu", true}},
                                                                          {"x360", {"xbox360", true}},
                                                                          {"ps2", {"ps2", true}},
                                                                          {"psp", {"psp", true}},
                                                                          {"carts/Alpha.nes", {"nes", false}}};
    EXPECT_EQ(found, expected);
}

// Folders reached through links are walked once, under the place the links lead to, however the root is named.
TEST(FolderScanner, LinkedFoldersAreWalkedOnceWhateverTheRootIsCalled) {
    tolvane::testing::TempDir dir;
    dir.write("tree/real/game.nes", nesRom());
    dir.write("tree/other/second.nes", nesRom());
    fs::create_directory_symlink(dir.path() / "tree" / "real", dir.path() / "tree" / "alias");
    // Leads from inside the tree back to its top, so the walk meets a loop as well as the second
    // name for the real folder.
    fs::create_directory_symlink(dir.path() / "tree", dir.path() / "tree" / "other" / "up");
    fs::create_directory_symlink(dir.path() / "tree", dir.path() / "link-to-tree");
    // The same folder named directly, through a link, and with a dot-dot and trailing slash. The
    // two games must be counted once each in all three cases.
    for (const fs::path& root : {dir.path() / "tree", dir.path() / "link-to-tree", dir.path() / "tree/real/../"}) {
        EXPECT_EQ(scan_directory_for_console_games(root.string(), 6, 512).size(), 2u) << root;
    }
}

TEST(FolderScanner, LimitsAreClamped) {
    tolvane::testing::TempDir dir;
    dir.write("a.nes", nesRom());
    dir.write("b.nes", nesRom());
    dir.write("one/c.nes", nesRom());
    dir.write("one/two/d.nes", nesRom());
    // An item limit of 0 is raised to 1 instead of returning nothing.
    EXPECT_EQ(scan_directory_for_console_games(dir.path().string(), 0, 0).size(), 1u);
    EXPECT_EQ(scan_directory_for_console_games(dir.path().string(), 1, 100).size(), 3u)
        << "depth 1 reaches the direct subfolders only";
    // Very large limits are accepted, and the walk then also reaches one/two, which is two levels
    // down.
    EXPECT_EQ(scan_directory_for_console_games(dir.path().string(), 100, 10000).size(), 4u);
}

TEST(FolderScanner, EmptyAndMissingRoots) {
    tolvane::testing::TempDir dir;
    // An empty folder still gives a complete document with a zero count and an empty list.
    EXPECT_EQ(scan_directory_json(dir.path().string(), 3, 10),
              "{\"root\":\"" + dir.path().string() + "\",\"count\":0,\"items\":[]}");
    // A missing root gives the same document and no error. The path is echoed with its quote
    // escaped and its invalid byte replaced by the UTF-8 form of U+FFFD, so the result remains
    // valid JSON.
    EXPECT_EQ(scan_directory_json("/no/such/\"folder\xFF", 3, 10),
              "{\"root\":\"/no/such/\\\"folder\xEF\xBF\xBD\",\"count\":0,\"items\":[]}");
}

TEST(FolderScanner, FolderBudgetBoundsTheWalk) {
    tolvane::testing::TempDir dir;
    // Four folders with four subfolders each, and one game in each subfolder: 16 games, none of
    // them higher up.
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) dir.write(std::to_string(a) + "/" + std::to_string(b) + "/game.nes", nesRom());
    }
    EXPECT_EQ(scan_directory_for_console_games(dir.path().string(), 6, 512).size(), 16u);
    // Root, four folders and sixteen subfolders make 21: a budget of 20 leaves the last subfolder out.
    EXPECT_EQ(scan_directory_for_console_games(dir.path().string(), 6, 512, 20).size(), 15u);
    EXPECT_TRUE(scan_directory_for_console_games(dir.path().string(), 6, 512, 1).empty())
        << "a budget of one folder enters only the root";
}

}  // namespace
}  // namespace zentaris::formats
