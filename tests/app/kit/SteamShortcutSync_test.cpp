/*
 * Checks syncToSteam, which adds a game to the shortcuts.vdf of a bottle's Steam or refresh its
 * entry there, together with the grid pictures, the notes page and a backup of the earlier file.
 * Most tests prepare the fixture's bottle, run a sync and compare the files left on disk with the
 * outcome returned. A refusal must leave the shortcuts and their backup as they were. Steam is
 * asked about twice, before the read and just before the first write, and the fixture's callback
 * lets a test control both answers. Files are read back with the program's own parser and with
 * python3-vdf.
 */
#include "app/kit/SteamShortcutSync.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/json/JsonReader.h"
#include "core/steam/ShortcutAppID.h"
#include "core/steam/ShortcutsVdf.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/kit/StandInSteam.h"
#include "tests/support/RunTool.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::kit {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

// Names the account folder below userdata, and is also the steamUserID a sync is expected to
// report.
constexpr const char* kSyncAccount = "12345678";

// A bottle with Steam for Windows and one account folder, a game inside its drive_c and a kit of five pictures.
class FakeBottle : public ::testing::Test {
protected:
    // Builds the smallest tree a sync accepts. No shortcuts.vdf is written, so each test starts
    // without one and adds its own when it needs it.
    void SetUp() override {
        // Folder "0" sits beside the real account so that choosing it by mistake would show.
        fs::create_directories(steamRoot() / "userdata/0");
        fs::create_directories(steamRoot() / "userdata" / kSyncAccount / "config");
        game.title = "Road Racer";
        game.kind = importer::ImportedGameKind::windowsGame;
        game.sourceExtension = "exe";
        game.targetPath = dir.write("bottle/drive_c/Games/Racer/racer.exe", "MZ").string();
        metadata.genre = "Racing";
        metadata.developer = "Acme";
        // Each pair ties a metadata field to a file name, so the loop can both draw the picture
        // and store its path. The first element fixes the pair type for the others.
        for (const auto& [field, name] : {std::pair{&metadata.coverPath, "cover.png"},
                                          {&metadata.posterPath, "poster.png"},
                                          {&metadata.heroPath, "hero.png"},
                                          {&metadata.iconPath, "icon.png"},
                                          {&metadata.logoPath, "logo.png"}}) {
            const fs::path file = dir.path() / "kit" / name;
            fs::create_directories(file.parent_path());
            // Real PNG files are drawn, so a sync has pictures that can be decoded.
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            picture.save(QString::fromStdString(file.string()));
            *field = file.string();
        }
    }

    fs::path driveC() const { return dir.path() / "bottle/drive_c"; }
    fs::path steamRoot() const { return driveC() / "Program Files (x86)/Steam"; }
    fs::path config() const { return steamRoot() / "userdata" / kSyncAccount / "config"; }
    fs::path shortcuts() const { return config() / "shortcuts.vdf"; }
    // The callback reads steamRunning at the moment it is called, so a test may flip the flag
    // between syncs. It captures this, so the returned value must not outlive the fixture.
    SteamInBottle steam() {
        return {steamRoot(), driveC(), [this] {
                    ++runningAsked;
                    return steamRunning;
                }};
    }
    // Reads the file with the program's own parser. ASSERT cannot be used in a function that
    // returns a value, so a file that does not parse is recorded as a failure and an empty map is
    // handed back.
    steam::ShortcutVdfMap readShortcuts() const {
        const std::string bytes = readFile(shortcuts());
        auto tree = steam::parseShortcutsVdf({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_TRUE(tree);
        return tree.value_or(steam::ShortcutVdfMap{});
    }
    // Reads the file with a parser that shares no code with the writer, so a mistake made alike in
    // the program's encoder and parser would still show. The result passes through python.json in
    // the temporary folder, which each call replaces.
    json::JsonValue pythonReads() const {
        const auto script = tolvane::testing::testDataPath("core/steam/steam_fixtures.py").string();
        EXPECT_EQ(tolvane::testing::runTool({"/usr/bin/python3", script, "read-binary", shortcuts().string()},
                                            dir.path(), dir.path() / "python.json"),
                  0);
        return json::try_parse_json(readFile(dir.path() / "python.json")).value_or(json::JsonValue());
    }

    TempDir dir;
    importer::ImportedGame game;
    tolvane::kit::LocalGameMetadata metadata;
    bool steamRunning = false;
    // Counts the calls of the callback, which shows how often a sync asked whether Steam is
    // running.
    int runningAsked = 0;
};

// With no earlier file there is nothing to back up, so a backup here would be wrong. The rest
// follows one new entry through every file the sync produces.
TEST_F(FakeBottle, AFirstSyncCreatesTheFileTheGridAndNoBackup) {
    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam());
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(outcome));
    const auto& synced = std::get<SteamShortcutSynced>(outcome);
    // The quotes are part of the stored value and also go into the id, so they must be present in
    // both comparisons.
    const std::string quotedExe = "\"C:\\Games\\Racer\\racer.exe\"";
    EXPECT_EQ(synced.appID, steam::shortcutAppID(quotedExe, "Road Racer"));
    EXPECT_EQ(synced.steamUserID, kSyncAccount) << "\"0\" is never an account";
    // Counts the five pictures only; the placement file for the logo, checked below, is not
    // included.
    EXPECT_EQ(synced.gridFilesWritten, 5);
    EXPECT_TRUE(synced.notesWritten);
    EXPECT_TRUE(fs::exists(config().parent_path() / "2371090/remote/notes_shortcut_Road_Racer"));
    EXPECT_EQ(runningAsked, 2) << "asked before reading and just before writing";
    EXPECT_FALSE(fs::exists(config() / "shortcuts.vdf.tolvane-bak"));

