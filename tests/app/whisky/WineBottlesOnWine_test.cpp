#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <thread>

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/GameWindows.h"
#include "app/crossover/HUDSettings.h"
#include "app/crossover/RuntimeHost.h"
#include "app/engine/AppModel.h"
#include "app/library/SteamLibrary.h"
#include "app/platform/process/ProcessTable.h"
#include "app/platform/windows/X11WindowService.h"
#include "app/settings/Defaults.h"
#include "app/whisky/Whisky.h"
#include "app/whisky/WineBottleRules.h"
#include "app/whisky/WineBottlesPlaces.h"
#include "tests/app/crossover/RealWineSupport.h"
#include "tests/app/engine/DetectionPhases.h"
#include "tests/app/platform/windows/TestXSession.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/ScopedEnv.h"

// Debian's wine without CrossOver: the first start makes the "Steam" bottle through the bottles tool, which then
// runs a Windows program in it and lists the games of its Steam.
namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A namesake of the game outside every bottle, started as no child of ours would be.
class Namesake {
public:
    explicit Namesake(const fs::path& script) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("WINEPREFIX");
        process_.setProcessEnvironment(environment);
        process_.start("/bin/sh", {QString::fromStdString(script.string())});
        process_.waitForStarted();
    }
    ~Namesake() {
        process_.kill();
        process_.waitForFinished();
    }
    bool running() { return !process_.waitForFinished(0) && process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

// The windows of the program on the desktop, as the launch's window code sees Wine windows.
std::vector<CrossOverEngine::DetectedWindow> windowsOf(platform::WindowService& windows, std::string_view owner) {
    std::vector<CrossOverEngine::DetectedWindow> found = CrossOverEngine::onScreenWineWindows(windows);
    std::erase_if(found, [&](const CrossOverEngine::DetectedWindow& window) { return window.ownerName != owner; });
    return found;
}

TEST(WineBottlesOnWine, FirstStartMakesTheSteamBottleRunsAProgramThereAndListsItsGames) {
    if (!testing::onPath("wine") || !testing::onPath("x86_64-w64-mingw32-gcc") || !testing::onPath("Xvfb") ||
        !testing::onPath("openbox")) {
        TOLVANE_SKIP_MISSING("wine, gcc-mingw-w64-x86-64, xvfb or openbox");
    }
    tolvane::testing::TempDir work;
    const fs::path bottles = work.path() / "Bottles";
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles.string()));
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((work.path() / "no-crossover").string()));
    Defaults::remove(prefs::kWhiskyToolPath);
    // A desktop with a window manager, whose window list shows the program's window.
    tolvane::testing::TestXSession desktop;
    ASSERT_TRUE(desktop.start(true));
    const tolvane::testing::ScopedEnv displayVariable("DISPLAY", desktop.display());
    platform::X11WindowService windows(desktop.display());

    SteamLibrary library;
    AppModel model(library, EngineServices::system(), HostFacts{});
    // Nothing listens there: Steam is not installed, and nothing leaves the machine.
    model.setInstallerDownload({QUrl("http://127.0.0.1:9/SteamSetup.exe"), true, 2000});
    const std::vector<AppModel::Phase> phases = testing::detectionPhases(model, 180000);
    ASSERT_FALSE(phases.empty()) << "the detection ended";
    EXPECT_FALSE(model.windowsEngineMissing());
    EXPECT_EQ(model.bottleName(), QStringLiteral("Steam"));
    EXPECT_TRUE(fs::is_regular_file(bottles / "Steam/system.reg")) << "wineboot made the prefix";
    EXPECT_EQ(phases.back().kind, AppModel::Phase::Kind::ready);
    EXPECT_NE(std::find(phases.begin(), phases.end(),
                        AppModel::Phase{AppModel::Phase::Kind::working, QString::fromUtf8("Creating a bottle…")}),
              phases.end());

    // A Steam tree in the prefix: its installed game is listed.
    const std::string steamapps = "Bottles/Steam/drive_c/Program Files (x86)/Steam/steamapps/";
    work.write(steamapps + "appmanifest_570.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"570\"\n\t\"name\"\t\t\"Dota 2\"\n\t\"StateFlags\"\t\t\"4\"\n"
               "\t\"installdir\"\t\t\"dota 2 beta\"\n}\n");
    work.write(steamapps + "common/dota 2 beta/dota2.exe", "MZ");
    const whisky::Whisky tool = whisky::Whisky::configured();
    const std::vector<SteamGame> games = tool.games("Steam");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games.front().appID, 570u);
    EXPECT_EQ(games.front().name, "Dota 2");

    // A Windows program run in the bottle by the tool counts as ours; the stop ends it and not its namesake.
    const fs::path source = work.write("tiny.c", testing::kTinyGameSource);
    ASSERT_EQ(tolvane::testing::runTool(
                  {"x86_64-w64-mingw32-gcc", "-O2", "-mwindows", "-o", "TinyGame.exe", source.string()}, work.path()),
              0);
    const fs::path namesakeScript = work.write("elsewhere/TinyGame.exe", "while :; do sleep 0.2; done\n");
    Namesake namesake(namesakeScript);
    std::optional<whisky::ToolRun> output;
    std::thread run([&] {
        output = tool.run(QStringLiteral("Steam"), QString::fromStdString((work.path() / "TinyGame.exe").string()), {});
    });
    const std::vector<std::string> names{"TinyGame.exe"};
    const bool seen = QTest::qWaitFor([&] { return CrossOverEngine::isGameRunning(names); }, 60000);
    EXPECT_TRUE(seen) << "the program runs in the bottle";
    const bool shown = tolvane::testing::TestXSession::waitFor(
        [&] {
            const auto shownWindows = windowsOf(windows, "TinyGame.exe");
            return shownWindows.size() == 1 && shownWindows.front().title == "Tiny Game";
        },
        90);
    EXPECT_TRUE(shown) << "the program's window is on the desktop";
    EXPECT_TRUE(CrossOverEngine::stopGame(CrossOverEngine::GameProcessIdentity{0, "TinyGame.exe"}, {}));
    run.join();
    EXPECT_TRUE(output.has_value()) << "the tool ended with the program";
    EXPECT_FALSE(CrossOverEngine::isGameRunning(names));
    EXPECT_TRUE(tolvane::testing::TestXSession::waitFor([&] { return windowsOf(windows, "TinyGame.exe").empty(); }, 30))
        << "the program's window went with it";
    EXPECT_TRUE(namesake.running()) << "a same-named program outside the bottle survives";

    // The prefix's server ends with it (its socket lies in our temporary folder, which the environment names).
    testing::runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(bottles / "Steam"), 30s);
    Defaults::remove(prefs::kWineBottlesFolder);
    Defaults::remove(prefs::kCrossOverRoot);
}

