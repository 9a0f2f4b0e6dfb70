/*
 * Checks how a driver of a command-line bottle tool reads the tool's tables, passes arguments on
 * and ends runs that last too long. The table parser is tested alone on plain strings. The tool
 * tests start real processes: the fixture writes a shell script into a temporary folder, and
 * `driver()` wraps whatever path `tool` holds at that moment, so a test that needs other behaviour
 * rewrites the script first. The time limits are measured on the real clock, which makes some of
 * these tests last seconds. The last two suites look only at folders on disk and at bottle values.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <stop_token>
#include <thread>

#include "app/platform/windows/ProcessOwner.h"
#include "app/settings/Defaults.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WhiskyTable.h"
#include "core/text/DecimalNumber.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::whisky {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(WhiskyTableTest, ReadsBarSeparatedRows) {
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    };
    // The parser knows nothing of headers: the first case gets its column names back as an
    // ordinary row, so callers must drop it themselves. A cell counts only once a bar closes it,
    // which is why "|a|b" gives just "a".
    const std::vector<Case> cases = {
        {"header, separator and a row",
         "| Name | Windows Version | Path |\n|------|-----|-----|\n| Steam | Win10 | ~/Bottles/Steam |\n",
         {{"Name", "Windows Version", "Path"}, {"Steam", "Win10", "~/Bottles/Steam"}}},
        {"indented with spaces and tabs", "  \t| a | b |\n", {{"a", "b"}}},
        {"no leading bar", "Bottles:\nx | y |\n", {}},
        {"no closing bar loses the last cell", "|a|b", {{"a"}}},
        {"two bars in a row give an empty cell", "| a || c |", {{"a", "", "c"}}},
        {"three hyphens anywhere make a separator", "| well---known | x |\n| ok | y |", {{"ok", "y"}}},
        {"a lone bar has no cells, two bars one empty cell", "|\n||\n", {{""}}},
        {"no-break and ideographic spaces are trimmed, line feeds split",
         "|\xC2\xA0"
         "a\xE3\x80\x80|\n\n| b |",
         {{"a"}, {"b"}}},
        {"a carriage return stays outside the last bar", "| a |\r\n", {{"a"}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tableRows(c.text), c.expected) << c.name;
}

// A stand-in for the Whisky tool: a shell script that answers each command as the real tool's tables look.
class WhiskyToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bad rows are deliberate: "Short" lacks its path, one row has no name, and "Done."
        // has no leading bar. For `run` and `launch` the script prints the command word too, while
        // `echo` shifts it away first.
        tool = folder.write("WhiskyCmd", R"(#!/bin/sh
case "$1" in
list)
  printf '%s\n' '| Name | Windows Version | Path |' '|------|-----------------|------|' \
    '| Steam | Win10 | ~/Library/Containers/Whisky/Bottles/Steam |' \
    '   | Games	| Win11 | /srv/bottles/games |' '| Short | Win7 |' '|  | Win7 | /nameless |' 'Done.' ;;
games)
  [ "$2" = "Steam" ] || exit 3
  printf '%s\n' '| AppID | Name | Install Dir |' '| --- | --- | --- |' '| 570 | Dota 2 | dota 2 beta |' \
    '| +42 | Plus | plus |' '| -1 | Negative | n |' '| 4294967296 | Too Big | t |' '| 4294967295 | Largest | l |' \
    '| word | Word | w |' '|  | Empty | e |' '| 10 | Two Cells |' '| 7 |' ;;
echo) shift; for argument in "$@"; do printf '<%s>\n' "$argument"; done ;;
run|launch) for argument in "$@"; do printf '<%s>\n' "$argument"; done ;;
sleepy) echo $$ > "$(dirname "$0")/sleepy.pid"; exec sleep 30 ;;
binary) printf 'ok\377\n' ;;
silent) ;;
big) head -c 300000 /dev/zero | tr '\0' 'x'; echo; echo "tail line" >&2 ;;
esac
)");
        // The script is started by its path, so it needs the execute bit.
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }

    Whisky driver() const { return Whisky(QString::fromStdString(tool.string())); }

    testing::TempDir folder;
    std::filesystem::path tool;
};

TEST_F(WhiskyToolTest, ListsBottlesWithTheHomeFolderExpanded) {
    const std::vector<Bottle> bottles = driver().bottles();
    // The header, the short row, the nameless row and "Done." are gone. "Games" survives its
    // indent and the tab before its bar, and only the path that starts with "~" is changed.
    const std::vector<Bottle> expected = {
        {"Steam", QDir::homePath() + "/Library/Containers/Whisky/Bottles/Steam"},
        {"Games", "/srv/bottles/games"},
    };
    EXPECT_EQ(bottles, expected);
}

TEST_F(WhiskyToolTest, ListsGamesOfABottleWithValidApplicationIDs) {
    const std::vector<SteamGame> games = driver().games("Steam");
    // Nine rows go in and four come out. "+42" reads as 42 and 4294967295 is the largest 32-bit
    // value, while -1, 4294967296, the word and the empty ID are refused. Two cells are enough,
    // leaving the install folder empty, but "7" alone is not. The assertion must stop the test
    // here, since the loop indexes `expected` by the size of `games`.
    ASSERT_EQ(games.size(), 4u);
    const std::vector<std::tuple<std::uint32_t, QString, QString>> expected = {
        {570, "Dota 2", "dota 2 beta"}, {42, "Plus", "plus"}, {4294967295u, "Largest", "l"}, {10, "Two Cells", ""}};
    for (std::size_t index = 0; index < games.size(); ++index) {
        const auto& [appID, name, installDir] = expected[index];
        EXPECT_EQ(games[index].appID, appID);
        EXPECT_EQ(games[index].name, name);
        EXPECT_EQ(games[index].installDir, installDir);
        EXPECT_EQ(games[index].installState, steam::InstallState::Installed);
        EXPECT_EQ(games[index].sourceEngine, "Wine");
        EXPECT_EQ(games[index].sizeBytes, 0u);
        EXPECT_FALSE(games[index].installFolderURL);
        EXPECT_FALSE(games[index].detectedExecutable);
        EXPECT_FALSE(games[index].lastPlayedAt);
    }
    // The tool's output of a failed command is read like any other: here it prints nothing.
    EXPECT_TRUE(driver().games("Other").empty());
}

TEST_F(WhiskyToolTest, PassesArgumentsUntouchedWithoutAShell) {
    const QString hostile = "C:\\Games\\My Game\\game.exe; rm -rf ~ $(touch pwned) `id` \"quoted\" 'single'";
    // Each argument comes back in its own brackets, so a split, joined or dropped one would show;
    // the empty argument appears as "<>".
    EXPECT_EQ(driver().run("Bottle One", hostile, {"-silent", "", "a b"}),
              (ToolRun{"<run>\n<Bottle One>\n<" + hostile + ">\n<-silent>\n<>\n<a b>\n", 0}));
    EXPECT_EQ(driver().launch(1091500, "My Bottle"), (ToolRun{"<launch>\n<1091500>\n<--bottle>\n<My Bottle>\n", 0}));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
}

TEST_F(WhiskyToolTest, TellsEmptyOutputFromNoResult) {
    // An empty string means that the tool ran and said nothing; `std::nullopt` means there is no
    // text to give.
    EXPECT_EQ(driver().run({"silent"}), QString(""));
    // The octal byte 377 (0xFF) can never occur in UTF-8, so the whole output is given up, the
    // readable "ok" included.
    EXPECT_EQ(driver().run({"binary"}), std::nullopt);
    const std::optional<QString> big = driver().run({"big"}, 10.0);
    ASSERT_TRUE(big);
    // 300000 letters, their line feed and the 10 characters of "tail line" with its own. That is
    // more than a Linux pipe holds by default, so the output has to be read while the tool still
    // runs. The tail comes from standard error, which shares the result.
    EXPECT_EQ(big->size(), 300000 + 1 + 10);
    EXPECT_TRUE(big->endsWith("tail line\n"));
}

TEST_F(WhiskyToolTest, MissingToolGivesNothingAtOnce) {
    const Whisky missing(QString::fromStdString((folder.path() / "absent").string()));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(missing.run({"list"}), std::nullopt);
    EXPECT_TRUE(missing.bottles().empty());
    EXPECT_TRUE(missing.games("Steam").empty());
    EXPECT_EQ(missing.launch(1, "Steam"), std::nullopt);
    // One bound for all four calls, far below the ten seconds that a listing may wait.
    EXPECT_LT(timer.elapsed(), 2000);
    // The default place exists only where Whisky is installed, which this machine is not.
    EXPECT_TRUE(Whisky().bottles().empty());
}

TEST_F(WhiskyToolTest, UsesTheToolThePreferenceNames) {
    const prefs::TextKey& key = prefs::kWhiskyToolPath;
    // Without Whisky, and without the wine our own bottles tool needs, there is no tool to drive.
    const testing::ScopedEnv noWine("PATH", "/nonexistent");
    Defaults::remove(key);
    EXPECT_EQ(Whisky::configured().toolPath(), QString());
    // A preference of nothing but spaces counts as unset.
    Defaults::write(key, "  ");
    EXPECT_EQ(Whisky::configured().toolPath(), QString());
    Defaults::write(key, QString::fromStdString(tool.string()));
    EXPECT_EQ(Whisky::configured().bottles().size(), 2u);
    Defaults::write(key, "~/bin/WhiskyCmd");
    EXPECT_EQ(Whisky::configured().toolPath(), QDir::homePath() + "/bin/WhiskyCmd");
    Defaults::remove(key);
}

TEST_F(WhiskyToolTest, CutsARunAtItsTimeLimitAndEndsTheTool) {
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(driver().run({"sleepy"}, 1.5), std::nullopt);
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 1400);
    EXPECT_LT(elapsed, 4000);
    // The script writes its own process ID and then uses `exec`, so the sleep keeps that ID and
    // the file names the process that has to be gone.
    const std::string pidText = testing::readFile(folder.path() / "sleepy.pid");
    const auto pid = text::parseDecimal<std::int32_t>(pidText.substr(0, pidText.find('\n')));
    ASSERT_TRUE(pid);
    // Checked without waiting: the process must have ended by the time `run` returns.
    EXPECT_FALSE(platform::processIsRunning(*pid));
}

// A stop of a program run through the tool asks the tool to end (it ends what its run started), and the run comes
// back with what the tool said and its status as it ended.
TEST_F(WhiskyToolTest, AStopOfARunAsksTheToolToEndIt) {
    // The trap is set before the ID file is written, so once the file exists a stop cannot come
    // too early. The third argument is the program, after "run" and the bottle. The shell runs its
    // trap only between commands, hence the short sleeps.
    tool = folder.write("WhiskyCmd",
                        "#!/bin/sh\n"
                        "trap 'echo asked to end; exit 143' TERM\n"
                        "echo \"$3\"; echo $$ > \"$(dirname \"$0\")/running.pid\"\n"
                        "while :; do sleep 0.1; done\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    std::stop_source stop;
    std::optional<ToolRun> ended;
    std::thread run([&] { ended = driver().run("Alpha", "C:\\Sleeper.exe", {}, std::nullopt, stop.get_token()); });
    // The result is kept and asserted only after the join: leaving the test with the thread still
    // joinable would end the whole test program.
    const bool started = QTest::qWaitFor([&] { return std::filesystem::exists(folder.path() / "running.pid"); }, 10000);
    stop.request_stop();
    run.join();
    ASSERT_TRUE(started);
    // 143 is 128 + 15, the usual shell status for SIGTERM. `ended` is written by the other thread
    // and may be read only after the join.
    EXPECT_EQ(ended, (ToolRun{"C:\\Sleeper.exe\nasked to end\n", 143}));
}

TEST_F(WhiskyToolTest, ListingGivesUpAfterTenSeconds) {
    // "list" answered by a tool that sleeps 30 seconds.
    tool = folder.write("WhiskyCmd", "#!/bin/sh\nexec sleep 30\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(driver().bottles().empty());
    EXPECT_GE(timer.elapsed(), 9900);
    // Well short of the script's 30 seconds, so the limit ended the wait and not the tool.
    EXPECT_LT(timer.elapsed(), 13000);
}

TEST(WhiskySteamTest, FindsSteamInABottleWhateverTheLetterCase) {
    testing::TempDir bottles;
    bottles.write("lower/drive_c/program files (x86)/steam/steam.exe", "MZ");
    bottles.write("exact/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    bottles.write("elsewhere/drive_c/Program Files/Steam/Steam.exe", "MZ");
    const auto bottle = [&](const char* name) {
        return Bottle{name, QString::fromStdString((bottles.path() / name).string())};
    };
    EXPECT_TRUE(Whisky::steamInstalled(bottle("lower")));
    EXPECT_TRUE(Whisky::steamInstalled(bottle("exact")));
    // A Steam under "Program Files" without "(x86)" does not count, and a bottle folder that does
    // not exist is a plain false.
    EXPECT_FALSE(Whisky::steamInstalled(bottle("elsewhere")));
    EXPECT_FALSE(Whisky::steamInstalled(bottle("missing")));
}

TEST(WhiskyBottleTest, ComparesAndHashesNameThenPath) {
    const Bottle a{"Steam", "/b/Steam"};
    EXPECT_EQ(a, (Bottle{"Steam", "/b/Steam"}));
    EXPECT_NE(a, (Bottle{"Steam", "/c/Steam"}));
    EXPECT_NE(a, (Bottle{"steam", "/b/Steam"}));
    EXPECT_EQ(qHash(a, 7), qHash(Bottle{"Steam", "/b/Steam"}, 7));
    EXPECT_NE(qHash(a), qHash(Bottle{"Steam", "/c/Steam"}));
    // The path is the identity, so two bottles of the same name in different folders stay apart.
    EXPECT_EQ(a.id(), "/b/Steam");
}

}  // namespace
}  // namespace tolvane::app::whisky