    // Grid files are found by name alone: the id in decimal followed by a suffix. An id that
    // differs from the entry's would leave the shortcut without pictures.
    const std::string id = std::to_string(synced.appID);
    for (const std::string suffix : {".png", "p.png", "_hero.png", "_icon.png", "_logo.png"}) {
        EXPECT_TRUE(fs::exists(config() / "grid" / (id + suffix))) << suffix;
    }
    const std::string placement = readFile(config() / "grid" / (id + "_logo.json"));
    // The text is compared byte for byte: compact, in this key order and with no newline at the
    // end.
    EXPECT_EQ(placement.size(), 92u);
    EXPECT_EQ(placement,
              R"({"nVersion":1,"logoPosition":{"pinnedPosition":"BottomLeft","nWidthPct":36,"nHeightPct":38}})");

    const json::JsonValue python = pythonReads();
    const json::JsonValue* entry = python.get("shortcuts")->get("0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->get("appid")->as_u32(), synced.appID);
    EXPECT_EQ(entry->get("AppName")->as_str(), "Road Racer");
    EXPECT_EQ(entry->get("Exe")->as_str(), quotedExe);
    EXPECT_EQ(entry->get("StartDir")->as_str(), "C:\\Games\\Racer\\");
    // Steam runs inside the bottle, so the icon is given as a C: path and not as the Linux path
    // the test uses.
    EXPECT_EQ(entry->get("icon")->as_str(),
              "C:\\Program Files (x86)\\Steam\\userdata\\12345678\\config\\grid\\" + id + "_icon.png");
    EXPECT_EQ(entry->get("sortas")->as_str(), "Road Racer");
    EXPECT_EQ(entry->get("AllowOverlay")->as_u32(), 1u);
    const json::JsonValue* tags = entry->get("tags");
    // The tags come in a fixed order: the genre, the source extension in capitals with a dot
    // ("exe" gives ".EXE"), then the developer.
    EXPECT_EQ(tags->get("0")->as_str(), "Racing");
    EXPECT_EQ(tags->get("1")->as_str(), ".EXE");
    EXPECT_EQ(tags->get("2")->as_str(), "Acme");

    // The id is zlib's CRC-32 of the quoted executable and the title, with the highest bit set.
    ASSERT_EQ(tolvane::testing::runTool(
                  {"/usr/bin/python3", "-c", "import sys, zlib; print(zlib.crc32(sys.argv[1].encode()) | 0x80000000)",
                   quotedExe + "Road Racer"},
                  dir.path(), dir.path() / "crc"),
              0);
    // Python's print adds the newline expected here.
    EXPECT_EQ(readFile(dir.path() / "crc"), id + "\n");
}

// Two shortcuts of other programs are already there, one with the title of our game. Titles need
// not be unique, so a matching title without a matching executable must lead to a new entry.
TEST_F(FakeBottle, OtherShortcutsStayByteForByteAndASameTitledForeignEntryIsNotTakenOver) {
    const auto script = tolvane::testing::testDataPath("core/steam/steam_fixtures.py").string();
    ASSERT_EQ(tolvane::testing::runTool({"/usr/bin/python3", script, "shortcuts", shortcuts().string()}, dir.path()),
              0);
    const std::string original = readFile(shortcuts());
    game.title = "Emulator";  // the title of the fixture's second shortcut, which runs another program
    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam());
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(outcome));
    EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), original);
    const std::string written = readFile(shortcuts());
    // The last two bytes close the list and the document. A new entry goes in just before them, so
    // all the bytes ahead of them must be unchanged.
    EXPECT_EQ(written.substr(0, original.size() - 2), original.substr(0, original.size() - 2));
    // The tree needs a name of its own because list refers into it.
    const steam::ShortcutVdfMap tree = readShortcuts();
    const steam::ShortcutVdfMap& list = steam::findEntry(tree, "shortcuts")->children;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].key, "2");
    EXPECT_EQ(steam::findEntry(list[2].children, "AppName")->text(), "Emulator");
    EXPECT_NE(steam::findEntry(list[1].children, "appid")->number(), std::get<SteamShortcutSynced>(outcome).appID);
}

