// A Windows game opened with the application, end to end: the real program, started in a home folder of its own
// that holds a CrossOver bottle with Steam and one account, is handed a mingw-w64 program carrying a version
// resource and a splash picture. It imports the game, builds its asset kit in the support folder (not beside the
// game, which is linked in place), saves the cover it found and adds the game to the bottle's Steam under the name
// it is listed by; python3-vdf then reads the shortcut back.
#include <gtest/gtest.h>

#include <csignal>

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/json/JsonReader.h"
#include "tests/app/artwork/ArtFixtures.h"
#include "tests/app/shell/StudioProcess.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;
namespace fixtures = app::artwork::fixtures;

constexpr const char* kAccount = "12345678";

constexpr const char* kResourceScript = R"(1 VERSIONINFO
FILEVERSION 1,2,0,0
PRODUCTVERSION 1,2,0,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "CompanyName", "Acme Games\0"
      VALUE "ProductName", "Night Racer Deluxe\0"
      VALUE "FileVersion", "1.2.0.0\0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
3 RCDATA "splash.png"
)";

std::optional<json::JsonValue> jsonFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return json::try_parse_json(readFile(file));
}

// The listed game of that target once its kit record is in the list file; none before.
std::optional<json::JsonValue> listedWithKit(const fs::path& listFile, const std::string& target) {
    const std::optional<json::JsonValue> list = jsonFile(listFile);
    if (!list || list->as_array() == nullptr) return std::nullopt;
    for (const json::JsonValue& game : *list->as_array()) {
        const json::JsonValue* path = game.get("targetPath");
        if (path != nullptr && path->as_str() == target && game.get("metadata") != nullptr) return game;
    }
    return std::nullopt;
}

QImage picture(const fs::path& file) { return QImage(QString::fromStdString(file.string())); }

class OpenedExecutableKit : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::permissions(runtime.path(), fs::perms::owner_all);
        // A name of this run's own: a stand-in Steam of another test, started with its bottle's name, is not ours.
        const std::string bottleName = "Kit-" + std::to_string(::getpid());
        bottle = home.path() / ".cxoffice" / bottleName;
        home.write(".cxoffice/" + bottleName + "/cxbottle.conf", "[EnvironmentVariables]\n");
        home.write(".cxoffice/" + bottleName + "/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
        fs::create_directories(steamConfig());
        const fs::path wine = home.write("cxoffice/bin/wine", "#!/bin/sh\nexit 0\n");
        fs::permissions(wine, fs::perms::owner_all);
        home.write(".config/Tolvane/Tolvane Studio.conf",
                   "[General]\ntolvane.crossOverRoot=" + (home.path() / "cxoffice").string() +
                       "\ntolvane.tutorial.completed=true\n");
        gameFolder = bottle / "drive_c/Games/Night Racer";
        fs::create_directories(gameFolder);
    }

    fs::path steamConfig() const { return bottle / "drive_c/Program Files (x86)/Steam/userdata" / kAccount / "config"; }
    fs::path support() const { return home.path() / ".local/share/Tolvane"; }

    TempDir home;
    TempDir runtime;
    TempDir build;
    fs::path bottle;
    fs::path gameFolder;
};

