/*
 * Builds kits for games placed in real folders and checks what buildPack() returns and what it
 * leaves on disk. The record's facts come from the executable's header and from the files and
 * folders round it. Pictures and info.json go to a folder that assetDirectory() derives from the
 * target path, with mirrors beside the game only when the import unpacked it. Tests that work
 * under Paths::driveC() or the user's data folder remove their files at the end, because those
 * folders are shared. The last test calls the label, accent and summary helpers directly.
 */
#include "app/kit/LocalGameBundleBuilder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/artwork/GameFolders.h"
#include "app/kit/KitFacts.h"
#include "app/paths/Paths.h"
#include "core/json/JsonReader.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::kit {
namespace {

namespace fs = std::filesystem;
using importer::ImportedGame;
using importer::ImportedGameKind;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

// A Windows executable header of 512 bytes: x86, linked in mid-2004, no sections.
std::string bareExecutable() {
    std::string data(512, '\0');
    data[0] = 'M';
    data[1] = 'Z';
    // Offset 60 holds the position of the PE signature, here 64. The machine field follows the
    // four signature bytes at 68, where 4C 01 in little-endian order is 0x014C, x86; after two
    // bytes of section count, left at 0, the link time starts at 72.
    data[60] = 64;
    data.replace(64, 4, std::string("PE\0\0", 4));
    data[68] = 0x4C;
    data[69] = 0x01;
    const std::uint32_t linkTime = 1088553600;
    // Lowest byte first: 0x40E20280 is stored as 80 02 E2 40. A time in the middle of the year
    // keeps the expected 2004 clear of any time zone shift.
    for (int i = 0; i < 4; ++i) data[72 + i] = static_cast<char>((linkTime >> (8 * i)) & 0xFF);
    return data;
}

ImportedGame windowsGame(const fs::path& target) {
    ImportedGame game;
    game.title = "Road Racer";
    game.kind = ImportedGameKind::windowsGame;
    game.sourceExtension = "exe";
    game.targetPath = target.string();
    return game;
}

// Writes the file, its folders first.
fs::path written(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

// A game the import unpacked into its own folder of the extract root gets its kit mirrored there.
TEST(LocalGameBundleBuilder, AKitWithMirrorsAndTheRecordAsJson) {
    // The folder between the extract root and the game's own is what the record is expected to
    // name as the developer.
    const fs::path folder = Paths::driveC() / "GOG Games" / "Ubisoft" / "Road Racer";
    const fs::path target = written(folder / "racer.exe", bareExecutable());
    // The icon line names a setup.exe that is not created here, so no icon can be loaded from it,
    // while the label becomes the product name.
    written(folder / "autorun.inf", "[autorun]\r\nicon=setup.exe,0\r\nlabel=Road Racer Disc\r\n");
    // One byte of content is enough, since the graphics API is told from the library's file name.
    written(folder / "d3d9.dll", "x");

    const tolvane::kit::LocalGameMetadata record = buildPack(windowsGame(target), true);
    EXPECT_EQ(record.architecture, "32-bit x86");
    EXPECT_EQ(record.releaseYear, 2004);
    EXPECT_EQ(record.developer, "Ubisoft");
    EXPECT_EQ(record.graphicsAPI, "DirectX 9");
    EXPECT_EQ(record.productName, "Road Racer Disc");
    EXPECT_EQ(record.autorunLabel, "Road Racer Disc");
    EXPECT_EQ(record.sourceFormatLabel, ".EXE Windows Game");
    EXPECT_EQ(record.artSourceNote, "autorun.inf icon") << "named although no icon was loaded";
    EXPECT_EQ(record.summary, ".EXE Windows Game \u00B7 32-bit x86 \u00B7 DirectX 9 \u00B7 by Ubisoft \u00B7 (2004)");
    EXPECT_EQ(record.assetsDirectoryPath, assetDirectory(QString::fromStdString(target.string())).string());
    EXPECT_FALSE(record.logoPath) << "no logo source";

    const struct {
        std::optional<std::string> path;
        const char* mirror;
        QSize size;
    } pictures[] = {{record.iconPath, ".tolvane-icon.png", {256, 256}},
                    {record.coverPath, ".tolvane-cover.png", {920, 430}},
                    {record.heroPath, ".tolvane-hero.png", {1920, 620}},
                    {record.posterPath, ".tolvane-poster.png", {600, 900}}};
    for (const auto& picture : pictures) {
        ASSERT_TRUE(picture.path) << picture.mirror;
        EXPECT_EQ(QImage(QString::fromStdString(*picture.path)).size(), picture.size) << picture.mirror;
        // The mirror must be byte for byte the picture in the kit folder, not just one of the same
        // size.
        EXPECT_EQ(readFile(*picture.path), readFile(folder / picture.mirror)) << picture.mirror;
    }
    ASSERT_TRUE(record.infoJSONPath);
    const auto json = json::try_parse_json(readFile(*record.infoJSONPath));
    ASSERT_TRUE(json);
    EXPECT_EQ(tolvane::kit::LocalGameMetadata::fromJson(*json), record) << "whole seconds read back equal";
    EXPECT_EQ(readFile(folder / ".tolvane-info.json"), readFile(*record.infoJSONPath));
    // The next test unpacks into the same extract root and must not meet these files.
    fs::remove_all(Paths::driveC() / "GOG Games");
}

// One place a game can lie in and what must follow from it. `target` is relative, `unpacked` picks
// the root it is joined to, and the members after it are the expected outcome; an empty
// `developer` means that the record must name none.
struct PlaceCase {
    const char* name;
    // Below the temporary folder, or below our own drive C when `unpacked`.
    const char* target;
    bool unpacked;
    bool mirrored;
    std::optional<std::string> developer;
};

// Only a game the import unpacked has a folder of its own to mirror into. A game linked in place lies in the
// user's folder, which may hold others (two ROMs of one folder would overwrite each other's mirrors); and the
// extract root's "GOG Games" name is not the game's publisher, while a GOG install linked in place is GOG's.
TEST(LocalGameBundleBuilder, OnlyAnUnpackedGameIsMirroredIntoItsFolder) {
    const PlaceCase cases[] = {
        {"a ROM of a shared folder", "roms/First.nes", false, false, std::nullopt},
        {"a program in a folder of its own, linked in place", "Games/Racer/racer.exe", false, false, std::nullopt},
        {"a GOG install linked in place", "GOG Games/Racer/racer.exe", false, false, "GOG Classic"},
        {"an unpacked archive", "GOG Games/Racer/racer.exe", true, true, std::nullopt},
        {"an unpacked archive's inner folder", "GOG Games/Racer/bin/racer.exe", true, true, std::nullopt},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path target = written((c.unpacked ? Paths::driveC() : dir.path()) / c.target, bareExecutable());
        ImportedGame game = windowsGame(target);
        const tolvane::kit::LocalGameMetadata record = buildPack(game, true);
        ASSERT_TRUE(record.iconPath);
        EXPECT_TRUE(fs::exists(assetDirectory(QString::fromStdString(target.string())) / "info.json"));
        // Mirrors belong in the folder that holds the target: for Racer/bin/racer.exe they are
        // looked for in bin, not in Racer.
        EXPECT_EQ(fs::exists(target.parent_path() / ".tolvane-icon.png"), c.mirrored);
        EXPECT_EQ(fs::exists(target.parent_path() / ".tolvane-info.json"), c.mirrored);
        if (!c.mirrored) {
            for (const auto& entry : fs::directory_iterator(target.parent_path())) {
                EXPECT_EQ(entry.path(), target) << "nothing beside the game";
            }
        }
        // The capsule is the game's cover all the same: beside it, or in the support folder's cover file.
        const fs::path cover = c.mirrored ? target.parent_path() / ".tolvane-cover.png"
                                          : artwork::coverCacheFile(QString::fromStdString(target.string()));
        ASSERT_TRUE(record.coverPath);
        EXPECT_EQ(readFile(cover), readFile(*record.coverPath));
        EXPECT_EQ(record.developer, c.developer);
        fs::remove_all(Paths::driveC() / "GOG Games");
    }
}

TEST(LocalGameBundleBuilder, AnExistingCoverInTheGameFolderStaysAndTheShortcutIDSurvivesARebuild) {
    TempDir dir;
    const fs::path target = dir.write("Game/game.exe", bareExecutable());
    dir.write("Game/.tolvane-cover.png", "the user's own");
    ImportedGame game = windowsGame(target);
    tolvane::kit::LocalGameMetadata first = buildPack(game, false);
    // The ID has to travel: it is set in the record, stored as JSON in the game, read back by
    // kitRecord() and taken over by the second build. Its value is above 2147483647, so it would
    // not survive as a signed 32-bit number.
    first.steamShortcutAppID = 0x80001234u;
    game.metadata = first.toJson();
    EXPECT_EQ(kitRecord(game), first);
    const tolvane::kit::LocalGameMetadata rebuilt = buildPack(game, true);
    EXPECT_EQ(rebuilt.steamShortcutAppID, 0x80001234u);
    ASSERT_TRUE(rebuilt.coverPath);
    // The kit still has a capsule of its own at coverPath, but the file the user put beside the
    // game is not overwritten.
    EXPECT_EQ(readFile(dir.path() / "Game/.tolvane-cover.png"), "the user's own");
}

TEST(LocalGameBundleBuilder, TargetPathsDifferingInCaseShareTheirKitFolder) {
    // The folder follows from the target path with letter case ignored, and none of these files
    // has to exist. Its name has 24 characters although "/g/x.exe" has only 8.
    EXPECT_EQ(assetDirectory("/Games/Racer/RACER.EXE"), assetDirectory("/games/racer/racer.exe"));
    EXPECT_NE(assetDirectory("/games/racer/racer.exe"), assetDirectory("/games/racer/racer2.exe"));
    EXPECT_EQ(assetDirectory("/g/x.exe").parent_path(), Paths::support() / "GameAssets");
    EXPECT_EQ(assetDirectory("/g/x.exe").filename().string().size(), 24u);
}

TEST(LocalGameBundleBuilder, AProgramLooseInDownloadsGetsNoFilesBesideIt) {
    const fs::path downloads = fs::path(std::getenv("HOME")) / "Downloads";
    fs::create_directories(downloads);
    const fs::path target = downloads / "kit-setup.exe";
    TempDir scratch;
    fs::copy_file(scratch.write("setup.exe", bareExecutable()), target, fs::copy_options::overwrite_existing);
    const tolvane::kit::LocalGameMetadata record = buildPack(windowsGame(target), true);
    EXPECT_TRUE(record.iconPath && fs::exists(*record.iconPath));
    for (const auto& entry : fs::directory_iterator(downloads)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tolvane-")) << entry.path();
    }
    fs::remove(target);
}

// A program of this system takes the icon of its desktop entry: one in the user's applications folder that
// starts it, naming an icon of the user's hicolor theme, or the launcher itself when that is what was imported,
// naming its icon by path. Without an entry the badge is the title's initials.
TEST(LocalGameBundleBuilder, ANativeProgramShowsItsDesktopEntrysIcon) {
    const fs::path data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    TempDir dir;
    // The space in the folder's name is why the Exec line below needs quotes round the path.
    const fs::path program = dir.path() / "Star Pilot" / "starpilot";
    fs::create_directories(program.parent_path());
    fs::copy_file("/usr/bin/true", program);
    // A second copy of the same program: with equal contents, only the path can tell the one that
    // has an entry from the one that has none.
    const fs::path unlisted = dir.path() / "Other" / "other";
    fs::create_directories(unlisted.parent_path());
    fs::copy_file("/usr/bin/true", unlisted);

    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(QColor(230, 20, 20));
    fs::create_directories(data / "icons/hicolor/64x64/apps");
    ASSERT_TRUE(red.save(QString::fromStdString((data / "icons/hicolor/64x64/apps/star-pilot.png").string())));
    // By the icon theme standard a theme's folders are found through this index, so 64x64/apps has
    // to be listed for the name "star-pilot" to lead to the red picture.
    written(data / "icons/hicolor/index.theme",
            "[Icon Theme]\nName=Hicolor\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
    written(data / "applications/star-pilot.desktop", "[Desktop Entry]\nType=Application\nName=Star Pilot\nExec=\"" +
                                                          program.string() +
                                                          "\" %U\n"
                                                          "Icon=star-pilot\n");
    QImage blue(64, 64, QImage::Format_ARGB32);
    blue.fill(QColor(20, 40, 230));
    const fs::path blueIcon = dir.path() / "launcher-icon.png";
    ASSERT_TRUE(blue.save(QString::fromStdString(blueIcon.string())));
    // This entry lies outside the applications folder and is itself the target of the import, so
    // its icon must come from the launcher file. Its Exec names neither of the two copies.
    const fs::path launcher =
        written(dir.path() / "Launchers" / "pilot.desktop",
                "[Desktop Entry]\nName=Pilot\nExec=/usr/bin/true\nIcon=" + blueIcon.string() + "\n");

    const struct {
        const char* name;
        fs::path target;
        std::optional<QColor> badge;
    } cases[] = {
        {"a program its entry starts", program, QColor(230, 20, 20)},
        {"a launcher", launcher, QColor(20, 40, 230)},
        {"a program without an entry", unlisted, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedGame game;
        game.title = "Star Pilot";
        // Programs of this system carry the kind macApp; fingerprintByKind() gives that kind the
        // graphics API "Native Linux".
        game.kind = ImportedGameKind::macApp;
        game.targetPath = c.target.string();
        const tolvane::kit::LocalGameMetadata record = buildPack(game, true);
        ASSERT_TRUE(record.iconPath);
        const QColor centre = QImage(QString::fromStdString(*record.iconPath)).pixelColor(128, 128);
        // Scaling and drawing may shift a colour a little, so each channel may be off by 8. The
        // two icons differ by 210 in red and in blue, too far apart to be confused.
        const auto near = [&centre](const QColor& colour) {
            return std::abs(centre.red() - colour.red()) <= 8 && std::abs(centre.green() - colour.green()) <= 8 &&
                   std::abs(centre.blue() - colour.blue()) <= 8;
        };
        if (c.badge) {
            EXPECT_TRUE(near(*c.badge)) << centre.name().toStdString();
        } else {
            // Without an entry neither icon may show; which colour the initials give is left open.
            EXPECT_FALSE(near(red.pixelColor(0, 0)) || near(blue.pixelColor(0, 0))) << centre.name().toStdString();
        }
    }
    fs::remove_all(data / "icons");
    fs::remove_all(data / "applications");
}

TEST(KitFacts, LabelsByKindAccentsAndSummary) {
    EXPECT_EQ(readableFormatLabel("NES", ImportedGameKind::consoleGame), "Zovavov");
    // The extension names the format even where the kind says something else; an empty one leaves
    // the kind to decide.
    EXPECT_EQ(readableFormatLabel("DMG", ImportedGameKind::windowsGame), ".DMG Disk Image");
    EXPECT_EQ(readableFormatLabel("", ImportedGameKind::windowsInstaller), "Installer");
    const Accent action = accentForGenre("Action");
    const Accent all = accentForGenre("All Genres");
    EXPECT_EQ(action.r, 0.24);
    EXPECT_EQ(action.b, all.b);
    EXPECT_EQ(accentForGenre("Racing").g, 0.83);

    KitFacts facts;
    facts.displayTitle = "Racer";
    facts.fileDescription = "Racer Launcher";
    facts.sourceFormatLabel = ".EXE Windows Game";
    facts.architecture = "64-bit x64";
    facts.graphicsAPI = "DirectX 11";
    facts.engineHint = "Unreal Engine";
    facts.developer = "Acme";
    facts.releaseYear = 2019;
    EXPECT_EQ(kitSummary(facts),
              "Racer Launcher \u2014 .EXE Windows Game \u00B7 64-bit x64 \u00B7 DirectX 11 \u00B7 "
              "Unreal Engine \u00B7 by Acme \u00B7 (2019)");
    // Differs from the title "Racer" in letter case only and is therefore dropped together with
    // its dash. "Racer Launcher" above adds something to the title and stays.
    facts.fileDescription = "RACER";
    EXPECT_EQ(kitSummary(facts),
              ".EXE Windows Game \u00B7 64-bit x64 \u00B7 DirectX 11 \u00B7 Unreal Engine \u00B7 "
              "by Acme \u00B7 (2019)");

    const auto mac = fingerprintByKind(ImportedGameKind::macApp, "/x/Game.app", std::nullopt);
    EXPECT_EQ(mac.graphicsAPI, "Native Linux");
    const auto console = fingerprintByKind(ImportedGameKind::consoleGame, "/x/game.nes", std::nullopt);
    EXPECT_EQ(console.engineHint, "Zentaris Core");
    EXPECT_EQ(console.graphicsAPI, "OpenGL") << "console cores draw with OpenGL here";
}

}  // namespace
}  // namespace tolvane::app::kit
