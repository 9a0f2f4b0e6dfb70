/*
 * Checks the path from the table of known launchers to opening one. Scan tests lay out a home
 * folder and bottles as plain files and compare the status found for each launcher. Opening tests
 * hand such a status, with made-up facts about CrossOver, to openOrDownload and record which
 * action it takes: the Steam start, a program start or a download page. A final test performs a
 * real program start, with a shell script in place of Wine, to see what the child process
 * receives.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include "app/launchers/PCLauncherHub.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::PCLauncherHub {
namespace {

namespace fs = std::filesystem;

// Throws for an unknown id, so a misspelt one fails the test instead of comparing against an empty
// entry.
const PCLauncherEntry& entry(const QString& id) {
    for (const PCLauncherEntry& row : allLaunchers()) {
        if (row.id == id) return row;
    }
    throw std::out_of_range("no such launcher");
}

// The reference points into the caller's vector and is valid only as long as that vector.
const PCLauncherStatus& statusOf(const std::vector<PCLauncherStatus>& statuses, const QString& id) {
    for (const PCLauncherStatus& status : statuses) {
        if (status.id() == id) return status;
    }
    throw std::out_of_range("no such status");
}

TEST(PCLauncherHubTest, KnowsTenLaunchersInTheirOrder) {
    QStringList ids;
    for (const PCLauncherEntry& row : allLaunchers()) {
        ids << row.id;
        // Comparing the two truth values checks both directions: Steam must have the mark and no
        // other launcher may.
        EXPECT_EQ(row.prefersCrossOverOpenSteam, row.id == "steam") << row.id.toStdString();
        // Strict parsing rejects a malformed address instead of quietly correcting it.
        const QUrl page(row.downloadURLString, QUrl::StrictMode);
        EXPECT_TRUE(page.isValid() && page.scheme() == "https") << row.id.toStdString();
    }
    EXPECT_EQ(ids, (QStringList{"steam", "epic", "battlenet", "ea", "ubisoft", "gog", "rockstar", "heroic", "itch",
                                "amazon"}));
    EXPECT_EQ(entry("itch").name, "itch.io");
    EXPECT_TRUE(entry("heroic").bottleExeRelativePaths.isEmpty());
}

class LauncherScanTest : public ::testing::Test {
protected:
    // Home and bottles are sibling folders of the temporary tree, so the launchers installed on
    // the real machine do not affect the result. The preferred bottle is passed by name.
    std::vector<PCLauncherStatus> scan(const std::string& preferred = "Steam") const {
        return scanInstalledLaunchers(allLaunchers(), tree.path() / "home", tree.path() / "bottles", preferred);
    }
    // The content is a single letter, so the scan is tested on paths alone.
    void put(const std::string& relative) const { tree.write(relative, "x"); }

    tolvane::testing::TempDir tree;
};

TEST_F(LauncherScanTest, NothingInstalledGivesTenDownloadInstallers) {
    const std::vector<PCLauncherStatus> statuses = scan();
    ASSERT_EQ(statuses.size(), 10u);
    for (std::size_t index = 0; index < statuses.size(); ++index) {
        // Statuses come in the table's order, one for each entry, including launchers that are not
        // installed.
        EXPECT_EQ(statuses[index].entry, allLaunchers()[index]);
        EXPECT_FALSE(statuses[index].isInstalled());
        EXPECT_FALSE(statuses[index].nativeAppPath || statuses[index].bottleExePath || statuses[index].bottleName);
        EXPECT_EQ(statuses[index].installNote(), "Download Installer");
    }
}

TEST_F(LauncherScanTest, FindsLaunchersInBottlesByPreferenceAndBrowserOrder) {
    // Epic in two bottles beside the preferred one, 32-bit and 64-bit side by side in one of them.
    put("bottles/Bottle 10/drive_c/Program Files (x86)/Epic "
        "Games/Launcher/Portal/Binaries/Win64/EpicGamesLauncher.exe");
    // This bottle is written after "Bottle 10" and would also sort after it letter by letter. It
    // is expected to win below because the numbers in the names are compared as numbers, 2 before
    // 10.
    put("bottles/Bottle 2/drive_c/Program Files (x86)/Epic Games/Launcher/Portal/Binaries/Win32/EpicGamesLauncher.exe");
    put("bottles/Bottle 2/drive_c/Program Files (x86)/Epic Games/Launcher/Portal/Binaries/Win64/EpicGamesLauncher.exe");
    // GOG in the preferred bottle and in an earlier-sorting one; Windows letter case ignored.
    put("bottles/Apps/drive_c/Program Files (x86)/GOG Galaxy/GalaxyClient.exe");
    // Differs in letter case from the same path in "Apps", and its bottle sorts later, so only the
    // preference for "Games" can select it.
    put("bottles/Games/drive_c/program files (x86)/gog galaxy/galaxyclient.exe");
    // A hidden folder and a plain file are never bottles.
    put("bottles/.hidden/drive_c/Program Files/Rockstar Games/Launcher/Launcher.exe");
    put("bottles/plain-file");
    // itch natively in the home folder.
    put("home/.itch/itch");

    const std::vector<PCLauncherStatus> statuses = scan("Games");
    const PCLauncherStatus& epic = statusOf(statuses, "epic");
    EXPECT_EQ(epic.bottleName, "Bottle 2");
    // Both the Win32 and the Win64 program exist in this bottle, and the 64-bit one is chosen.
    EXPECT_TRUE(epic.bottleExePath->endsWith("Win64/EpicGamesLauncher.exe"));
    EXPECT_EQ(epic.installNote(), QString::fromUtf8("CrossOver \u00B7 Bottle 2"));
    const PCLauncherStatus& gog = statusOf(statuses, "gog");
    EXPECT_EQ(gog.bottleName, "Games");
    // The path is reported with the letter case found on disk, which matters on a case-sensitive
    // file system.
    EXPECT_EQ(*gog.bottleExePath,
              QString::fromStdString(
                  (tree.path() / "bottles/Games/drive_c/program files (x86)/gog galaxy/galaxyclient.exe").string()));
    // The only Rockstar program in the tree lies in the hidden folder.
    EXPECT_FALSE(statusOf(statuses, "rockstar").isInstalled());
    const PCLauncherStatus& itch = statusOf(statuses, "itch");
    EXPECT_EQ(itch.nativeAppPath, QString::fromStdString((tree.path() / "home/.itch/itch").string()));
    EXPECT_FALSE(itch.bottleExePath);
    EXPECT_EQ(itch.installNote(), "itch (Linux)");
    // The same tree with another preferred bottle gives another answer. The temporary vector lives
    // until the end of this statement, so the reference into it is still good.
    EXPECT_EQ(statusOf(scan("Apps"), "gog").bottleName, "Apps");
}

// Takes the place of the real actions and keeps what it was asked to do. The callbacks hold its
// address, so it must outlive the call that uses them.
struct Recorded {
    int steamOpens = 0;
    QStringList notes;
    std::vector<QUrl> pages;
    std::vector<ProgramStart> starts;

    Actions actions() {
        return {[this] { ++steamOpens; }, [this](const QString& line) { notes << line; },
                [this](const QUrl& url) { pages.push_back(url); },
                [this](const ProgramStart& start) { starts.push_back(start); }};
    }
};

// The environment names the bottle "Steam" on purpose: a launcher in another bottle has to replace
// that value, and a native one has to drop it.
CrossOverFacts facts(bool steamInChosenBottle, bool crossOverInstalled) {
    CrossOverFacts facts;
    facts.steamInChosenBottle = steamInChosenBottle;
    facts.crossOverInstalled = crossOverInstalled;
    facts.hostedWine = "/opt/cxoffice/bin/wine";
    facts.bottlesFolder = "/home/player/.cxoffice";
    facts.launchEnvironment = {
        {"PATH", "/usr/bin"}, {"HOME", "/home/player"}, {"CX_BOTTLE", "Steam"}, {"CX_ROOT", "/opt/cxoffice"}};
    return facts;
}

// Fills the status directly, without a scan, so a test can combine a native program and a bottle's
// program as it likes.
PCLauncherStatus status(const QString& id, std::optional<QString> native, std::optional<QString> exe,
                        std::optional<QString> bottle) {
    return {entry(id), std::move(native), std::move(exe), std::move(bottle)};
}

// The status offers a native Steam and one in another bottle as well. With Steam in the chosen
// bottle neither is used, and no note is written.
TEST(LauncherOpenTest, SteamInTheChosenBottleGoesToTheSteamStart) {
    Recorded recorded;
    openOrDownload(status("steam", "/usr/games/steam", "/b/Other/drive_c/steam.exe", "Other"), facts(true, true),
                   recorded.actions());
    EXPECT_EQ(recorded.steamOpens, 1);
    EXPECT_TRUE(recorded.notes.isEmpty() && recorded.starts.empty() && recorded.pages.empty());
}

TEST(LauncherOpenTest, ABottleLauncherStartsThroughCrossOverWithOnlyTheLaunchEnvironment) {
    Recorded recorded;
    const QString exe = "/home/player/.cxoffice/Games/drive_c/Program Files (x86)/GOG Galaxy/GalaxyClient.exe";
    // A native program is given too, so this also shows that the bottle's program comes first when
    // CrossOver is installed.
    openOrDownload(status("gog", "/usr/bin/galaxy", exe, "Games"), facts(false, true), recorded.actions());
    ASSERT_EQ(recorded.starts.size(), 1u);
    const ProgramStart& start = recorded.starts[0];
    EXPECT_EQ(start.program, "/opt/cxoffice/bin/wine");
    EXPECT_EQ(start.arguments, QStringList{exe});
    EXPECT_EQ(start.workingDirectory, "/home/player/.cxoffice/Games/drive_c/Program Files (x86)/GOG Galaxy");
    // The whole map is compared, so an extra variable would fail as well. CX_BOTTLE changes from
    // "Steam" to "Games", and WINEPREFIX is the bottles folder joined with the bottle's name.
    const std::map<std::string, std::string> environment = {{"PATH", "/usr/bin"},
                                                            {"HOME", "/home/player"},
                                                            {"CX_BOTTLE", "Games"},
                                                            {"CX_ROOT", "/opt/cxoffice"},
                                                            {"WINEPREFIX", "/home/player/.cxoffice/Games"}};
    EXPECT_EQ(start.environment, environment);
    EXPECT_EQ(recorded.notes, QStringList{QString::fromUtf8("Opening GOG GALAXY in CrossOver (Games)\u2026")});
    EXPECT_EQ(recorded.steamOpens, 0);
}

TEST(LauncherOpenTest, NativeApplicationsThenTheDownloadPage) {
    {
        Recorded recorded;  // found only in a bottle, but CrossOver is missing, so the vendor's page
        openOrDownload(status("epic", std::nullopt, "/b/x.exe", "B"), facts(false, false), recorded.actions());
        EXPECT_TRUE(recorded.starts.empty());
        ASSERT_EQ(recorded.pages.size(), 1u);
        EXPECT_EQ(recorded.pages[0], QUrl(entry("epic").downloadURLString));
        EXPECT_EQ(recorded.notes, QStringList{"Opened official download page for Epic Games. Drop the downloaded "
                                              "installer into Tolvane when ready."});
    }
    {
        Recorded recorded;
        openOrDownload(status("heroic", "/opt/Heroic/heroic", std::nullopt, std::nullopt), facts(false, true),
                       recorded.actions());
        ASSERT_EQ(recorded.starts.size(), 1u);
        EXPECT_EQ(recorded.starts[0].program, "/opt/Heroic/heroic");
        EXPECT_TRUE(recorded.starts[0].arguments.isEmpty());
        // The bottle's variable is taken out for a program of this system, while the ordinary ones
        // such as HOME stay.
        EXPECT_FALSE(recorded.starts[0].environment.contains("CX_BOTTLE"));
        EXPECT_EQ(recorded.starts[0].environment.at("HOME"), "/home/player");
        EXPECT_EQ(recorded.notes, QStringList{QString::fromUtf8("Opening Heroic Games\u2026")});
    }
    {
        Recorded recorded;  // Steam prefers the Steam start only when Steam is in the chosen bottle
        openOrDownload(status("steam", std::nullopt, std::nullopt, std::nullopt), facts(false, true),
                       recorded.actions());
        EXPECT_EQ(recorded.steamOpens, 0);
        EXPECT_EQ(recorded.pages.size(), 1u);
    }
    {
        Recorded recorded;  // an address that does not parse opens nothing and says nothing
        PCLauncherStatus broken = status("amazon", std::nullopt, std::nullopt, std::nullopt);
        // The space in the host name and the invalid percent code both make the address
        // unparsable.
        broken.entry.downloadURLString = "https://exa mple.com/%zz";
        openOrDownload(broken, facts(false, false), recorded.actions());
        EXPECT_TRUE(recorded.pages.empty() && recorded.notes.isEmpty());
    }
}

// Uses a real child process, because the environment and folder it receives can only be seen from
// inside it.
TEST(LauncherOpenTest, TheSystemStartHandsWineExactlyTheGivenEnvironment) {
    tolvane::testing::TempDir folder;
    const fs::path report = folder.path() / "report.txt";
    // The script writes its folder, its arguments one to a line, and its environment. It fills a
    // temporary file and renames it at the end, so the wait below cannot see a half-written
    // report.
    const fs::path wine = folder.write("wine",
                                       "#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; env | sort; } > \"$REPORT.tmp\"\n"
                                       "mv \"$REPORT.tmp\" \"$REPORT\"\n");
    fs::permissions(wine, fs::perms::owner_all);
    fs::create_directories(folder.path() / "Game Folder");
    ::setenv("TOLVANE_PRIVATE_SETTING", "must not leak", 1);

    ProgramStart start;
    start.program = QString::fromStdString(wine.string());
    start.arguments = {"C:\\Game Folder\\game.exe"};
    start.workingDirectory = QString::fromStdString((folder.path() / "Game Folder").string());
    // PATH is needed for the script to find env, sort and mv, and REPORT tells it where to write.
    start.environment = {
        {"PATH", "/usr/bin:/bin"}, {"REPORT", report.string()}, {"WINEPREFIX", "/b/Games"}, {"CX_BOTTLE", "Games"}};
    // Only the start action is used here, so the callbacks for Steam and for notes do nothing.
    Actions::system([] {}, [](const QString&) {}).start(start);

    // The start does not hand back a process to wait for, so the report's appearance is polled
    // every 20 milliseconds for up to 10 seconds.
    QElapsedTimer timer;
    timer.start();
    while (!fs::exists(report) && timer.elapsed() < 10000) QThread::msleep(20);
    ::unsetenv("TOLVANE_PRIVATE_SETTING");
    const std::string text = tolvane::testing::readFile(report);
    // The argument must follow the folder on a line of its own, which shows that its space did not
    // split it and its backslashes survived.
    EXPECT_NE(text.find((folder.path() / "Game Folder").string() + "\nC:\\Game Folder\\game.exe\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("WINEPREFIX=/b/Games\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CX_BOTTLE=Games\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("TOLVANE_PRIVATE_SETTING"), std::string::npos) << text;
    // HOME was not among the given variables, so its absence shows that the child's environment
    // replaces the test's instead of adding to it.
    EXPECT_EQ(text.find("HOME="), std::string::npos) << text;
}

}  // namespace
}  // namespace tolvane::app::PCLauncherHub