// The processes that run in the prefix, by the WINEPREFIX they started with, or whose command line names the bottle.
std::vector<platform::ProcessEntry> processesOfTheBottle(const fs::path& prefix) {
    std::vector<platform::ProcessEntry> found;
    for (const platform::ProcessEntry& process :
         platform::scanProcesses().value_or(std::vector<platform::ProcessEntry>{})) {
        if (process.pid == platform::currentProcessID()) continue;
        const auto environment = platform::processEnvironment(process.pid, {"WINEPREFIX"});
        const auto variable = environment.find("WINEPREFIX");
        const bool inPrefix = variable != environment.end() && fs::path(variable->second) == prefix;
        if (inPrefix || process.commandLine.find(prefix.filename().string()) != std::string::npos) {
            found.push_back(process);
        }
    }
    return found;
}

bool wineRunsIn(const fs::path& prefix) {
    const std::vector<platform::ProcessEntry> processes = processesOfTheBottle(prefix);
    return std::any_of(processes.begin(), processes.end(), [](const platform::ProcessEntry& process) {
        return process.commandLine.find("wineboot") != std::string::npos &&
               process.commandLine.find(" create ") == std::string::npos;
    });
}

struct EndedMakingCase {
    const char* bottle;
    bool throughCaller;  // the caller of the tool goes away, rather than the tool being signalled
    friend void PrintTo(const EndedMakingCase& given, std::ostream* out) { *out << given.bottle; }
};

class WineBottlesOnWineEnded : public ::testing::TestWithParam<EndedMakingCase> {};

