/*
 * Checks how steamGames turns the Steam libraries reachable from three folders (a bottle, a home
 * folder and a folder of further bottles) into one ordered list of games, and how acfUInt64 reads
 * a number out of manifest text. The listing tests run either on a prepared fixture or on a small
 * tree built in a temporary directory. Since the listing reads real files, a test must put its
 * manifests and install folders in place before it calls steamGames.
 */
#include "app/bottlesteam/BottleSteamLibrary.h"

#include <gtest/gtest.h>

#include "app/bottlesteam/SteamFolders.h"
#include "core/steam/SteamManifest.h"
#include "tests/app/optimize/BottleFixture.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::bottlesteam {
namespace {

namespace fs = std::filesystem;
using optimize::testing::BottleFixture;

std::string stateText(tolvane::steam::InstallState state) { return std::string(tolvane::steam::rawValue(state)); }

TEST(BottleSteamLibrary, GamesOfEveryLibraryWithLabelsStatesAndOrder) {
    const BottleFixture fixture;
    const std::vector<SteamGame> games =
        steamGames({fixture.path("bottle"), fixture.path("home"), fixture.path("whiskyBottles")});
    const auto& expected = *fixture.expected().get("games")->as_array();
    // The loop below indexes expected with the position of a game, so a difference in size has to
    // end the test here.
    ASSERT_EQ(games.size(), expected.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        const json::JsonValue& want = expected[i];
        const SteamGame& game = games[i];
        EXPECT_EQ(game.appID, *want.get("appID")->as_u32());
        EXPECT_EQ(game.name.toStdString(), *want.get("name")->as_str());
        EXPECT_EQ(game.sourceEngine.toStdString(), *want.get("source")->as_str());
        EXPECT_EQ(stateText(game.installState), *want.get("state")->as_str());
        // The expected size is worked out from the ID: game 700 must report 700000 bytes. The ID
        // is widened to 64 bits first, since the product would wrap in 32 bits for IDs above
        // 4294967.
        EXPECT_EQ(game.sizeBytes, std::uint64_t{game.appID} * 1000);
        if (const json::JsonValue* lastPlayed = want.get("lastPlayed")) {
            ASSERT_TRUE(game.lastPlayedAt);
            EXPECT_EQ(game.lastPlayedAt->toSecsSinceEpoch(), *lastPlayed->as_i64());
            EXPECT_EQ(game.bytesDownloaded, *want.get("bytesDownloaded")->as_u64());
            EXPECT_EQ(game.bytesToDownload, *want.get("bytesToDownload")->as_u64());
        } else {
            EXPECT_FALSE(game.lastPlayedAt);
        }
        if (const json::JsonValue* executable = want.get("executable")) {
            EXPECT_EQ(game.detectedExecutable.value_or(QString()).toStdString(), *executable->as_str());
        }
        // A downloading game whose folder does not exist yet has none.
        EXPECT_EQ(game.installFolderURL.has_value(), game.installState != tolvane::steam::InstallState::Downloading);
    }
}

TEST(BottleSteamLibrary, WithoutLibraryFoldersTheFixedLibrariesStillCount) {
    const BottleFixture fixture;
    fs::remove(fixture.root(0) / "steamapps/libraryfolders.vdf");
    std::vector<std::uint32_t> ids;
    for (const SteamGame& game :
         steamGames({fixture.path("bottle"), fixture.path("home"), fixture.path("whiskyBottles")})) {
        ids.push_back(game.appID);
    }
    // Comparing vectors pins the order as well as the set: 500 comes last, so the list is not
    // sorted by app ID.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{700, 800, 1174180, 500})) << "the library outside the bottle is gone";
    EXPECT_TRUE(steamGames({fixture.dir() / "none", fixture.dir() / "none", fixture.dir() / "none"}).empty());
}

// Any program in the bottle can write a manifest: of one far larger than Steam writes only the start is read, no
// character cut in two, and the game keeps as much of its name as a page shows.
TEST(BottleSteamLibrary, AHugeManifestIsReadOnlyAsFarAsANameCanShow) {
    const tolvane::testing::TempDir dir;
    const fs::path steamapps = steamRootInBottle(dir.path() / "bottle") / "steamapps";
    fs::create_directories(steamapps / "common/Racer");
    const std::string euro = "\xE2\x82\xAC";
    std::string name;
    for (int i = 0; i < 1'000'000; ++i) name += euro;
    // The install folder stands before the oversized name and the state flags behind it, so a read
    // that stops within the name still has the folder but not the flags.
    dir.write((steamapps / "appmanifest_70.acf").lexically_relative(dir.path()).string(),
              "\"AppState\"\n{\n\t\"appid\"\t\"70\"\n\t\"installdir\"\t\"Racer\"\n\t\"name\"\t\"" + name +
                  "\"\n\t\"StateFlags\"\t\"4\"\n}\n");
    const std::vector<SteamGame> games = steamGames({dir.path() / "bottle", {}, {}});
    ASSERT_EQ(games.size(), 1U);
    // The limit counts characters, not bytes, so it is multiplied by the three bytes of a euro
    // sign: a limit of 100 would keep 300 bytes.
    EXPECT_EQ(games[0].name.toStdString(), name.substr(0, tolvane::steam::kLongestManifestText * euro.size()));
    EXPECT_EQ(games[0].installDir, QStringLiteral("Racer"));
}

TEST(BottleSteamLibrary, AcfNumbers) {
    struct Case {
        const char* name;
        const char* text;
        std::uint64_t value;
    };
    // A result of 0 stands for a missing key, a negative value and a value too large alike, so a
    // caller cannot tell these apart. The largest accepted value is 2^64 - 1; one more gives 0
    // rather than wrapping or being capped. A line whose value is no number is passed over: after
    // "soon" the next line's "+7" gives 7.
    const std::vector<Case> cases = {
        {"plain", "\"AppState\"\n{\n\t\"LastPlayed\"\t\t\"1700000000\"\n}\n", 1700000000},
        {"key in another case", "\t\"lastplayed\"  \"42\"", 42},
        {"later line with a number", "\"LastPlayed\" \"soon\"\r\n\"LastPlayed\" \"+7\"", 7},
        {"negative value", "\"LastPlayed\" \"-5\"", 0},
        {"longer key is not the key", "\"LastPlayedTime\" \"9\"", 0},
        {"missing", "\"AppState\" {}", 0},
        {"largest", "\"LastPlayed\" \"18446744073709551615\"", 18446744073709551615u},
        {"beyond 64 bits", "\"LastPlayed\" \"18446744073709551616\"", 0},
        {"value trimmed", "\"LastPlayed\" \" 12 \"", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(acfUInt64("LastPlayed", c.text), c.value) << c.name;
}

TEST(BottleSteamLibrary, PlainPrefixDecidesTheLabel) {
    // A library in a sibling folder whose name starts with the bottle's name counts as inside the bottle.
    const tolvane::testing::TempDir dir;
    const fs::path bottle = dir.path() / "Steam";
    const fs::path sibling = dir.path() / "Steam2" / "Lib";
    // The bottle names the library by its Windows path; Wine maps drive Z: to the host's root by
    // default, so the rest is the sibling's real path.
    dir.write("Steam/drive_c/Program Files (x86)/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"Z:" + sibling.string() + "\"\n\t}\n}\n");
    dir.write(
        "Steam2/Lib/steamapps/appmanifest_5.acf",
        "\"AppState\"\n{"
        "\n\t\"appid\"\t\t\"5\"\n\t\"name\"\t\t\"Five\"\n\t\"installdir\"\t\t\"Five\"\n\t\"StateFlags\"\t\t\"4\"\n}\n");
    dir.write("Steam2/Lib/steamapps/common/Five/five.exe", "MZ");
    const std::vector<SteamGame> games = steamGames({bottle, dir.path() / "home", dir.path() / "whisky"});
    ASSERT_EQ(games.size(), 1u);
    // The text /tmp/x/Steam2/Lib starts with /tmp/x/Steam, which is enough for the bottle's own
    // label. A comparison folder by folder would see Steam2 as a different folder and change this
    // result.
    EXPECT_EQ(games[0].sourceEngine, "CrossOver");
}

// An absolute folder in a manifest is appended to the library's common folder, never put in its place.
TEST(BottleSteamLibrary, AbsoluteInstallFolderIsAppended) {
    const tolvane::testing::TempDir dir;
    const fs::path bottle = dir.path() / "Steam";
    const fs::path outside = dir.path() / "Outside";
    // A decoy: if the absolute folder replaced the common folder, this executable would be found
    // instead of five.exe.
    dir.write("Outside/outside.exe", "MZ");
    struct Case {
        const char* name;
        std::string installdir;
        const char* inside;  // the folder under steamapps/common that the game must come from
    };
    for (const Case& c : {Case{"Absolute", outside.string(), ""}, Case{"Relative", "Five", "Five"}}) {
        const std::string acf =
            "\"AppState\"\n{\n\t\"appid\"\t\t\"5\"\n\t\"name\"\t\t\"Five\"\n\t\"installdir\"\t\t\"" + c.installdir +
            "\"\n\t\"StateFlags\"\t\t\"4\"\n}\n";
        dir.write("Steam/drive_c/Program Files (x86)/Steam/steamapps/appmanifest_5.acf", acf);
        const fs::path common = bottle / "drive_c/Program Files (x86)/Steam/steamapps/common";
        // relative_path drops the leading slash: /tmp/x/Outside becomes common/tmp/x/Outside.
        // Joining the absolute path directly would discard common, because operator/ of
        // std::filesystem lets an absolute right side replace the left.
        const fs::path expected = *c.inside ? common / c.inside : common / outside.relative_path();
        dir.write(fs::relative(expected / "five.exe", dir.path()).string(), "MZ");
        const std::vector<SteamGame> games = steamGames({bottle, dir.path() / "home", dir.path() / "whisky"});
        ASSERT_EQ(games.size(), 1u) << c.name;
        ASSERT_TRUE(games[0].installFolderURL) << c.name;
        EXPECT_EQ(games[0].installFolderURL->toLocalFile().toStdString(), expected.string()) << c.name;
        EXPECT_EQ(games[0].detectedExecutable.value_or(QString()).toStdString(), "five.exe") << c.name;
    }
}

}  // namespace
}  // namespace tolvane::app::bottlesteam