TEST_F(OpenedExecutableKit, WritesTheKitTheCoverAndASteamShortcutPythonVdfReads) {
    fixtures::save(fixtures::picture(1280, 720, Qt::yellow), build.path() / "splash.png");
    const fs::path built = fixtures::buildProgram(build.path(), "racer", kResourceScript);
    if (built.empty()) TOLVANE_SKIP_MISSING("x86_64-w64-mingw32-windres (gcc-mingw-w64-x86-64)");
    const fs::path target = gameFolder / "racer.exe";
    fs::copy_file(built, target);

    StudioProcess studio(home.path(), runtime.path(), "offscreen");
    studio.detectWindowsEngines();
    studio.start(StudioProcess::programPath(), {QString::fromStdString(target.string())});
    const fs::path listFile = support() / "imported-games.json";
    const QDeadlineTimer deadline(kStudioStartLimit);
    std::optional<json::JsonValue> listed;
    while (!(listed = listedWithKit(listFile, target.string())) && !deadline.hasExpired() &&
           studio.process().state() != QProcess::NotRunning) {
        studio.process().waitForReadyRead(100);
    }
    ASSERT_TRUE(listed) << "the game was never listed with its kit\n" << studio.errorOutput().toStdString();
    // Quitting the way a session does drains the queued writes.
    ASSERT_EQ(::kill(static_cast<pid_t>(studio.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(studio.process().waitForFinished(60000));
    EXPECT_EQ(studio.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.process().exitCode(), 0) << studio.errorOutput().toStdString();
    listed = listedWithKit(listFile, target.string());
    ASSERT_TRUE(listed);

    // The listed game: named by its version resource, described by its kit, tied to its Steam shortcut.
    EXPECT_EQ(listed->get("kind")->as_str(), "windowsGame");
    EXPECT_EQ(listed->get("title")->as_str(), "Night Racer Deluxe") << "a short file name gives way to the product";
    const json::JsonValue& record = *listed->get("metadata");
    EXPECT_EQ(record.get("productName")->as_str(), "Night Racer Deluxe");
    EXPECT_EQ(record.get("developer")->as_str(), "Acme Games");
    ASSERT_NE(record.get("steamShortcutAppID"), nullptr) << "the import added the game to the bottle's Steam";
    const std::uint32_t appID = record.get("steamShortcutAppID")->as_u32().value_or(0);

    // The kit in the support folder: five pictures of their sizes and the record as info.json.
    const fs::path kit(*record.get("assetsDirectoryPath")->as_str());
    EXPECT_EQ(kit.parent_path(), support() / "GameAssets");
    for (const auto& [name, width, height] : {std::tuple{"icon.png", 256, 256},
                                              {"cover.png", 920, 430},
                                              {"hero.png", 1920, 620},
                                              {"poster.png", 600, 900}}) {
        EXPECT_EQ(picture(kit / name).size(), QSize(width, height)) << name;
    }
    const std::optional<json::JsonValue> info = jsonFile(kit / "info.json");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("productName")->as_str(), "Night Racer Deluxe");

    // The game is linked in place: its folder is the user's, and the kit is not mirrored into it. The cover there
    // is the splash the program carries, saved as the game's cover before the kit was drawn, and kept.
    for (const char* mirror : {".tolvane-icon.png", ".tolvane-hero.png", ".tolvane-poster.png", ".tolvane-info.json"}) {
        EXPECT_FALSE(fs::exists(gameFolder / mirror)) << mirror;
    }
    const QImage folderCover = picture(gameFolder / ".tolvane-cover.png");
    EXPECT_EQ(folderCover.size(), QSize(1280, 720));
    EXPECT_EQ(folderCover.pixelColor(640, 360), QColor(Qt::yellow));

    // The Covers file: the same splash, under the support folder.
    std::optional<fs::path> coverFile;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(support() / "Covers", error)) coverFile = entry.path();
    ASSERT_TRUE(coverFile) << "no file in Covers";
    EXPECT_EQ(coverFile->extension(), ".png");
    const QImage cover = picture(*coverFile);
    EXPECT_EQ(cover.size(), QSize(1280, 720));
    EXPECT_EQ(cover.pixelColor(100, 600), QColor(Qt::yellow));

    // The shortcut as python3-vdf reads it, named as the game is listed, its id the one Steam derives from the
    // target and that name.
    const fs::path shortcuts = steamConfig() / "shortcuts.vdf";
    ASSERT_EQ(runTool({"/usr/bin/python3", testDataPath("core/steam/steam_fixtures.py").string(), "read-binary",
                       shortcuts.string()},
                      build.path(), build.path() / "shortcuts.json"),
              0)
        << "python3-vdf cannot read " << shortcuts;
    const std::optional<json::JsonValue> python = jsonFile(build.path() / "shortcuts.json");
    ASSERT_TRUE(python);
    const json::JsonValue* entry = python->get("shortcuts")->get("0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(python->get("shortcuts")->get("1"), nullptr) << "one shortcut";
    const std::string exe = "\"C:\\Games\\Night Racer\\racer.exe\"";
    EXPECT_EQ(entry->get("AppName")->as_str(), "Night Racer Deluxe");
    EXPECT_EQ(entry->get("Exe")->as_str(), exe);
    EXPECT_EQ(entry->get("StartDir")->as_str(), "C:\\Games\\Night Racer\\");
    EXPECT_EQ(entry->get("appid")->as_u32(), appID);
    ASSERT_EQ(runTool({"/usr/bin/python3", "-c",
                       "import sys, zlib; print(zlib.crc32((sys.argv[1] + sys.argv[2]).encode()) | 0x80000000)", exe,
                       "Night Racer Deluxe"},
                      build.path(), build.path() / "appid.txt"),
              0);
    EXPECT_EQ(readFile(build.path() / "appid.txt"), std::to_string(appID) + "\n");
    for (const char* suffix : {".png", "p.png", "_hero.png", "_icon.png"}) {
        EXPECT_TRUE(fs::exists(steamConfig() / "grid" / (std::to_string(appID) + suffix))) << suffix;
    }
    EXPECT_TRUE(fs::exists(steamConfig().parent_path() / "2371090/remote/notes_shortcut_Night_Racer_Deluxe"));
}

}  // namespace
}  // namespace tolvane::testing