// The stored path differs from the game's only in letter case, which Windows paths ignore, so it
// counts as the same program. Name, sort name and tags are renewed, while the id, the executable
// as spelled, the start folder and the launch options stay as the user had them. Key and position
// in the list stay too.
TEST_F(FakeBottle, TheEntryOfTheSameExecutableIsRefreshedInPlace) {
    const std::string quotedExe = "\"c:\\games\\racer\\RACER.EXE\"";
    steam::ShortcutVdfMap document{steam::ShortcutVdfEntry::map(
        "shortcuts",
        {steam::ShortcutVdfEntry::map("0", {steam::ShortcutVdfEntry::string("AppName", "Other")}),
         steam::ShortcutVdfEntry::map(
             "5",
             {steam::ShortcutVdfEntry::uint32("appid", 0x80000042u),
              steam::ShortcutVdfEntry::string("AppName", "Old Name"), steam::ShortcutVdfEntry::string("Exe", quotedExe),
              steam::ShortcutVdfEntry::string("StartDir", "D:\\Keep\\"),
              steam::ShortcutVdfEntry::string("LaunchOptions", "-windowed"),
              steam::ShortcutVdfEntry::map("tags", {steam::ShortcutVdfEntry::string("0", "favorite")})}),
         steam::ShortcutVdfEntry::map("x")})};
    // dir.write is given paths relative to the temporary folder. lexically_relative works on the
    // text alone, so it needs no existing file and follows no links.
    dir.write(shortcuts().lexically_relative(dir.path()).string(), steam::encodeShortcutsVdf(document));
    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam());
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(outcome));
    EXPECT_EQ(std::get<SteamShortcutSynced>(outcome).appID, 0x80000042u) << "an id already there is kept";
    const steam::ShortcutVdfMap tree = readShortcuts();
    const steam::ShortcutVdfMap& list = steam::findEntry(tree, "shortcuts")->children;
    ASSERT_EQ(list.size(), 3u) << "no entry added";
    const steam::ShortcutVdfMap& entry = list[1].children;
    EXPECT_EQ(list[1].key, "5");
    EXPECT_EQ(steam::findEntry(entry, "AppName")->text(), "Road Racer");
    EXPECT_EQ(steam::findEntry(entry, "sortas")->text(), "Road Racer");
    EXPECT_EQ(steam::findEntry(entry, "Exe")->text(), quotedExe);
    EXPECT_EQ(steam::findEntry(entry, "StartDir")->text(), "D:\\Keep\\");
    EXPECT_EQ(steam::findEntry(entry, "LaunchOptions")->text(), "-windowed");
    // The earlier tag "favorite" had key "0" as well, so the tags were replaced and not added to.
    EXPECT_EQ(steam::findEntry(steam::findEntry(entry, "tags")->children, "0")->text(), "Racing");
    EXPECT_EQ(list[0], document[0].children[0]);
    // The pictures must follow the id that was kept, here 2147483714, and not one computed from
    // the new title.
    EXPECT_TRUE(fs::exists(config() / "grid" / (std::to_string(0x80000042u) + "_hero.png")));
}