// A quit while the tool makes a bottle: the tool signalled, or the program that started it gone. The wineboot it
// started and the prefix's server end with it, and the half-made bottle is taken away.
TEST_P(WineBottlesOnWineEnded, EndsWinebootAndItsServerAndLeavesNoHalfMadeBottle) {
    if (!testing::onPath("wine")) TOLVANE_SKIP_MISSING("wine");
    tolvane::testing::TempDir work;
    const fs::path bottles = work.path() / "Bottles";
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles.string()));
    const fs::path prefix = bottles / GetParam().bottle;
    std::map<std::string, std::string> environment = platform::ownEnvironment();
    environment.erase("WINEPREFIX");
    const std::string tool = whisky::wineBottlesTool().toStdString();
    auto& children = platform::ChildProcesses::shared();
    const platform::SpawnResult started =
        GetParam().throughCaller
            ? children.spawn({"/bin/sh", {"-c", "\"$0\" create \"$1\"; exit 0", tool, GetParam().bottle}, environment})
            : children.spawn({tool, {"create", GetParam().bottle}, environment});
    ASSERT_TRUE(started.started()) << started.error;
    ASSERT_TRUE(tolvane::testing::TestXSession::waitFor([&] { return wineRunsIn(prefix); }, 60)) << "wineboot runs";

    if (GetParam().throughCaller) {
        ::kill(started.pid, SIGKILL);
        EXPECT_EQ(children.waitForExit(started.pid, 30s), 128 + SIGKILL);
    } else {
        platform::sendTermination(started.pid);
        EXPECT_EQ(children.waitForExit(started.pid, 30s), 128 + SIGTERM) << "the tool ends as signalled";
    }
    EXPECT_TRUE(tolvane::testing::TestXSession::waitFor([&] { return processesOfTheBottle(prefix).empty(); }, 60))
        << "the tool, its wineboot and the prefix's server ended";
    EXPECT_FALSE(fs::exists(prefix)) << "no half-made bottle is left to be listed";
    Defaults::remove(prefs::kWineBottlesFolder);
}

// Wine cannot make a prefix whose folder name holds a quote: the create fails, takes away what it made and lists
// nothing, so a later start does not take the remains for a bottle.
TEST(WineBottlesOnWine, ACreateWineCannotFinishLeavesNoBottle) {
    if (!testing::onPath("wine")) TOLVANE_SKIP_MISSING("wine");
    tolvane::testing::TempDir work;
    const fs::path bottles = work.path() / "Bottles";
    Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles.string()));
    const whisky::Whisky tool(whisky::wineBottlesTool());
    const std::optional<whisky::ToolRun> made = tool.runToEnd({"create", "q\"uote"}, 120);
    ASSERT_TRUE(made);
    EXPECT_NE(made->exitStatus, 0) << made->output.toStdString();
    EXPECT_FALSE(fs::exists(bottles / "q\"uote"));
    EXPECT_TRUE(tool.bottles().empty());
    testing::runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(bottles / "q\"uote"), 30s);
    Defaults::remove(prefs::kWineBottlesFolder);
}

// A bottles folder of the test's own, the tool's for as long as it lives.
struct OwnBottles {
    tolvane::testing::TempDir work;
    const fs::path bottles = work.path() / "Bottles";
    const whisky::Whisky tool{whisky::wineBottlesTool()};

    OwnBottles() { Defaults::write(prefs::kWineBottlesFolder, QString::fromStdString(bottles.string())); }
    ~OwnBottles() { Defaults::remove(prefs::kWineBottlesFolder); }
    OwnBottles(const OwnBottles&) = delete;
    OwnBottles& operator=(const OwnBottles&) = delete;

    // Has the tool make a bottle: "" once made, else what the tool said.
    std::string make(const char* name) const {
        const std::optional<whisky::ToolRun> made = tool.runToEnd({"create", name}, 120);
        if (!made) return "no tool";
        return made->succeeded() ? std::string() : made->output.toStdString();
    }
};

