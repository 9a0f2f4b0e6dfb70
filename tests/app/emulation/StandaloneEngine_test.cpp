/*
 * Checks when a game goes to a separate emulator program and how that program is started. The
 * fixture gives the engine a scripted library and a catalogue whose standalone entry points to
 * FakeEngine, a shell script that records its working folder and arguments. Tests either launch
 * directly or call openFile with a scripted plan, wait for the banner, and then compare the
 * record. Taking away the script's execute permission produces the failing launches.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <fstream>

#include "app/emulation/StandaloneLaunchArguments.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/paths/Paths.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedZentaris;
using testing::waitFor;

// System names match in either case, as both ps3 rows show, and a system without special flags
// gets the bare path. The path has a space in it and must stay a single argument.
TEST(StandaloneLaunchArgumentsTest, EachConsoleGetsItsEmulatorsCommandLine) {
    const QString game = QStringLiteral("/a b/x.iso");
    const std::vector<std::pair<QString, QStringList>> table{
        {"wiiu", {"-g", game, "-f"}},
        {"switch", {"--fullscreen", game}},
        {"ps3", {"--no-gui", game}},
        {"PS3", {"--no-gui", game}},
        {"ps4", {"--fullscreen", game}},
        {"xbox360", {"--fullscreen", game}},
        {"psvita", {"--fullscreen", "-r", game}},
        {"xbox", {"-full-screen", "-dvd_path", game}},
        {"gb", {game}},
        {"", {game}},
    };
    for (const auto& [system, arguments] : table) {
        EXPECT_EQ(standaloneLaunchArguments(system, game), arguments) << system.toStdString();
    }
}

// A stand-in emulator: it writes its working folder and then each argument on a line of its own.
class FakeEngine {
public:
    // The space in the folder name checks that the program path is not split on its way to the
    // launch.
    FakeEngine() : program_(dir_.path() / "Engines dir" / "fake-engine") {
        // The record is written under a temporary name and then renamed, so once the .args file
        // exists it is complete. "$0" puts it beside the program.
        dir_.write("Engines dir/fake-engine",
                   "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
                   "mv \"$0.tmp\" \"$0.args\"\n");
        setExecutable(true);
    }
    // Mode 0644 has no execute bit, which makes the system refuse to start the program.
    void setExecutable(bool executable) { fs::permissions(program_, executable ? fs::perms(0755) : fs::perms(0644)); }
    const fs::path& program() const { return program_; }
    fs::path record() const { return fs::path(program_.string() + ".args"); }
    // Call this between launches, as recorded() accepts any record it finds. A missing record is
    // no error.
    void forget() const { fs::remove(record()); }
    // The recorded lines once the program has run: its working folder first, then its arguments.
    std::vector<std::string> recorded() const {
        // Gives an empty list after ten seconds without a record, so the caller's comparison fails
        // instead of hanging.
        if (!waitFor([&] { return fs::exists(record()); }, 10)) return {};
        std::ifstream in(record());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Links are resolved so that this matches the path pwd prints even when the temporary folder
    // is reached through one.
    std::string folder() const { return fs::canonical(program_.parent_path()).string(); }

private:
    testing::TempDir dir_;
    fs::path program_;
};

class StandaloneEngineTest : public ::testing::Test {
protected:
    // Resets the script before `engine` is built, because `script` is declared ahead of it and
    // members are initialised in that order.
    StandaloneEngineTest() : script(ScriptedZentaris::reset()) {
        ZentCatalogPayload catalog;
        // Both cores list ps1, with the libretro one first, so ps1 tests which core is chosen; the
        // other systems belong to the standalone entry alone.
        catalog.cores = {
            {.id = "libretro:beetle",
             .name = "Beetle",
             .tier = "Libretro Core",
             .systems = {"ps1"},
             .available_now = true,
             .path = "/cores/beetle.so"},
            {.id = "standalone:Fake",
             .name = "Fake Engine",
             .tier = "Standalone Native Bridge",
             .systems = {"ps3", "xbox", "psvita", "ps1"},
             .available_now = true,
             .path = engine_.program().string()},
        };
        // Set by hand, since setup() turns off the catalogue load at start.
        engine.setCatalog(catalog);
    }

    static ZentarisEngineSetup setup() {
        ZentarisEngineSetup scripted;
        scripted.library = &ScriptedZentaris::library();
        scripted.loadCatalogAtStart = false;
        return scripted;
    }

    ScriptedZentaris& script;
    // Declared before `engine`, so the program and its folder outlive the engine that launches it.
    FakeEngine engine_;
    ZentarisEngine engine{setup()};
};

TEST_F(StandaloneEngineTest, TheEmulatorStartsInItsFolderWithTheGameAsOneArgument) {
    const std::vector<std::pair<QString, std::vector<std::string>>> table{
        {"ps3", {"--no-gui", "/a b/x.iso"}},
        {"xbox", {"-full-screen", "-dvd_path", "/a b/x.iso"}},
        {"psvita", {"--fullscreen", "-r", "/a b/x.iso"}},
    };
    for (const auto& [system, arguments] : table) {
        // Without this, recorded() could return the lines of the previous round.
        engine_.forget();
        ASSERT_TRUE(engine.launchStandaloneEngine(system, QStringLiteral("/a b/x.iso")));
        EXPECT_EQ(engine.statusBanner(), "Launched Fake Engine in Full Screen.");
        std::vector<std::string> expected{engine_.folder()};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(engine_.recorded(), expected) << system.toStdString();
    }

    // With no game there are no arguments at all, not even the full-screen flag, and the banner
    // drops "in Full Screen".
    engine_.forget();
    ASSERT_TRUE(engine.launchStandaloneEngine("ps3", std::nullopt));
    EXPECT_EQ(engine.statusBanner(), "Launched Fake Engine.");
    EXPECT_EQ(engine_.recorded(), std::vector<std::string>{engine_.folder()});
}

TEST_F(StandaloneEngineTest, OnlyTheSystemsOwnStandaloneEmulatorIsStarted) {
    const QString before = engine.statusBanner();
    // The argument table accepts "PS3", but the catalogue lookup does not, so nothing is launched.
    EXPECT_FALSE(engine.launchStandaloneEngine("PS3", QStringLiteral("/x.iso"))) << "the catalogue key is exact";
    EXPECT_FALSE(engine.launchStandaloneEngine("ps1", QStringLiteral("/x.cue"))) << "its first core is a libretro core";
    EXPECT_FALSE(engine.launchStandaloneEngine("wiiu", QStringLiteral("/x.wud")));
    // A refused launch leaves the banner as it was, unlike a program that fails to start.
    EXPECT_EQ(engine.statusBanner(), before);
    EXPECT_FALSE(fs::exists(engine_.record()));
}

TEST_F(StandaloneEngineTest, AProgramThatCannotStartIsReportedNotLaunched) {
    engine_.setExecutable(false);
    EXPECT_FALSE(engine.launchStandaloneEngine("ps3", QStringLiteral("/a b/x.iso")));
    EXPECT_TRUE(engine.statusBanner().startsWith("Failed to launch Fake Engine: "))
        << engine.statusBanner().toStdString();
    // Text must follow the prefix, so the user is told a reason.
    EXPECT_GT(engine.statusBanner().size(), QStringLiteral("Failed to launch Fake Engine: ").size());
}

TEST_F(StandaloneEngineTest, TheStandaloneRouteStartsTheEmulatorInsteadOfOpening) {
    // The boot entry differs from the folder passed to openFile, so the recorded argument shows
    // that the emulator gets the plan's entry.
    script.planJson =
        R"({"system_id":"ps3","system_name":"PlayStation 3","launch_route_code":3,"launch_route":"tier3_standalone_engine",)"
        R"("boot_entry_path":"/a b/x.iso"})";
    engine.openFile("/a b/game folder", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Launched Fake Engine in Full Screen."; }));
    EXPECT_FALSE(engine.isBusy());
    EXPECT_EQ(engine_.recorded(), (std::vector<std::string>{engine_.folder(), "--no-gui", "/a b/x.iso"}));
    EXPECT_TRUE(script.openCalls.empty()) << "nothing was opened in the host";
}

TEST_F(StandaloneEngineTest, WhenTheStandaloneRouteCannotStartTheGameOpensInTheHost) {
    engine_.setExecutable(false);
    // The same plan route as before, but now the path also opens in the scripted library, which
    // gives the engine somewhere to go when the launch fails.
    auto session = script.file("/a b/x.iso");
    session->infoJson = testing::sessionInfo("ps3", 60, "Homebrew");
    script.planJson =
        R"({"system_id":"ps3","launch_route_code":3,"launch_route":"tier3_standalone_engine","boot_entry_path":"/a b/x.iso"})";
    engine.openFile("/a b/x.iso", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.sessionInfo().has_value(); }));
    EXPECT_TRUE(engine.statusBanner().startsWith("Running Homebrew")) << engine.statusBanner().toStdString();
}

TEST_F(StandaloneEngineTest, AFailedOpenFallsBackToTheEmulatorOfTheInspectedSystem) {
    // The open is made to fail, and the plan names no system, so "xbox" can only come from the
    // inspection.
    script.refuse("/games/x.iso", "no core for this disc");
    script.inspectJson = R"({"system_id":"xbox","system_name":"Xbox"})";
    script.planJson =
        R"({"launch_route_code":4,"launch_route":"engine_install_required","boot_entry_path":"/games/x.iso"})";
    engine.openFile("/games/x.iso", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Launched Fake Engine in Full Screen."; }));
    EXPECT_EQ(engine_.recorded(),
              (std::vector<std::string>{engine_.folder(), "-full-screen", "-dvd_path", "/games/x.iso"}));
    EXPECT_FALSE(engine.sessionInfo().has_value());
    EXPECT_FALSE(engine.isBusy());

    // Without an emulator that starts, the failure is explained as before.
    engine_.setExecutable(false);
    engine.openFile("/games/x.iso", 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner().contains("via Install Engines"); }));
    // The banner shows the file name without its folder.
    EXPECT_EQ(engine.statusBanner(), "Console resolved (x.iso) — install engine via Install Engines to boot.");
}

TEST_F(StandaloneEngineTest, TheInstallerScriptIsShownNeverRun) {
    // Removing the parent folder also clears any installer script or `ran` marker from an earlier
    // run.
    const fs::path folder = Paths::zentarisCores().parent_path();
    fs::remove_all(folder);
    engine.runModernEngineInstaller();
    EXPECT_TRUE(fs::is_directory(Paths::zentarisCores())) << "without a script the cores folder is made and shown";

    // The script creates this marker if it is ever executed.
    const fs::path ran = folder / "ran";
    {
        std::ofstream script(folder / "Install-Modern-Engines.command");
        script << "#!/bin/sh\ntouch '" << ran.string() << "'\n";
    }
    // Made executable so that a missing marker cannot be put down to a lack of permission.
    fs::permissions(folder / "Install-Modern-Engines.command", fs::perms(0755));
    engine.runModernEngineInstaller();
    EXPECT_EQ(engine.statusBanner(),
              QStringLiteral("Showing Install-Modern-Engines.command in %1; Tolvane does not run "
                             "scripts.")
                  .arg(QString::fromStdString(folder.string())));
    // A script started by mistake would run in another process, so it gets a moment to leave its
    // marker before the check.
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fs::exists(ran));
}

}  // namespace
}  // namespace tolvane::app::emulation