// With the keys 0, 1, 5 and x the next one is 5 + 1 = 6. Counting the entries would give 4, and
// going on from the last key would fail on x, which is no number.
TEST_F(FakeBottle, NewKeysFollowTheLargestNumber) {
    steam::ShortcutVdfMap document{steam::ShortcutVdfEntry::map(
        "shortcuts", {steam::ShortcutVdfEntry::map("0"), steam::ShortcutVdfEntry::map("1"),
                      steam::ShortcutVdfEntry::map("5"), steam::ShortcutVdfEntry::map("x")})};
    dir.write(shortcuts().lexically_relative(dir.path()).string(), steam::encodeShortcutsVdf(document));
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    // The temporary map lives until the end of the full expression, so reading the key from it
    // here is valid.
    EXPECT_EQ(steam::findEntry(readShortcuts(), "shortcuts")->children.back().key, "6");
}

// An empty file holds no shortcuts, so the sync starts a new list at key "0". It must not be
// copied over the backup either, since that would destroy the last good copy.
TEST_F(FakeBottle, AnEmptyFileIsLikeNoneAndNeverReplacesTheBackup) {
    dir.write(shortcuts().lexically_relative(dir.path()).string(), "");
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    EXPECT_FALSE(fs::exists(config() / "shortcuts.vdf.tolvane-bak")) << "nothing to keep";
    EXPECT_EQ(steam::findEntry(readShortcuts(), "shortcuts")->children.front().key, "0");

    // A file emptied since (by a full disk) leaves the backup of the last one that held shortcuts.
    const std::string held = readFile(shortcuts());
    // This sync finds a file with content, so it makes the first backup: exactly what the sync
    // before it had written.
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), held);
    dir.write(shortcuts().lexically_relative(dir.path()).string(), "");
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), held);
}

// The first sync makes a backup and a valid file, of which a single byte is then changed. Every
// later sync must refuse, or the damaged file would be rewritten without the shortcuts it still
// holds.
TEST_F(FakeBottle, AFileReadAsASmallerTreeIsLeftAloneWithACopyAsideAndTheBackupKept) {
    const auto script = tolvane::testing::testDataPath("core/steam/steam_fixtures.py").string();
    ASSERT_EQ(tolvane::testing::runTool({"/usr/bin/python3", script, "shortcuts", shortcuts().string()}, dir.path()),
              0);
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    const std::string backup = readFile(config() / "shortcuts.vdf.tolvane-bak");
    std::string damaged = readFile(shortcuts());
    damaged[0] = '\x08';  // once read as an empty document followed by ignored bytes
    dir.write(shortcuts().lexically_relative(dir.path()).string(), damaged);

    // The second pass meets the same bytes again. It must still name a copy set aside, though no
    // new one is made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam());
        ASSERT_TRUE(std::holds_alternative<SteamShortcutRefused>(outcome));
        const auto& refused = std::get<SteamShortcutRefused>(outcome);
        EXPECT_EQ(refused.reason, SteamShortcutRefusal::unreadableFile);
        EXPECT_EQ(readFile(shortcuts()), damaged);
        EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), backup);
        ASSERT_EQ(refused.setAside.parent_path(), config());
        EXPECT_TRUE(refused.setAside.filename().string().starts_with("shortcuts.vdf.unreadable-"));
        EXPECT_EQ(readFile(refused.setAside), damaged);
        // The message gives only the file name of the copy, which lies in the same folder as
        // shortcuts.vdf.
        EXPECT_EQ(refusalBanner(refused, "Road Racer"),
                  QStringLiteral("Could not sync \u201CRoad Racer\u201D: Steam's shortcuts.vdf could not be read (is "
                                 "damaged or not in Steam's shortcut format). It was left as it is, and a copy was set "
                                 "aside as ") +
                      QString::fromStdString(refused.setAside.filename().string()) + QLatin1Char('.'));
    }
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(config())) {
        // starts_with yields a bool, so each matching name adds one.
        copies += entry.path().filename().string().starts_with("shortcuts.vdf.unreadable-");
    }
    EXPECT_EQ(copies, 1) << "a second sync of the same file sets no second copy aside";
}

// The link is followed for reading but replaced on writing. The result is a regular file in the
// bottle with the two linked shortcuts and ours, and the file outside keeps its bytes.
TEST_F(FakeBottle, AShortcutsFileLinkedToOutsideTheBottleIsNotWrittenThrough) {
    const TempDir outside;
    const auto script = tolvane::testing::testDataPath("core/steam/steam_fixtures.py").string();
    const fs::path linked = outside.path() / "shortcuts.vdf";
    ASSERT_EQ(tolvane::testing::runTool({"/usr/bin/python3", script, "shortcuts", linked.string()}, dir.path()), 0);
    const std::string original = readFile(linked);
    fs::create_symlink(linked, shortcuts());
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    EXPECT_EQ(readFile(linked), original);
    EXPECT_FALSE(fs::is_symlink(shortcuts()));
    EXPECT_EQ(steam::findEntry(readShortcuts(), "shortcuts")->children.size(), 3u);
    EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), original);
}