// Two Wine bottles, "Alpha" sorting first and "Steam" holding Steam: the HUD switch writes the Steam bottle's
// settings, a program run there by the tool gets MangoHud's variables, and one run in Alpha runs in Alpha's
// prefix with Alpha's own settings.
TEST(WineBottlesOnWine, EachBottlesProgramRunsInItsPrefixWithItsBottlesHUDSettings) {
    if (!testing::onPath("wine") || !testing::onPath("x86_64-w64-mingw32-gcc"))
        TOLVANE_SKIP_MISSING("wine or gcc-mingw-w64-x86-64");
    const OwnBottles own;
    const tolvane::testing::TempDir& work = own.work;
    const fs::path& bottles = own.bottles;
    const whisky::Whisky& tool = own.tool;
    Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString((work.path() / "no-cxoffice").string()));
    Defaults::remove(prefs::kSelectedWineBottle);
    ASSERT_TRUE(testing::madeAlphaAndSteamBottles(bottles));
    ASSERT_EQ(tool.bottles().size(), 2u);
    EXPECT_EQ(CrossOverEngine::bottleConfigURL(), bottles / "Steam/cxbottle.conf");
    writeHUDVariables(CrossOverEngine::bottleConfigURL(), true, true);

    const fs::path source = work.write("probe.c", testing::kEnvironmentProbeSource);
    ASSERT_EQ(
        tolvane::testing::runTool({"x86_64-w64-mingw32-gcc", "-O2", "-o", "Probe.exe", source.string()}, work.path()),
        0);
    const QString probe = QString::fromStdString((work.path() / "Probe.exe").string());
    for (const char* bottle : {"Steam", "Alpha"}) {
        const std::optional<whisky::ToolRun> run = tool.run(QString::fromUtf8(bottle), probe, {});
        ASSERT_TRUE(run && run->succeeded()) << bottle << ": " << (run ? run->output.toStdString() : "no tool");
    }
    const std::string steam = tolvane::testing::readFile(bottles / "Steam/drive_c/probe.txt");
    EXPECT_NE(steam.find("WINEPREFIX=" + (bottles / "Steam").string() + "\n"), std::string::npos) << steam;
    EXPECT_NE(steam.find("MANGOHUD=1\n"), std::string::npos) << steam;
    EXPECT_NE(steam.find("MANGOHUD_CONFIG=position=top-right,hud_compact,output_folder="), std::string::npos) << steam;
    const std::string alpha = tolvane::testing::readFile(bottles / "Alpha/drive_c/probe.txt");
    EXPECT_NE(alpha.find("WINEPREFIX=" + (bottles / "Alpha").string() + "\n"), std::string::npos) << alpha;
    EXPECT_NE(alpha.find("MANGOHUD_CONFIG=(unset)"), std::string::npos) << "Alpha keeps its own settings: " << alpha;

    for (const char* bottle : {"Steam", "Alpha"}) {
        testing::runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(bottles / bottle), 30s);
    }
    Defaults::remove(prefs::kCrossOverBottlesRoot);
}

// Wine passes a program's own exit status on: a program that ran and exited with 7 ends with 7 and is no failed
// launch, while a program that is not in the bottle is refused before wine is asked, naming the program.
TEST(WineBottlesOnWine, AProgramsOwnErrorStatusIsNoFailedLaunch) {
    if (!testing::onPath("wine") || !testing::onPath("x86_64-w64-mingw32-gcc"))
        TOLVANE_SKIP_MISSING("wine or gcc-mingw-w64-x86-64");
    const OwnBottles own;
    const fs::path& bottles = own.bottles;
    const whisky::Whisky& tool = own.tool;
    ASSERT_EQ(own.make("Games"), "");
    const fs::path source = own.work.write("exits.c", "int main(void) { return 7; }\n");
    ASSERT_EQ(tolvane::testing::runTool({"x86_64-w64-mingw32-gcc", "-O2", "-o",
                                         (bottles / "Games/drive_c/Exits.exe").string(), source.string()},
                                        own.work.path()),
              0);

    const std::optional<whisky::ToolRun> ran = tool.run("Games", "C:\\exits.EXE", {});
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->exitStatus, 7) << ran->output.toStdString();
    EXPECT_FALSE(whisky::failureOf(ran)) << "the program ran";
    EXPECT_EQ(whisky::endedWithStatusLine("Exits", ran), QStringLiteral("Exits ended with status 7."));

    const std::optional<whisky::ToolRun> missing = tool.run("Games", "C:\\Missing.exe", {});
    ASSERT_TRUE(missing);
    EXPECT_EQ(whisky::failureOf(missing), QStringLiteral("No program \"C:\\Missing.exe\" in the bottle \"Games\""));
    testing::runToEnd("wineserver", {"-k"}, CrossOverEngine::plainWineEnvironment(bottles / "Games"), 30s);
}

INSTANTIATE_TEST_SUITE_P(Cases, WineBottlesOnWineEnded,
                         ::testing::Values(EndedMakingCase{"MakingSignalled", false},
                                           EndedMakingCase{"MakingOrphaned", true}),
                         [](const auto& info) { return std::string(info.param.bottle); });

}  // namespace
}  // namespace tolvane::app