TEST_F(FakeBottle, ASteamStartedDuringTheSyncStopsItBeforeTheFirstWrite) {
    const auto script = tolvane::testing::testDataPath("core/steam/steam_fixtures.py").string();
    ASSERT_EQ(tolvane::testing::runTool({"/usr/bin/python3", script, "shortcuts", shortcuts().string()}, dir.path()),
              0);
    const std::string original = readFile(shortcuts());
    // The counter is raised before it is compared: the first call gives 1 and answers no, the
    // second gives 2 and answers yes. Steam thus seems to start between the read and the first
    // write.
    const SteamInBottle startsMidway{steamRoot(), driveC(), [this] { return ++runningAsked > 1; }};
    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, startsMidway);
    ASSERT_TRUE(std::holds_alternative<SteamShortcutRefused>(outcome));
    EXPECT_EQ(std::get<SteamShortcutRefused>(outcome).reason, SteamShortcutRefusal::steamRunning);
    EXPECT_FALSE(fs::exists(config() / "grid")) << "no grid file for a shortcut Steam will not see";
    EXPECT_FALSE(fs::exists(config() / "shortcuts.vdf.tolvane-bak"));
    EXPECT_EQ(readFile(shortcuts()), original);
}

// Only the config folder is moved to a small file system, through a link, so running out of space
// affects the shortcuts, the backup and the grid but not the rest of the tree.
TEST_F(FakeBottle, AFullDiskLeavesTheShortcutsAndTheirBackupAsTheyWere) {
    tolvane::testing::SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(disk.error());
    fs::remove_all(config());
    fs::create_directory_symlink(disk.path(), config());
    const std::string original =
        readFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz/corpus/steam_shortcuts_fuzz/five-shortcuts.vdf");
    dir.write(shortcuts().lexically_relative(dir.path()).string(), original);
    dir.write((config() / "shortcuts.vdf.tolvane-bak").lexically_relative(dir.path()).string(), "the earlier backup");
    // The disk is filled after both files are in place, so the sync can read them but has no room
    // to write.
    disk.fill();

    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, steam());
    ASSERT_TRUE(std::holds_alternative<SteamShortcutRefused>(outcome));
    const auto& refused = std::get<SteamShortcutRefused>(outcome);
    EXPECT_EQ(refused.reason, SteamShortcutRefusal::writeFailed);
    EXPECT_EQ(readFile(shortcuts()), original);
    EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), "the earlier backup");
    // The message names the backup file because it is written before shortcuts.vdf, so it is the
    // first write to fail.
    EXPECT_EQ(refusalBanner(refused, "Road Racer"),
              QStringLiteral("Could not sync \u201CRoad Racer\u201D: Steam's shortcuts.vdf.tolvane-bak could not be "
                             "written (No space left on device). Steam's shortcuts and their backup were kept as they "
                             "were."));

    // The same sync succeeds once there is room, which shows that the failure left nothing in the
    // way. The five shortcuts and ours make six.
    disk.makeRoom();
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(syncToSteam(game, metadata, steam())));
    EXPECT_EQ(readFile(config() / "shortcuts.vdf.tolvane-bak"), original);
    EXPECT_EQ(steam::findEntry(readShortcuts(), "shortcuts")->children.size(), 6u);
}

// Each refusal has its own cause and is checked for files it should not have made or changed. Each
// cause is removed before the next, so that only one applies at a time.
TEST_F(FakeBottle, RefusalsWriteNothing) {
    steamRunning = true;
    EXPECT_EQ(std::get<SteamShortcutRefused>(syncToSteam(game, metadata, steam())).reason,
              SteamShortcutRefusal::steamRunning);
    EXPECT_FALSE(fs::exists(shortcuts()));
    EXPECT_FALSE(fs::exists(config() / "grid"));
    EXPECT_EQ(refusalBanner({SteamShortcutRefusal::steamRunning}, "Road Racer"),
              QStringLiteral("Steam is running in the bottle. Quit Steam, then sync \u201CRoad Racer\u201D again."));
    steamRunning = false;

    const importer::ImportedGame plain = game;
    // Steam's executable value is itself wrapped in double quotes, so a quote inside the path
    // would end it too early.
    game.targetPath = dir.write("bottle/drive_c/Games/A\"B/a.exe", "MZ").string();
    EXPECT_EQ(std::get<SteamShortcutRefused>(syncToSteam(game, metadata, steam())).reason,
              SteamShortcutRefusal::quoteInPath);
    EXPECT_FALSE(fs::exists(shortcuts()));
    EXPECT_EQ(refusalBanner({SteamShortcutRefusal::quoteInPath}, "Road Racer"),
              QStringLiteral("\u201CRoad Racer\u201D cannot be added to Steam: its path contains a double quote."));
    game = plain;

    // The length is given because the text holds a zero byte; built from the pointer alone, the
    // string would stop after two characters.
    const std::string malformed("\x09k\x00\x08", 4);
    dir.write(shortcuts().lexically_relative(dir.path()).string(), malformed);
    EXPECT_EQ(std::get<SteamShortcutRefused>(syncToSteam(game, metadata, steam())).reason,
              SteamShortcutRefusal::unreadableFile);
    EXPECT_EQ(readFile(shortcuts()), malformed);
}

TEST_F(FakeBottle, TheSignedInAccountElseTheLowestFolder) {
    fs::create_directories(steamRoot() / "userdata/99999999");
    fs::create_directories(steamRoot() / "userdata/5000");
    // Folders are compared as numbers: 5000 is below 12345678, although as text "12345678" would
    // come first.
    EXPECT_EQ(shortcutAccountFolder(steamRoot()), steamRoot() / "userdata/5000");
    dir.write((steamRoot() / "config/loginusers.vdf").lexically_relative(dir.path()).string(),
              "\"users\"\n{\n\t\"76561198060265727\"\n\t{\n\t\t\"AccountName\"\t\t\"a\"\n\t\t\"MostRecent\"\t\t\"1\"\n"
              "\t}\n}\n");
    // loginusers.vdf lists 64-bit ids and userdata uses the account part: 76561198060265727 -
    // 76561197960265728 = 99999999. The account marked most recent wins over the lower numbers.
    EXPECT_EQ(shortcutAccountFolder(steamRoot()), steamRoot() / "userdata/99999999");
    fs::remove_all(steamRoot() / "userdata");
    fs::create_directories(steamRoot() / "userdata/0");
    // The login file still names an account, but its folder is gone and "0" does not count, so
    // there is none to write to.
    EXPECT_FALSE(shortcutAccountFolder(steamRoot()));
    EXPECT_EQ(std::get<SteamShortcutRefused>(syncToSteam(game, metadata, steam())).reason,
              SteamShortcutRefusal::noAccount);
}

using app::testing::StandInSteam;

// Uses SteamInBottle::chosen() in place of the fixture's callback, so the real search for a
// running Steam is tested against actual processes.
TEST(SteamInBottle, OnlyTheBottlesOwnSteamBlocksTheSync) {
    app::testing::BottleTree tree;
    const fs::path bottle = tree.addSteamBottle("Stand-in Steam");
    app::testing::BottleTree::choose("Stand-in Steam");
    const fs::path config = bottle / "drive_c/Program Files (x86)/Steam/userdata/12345678/config";
    fs::create_directories(config);
    importer::ImportedGame game;
    game.title = "Road Racer";
    game.targetPath = tree.write("Stand-in Steam/drive_c/Games/racer.exe", "MZ").string();
    const tolvane::kit::LocalGameMetadata metadata;
    {
        // The inner scope ends this process before the second half, where only a Steam of another
        // bottle is left running.
        StandInSteam ours(QStringLiteral("Stand-in Steam"));
        EXPECT_EQ(std::get<SteamShortcutRefused>(syncToSteam(game, metadata, SteamInBottle::chosen())).reason,
                  SteamShortcutRefusal::steamRunning);
        EXPECT_FALSE(fs::exists(config / "shortcuts.vdf"));
        EXPECT_FALSE(fs::exists(config / "grid"));
    }
    // It has the same process name as before but another CX_BOTTLE value, so the bottle alone
    // decides that the sync may go ahead.
    StandInSteam another(QStringLiteral("Another Stand-in"));
    const SteamShortcutOutcome outcome = syncToSteam(game, metadata, SteamInBottle::chosen());
    ASSERT_TRUE(std::holds_alternative<SteamShortcutSynced>(outcome));
    EXPECT_TRUE(fs::exists(config / "shortcuts.vdf"));
}

}  // namespace
}  // namespace tolvane::app::kit
