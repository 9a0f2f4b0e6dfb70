/*
 * Runs the application model from bootstrap to a ready or failed phase, over a CrossOver bottle
 * tree written to disk and then over a scripted Whisky tool. The CrossOver fixture lays down one
 * bottle with Steam and a game manifest, and each of its tests builds its own model on that tree
 * and waits for detection in the event loop. The stop test also starts two real shell processes
 * with the same script name, one carrying the bottle's environment and one not, to show which of
 * them a stop reaches. Checks read the model's phases, games, running name and log text.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <vector>

#include "app/engine/AppModel.h"
#include "app/paths/CrossOverLayout.h"
#include "app/settings/Defaults.h"
#include "app/whisky/Whisky.h"
#include "core/text/PlatformWording.h"
#include "tests/app/crossover/BottleTree.h"
#include "tests/app/crossover/FakeCrossOver.h"
#include "tests/app/engine/DetectionPhases.h"
#include "tests/app/support/AwaitAnswer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// The application model over the real CrossOver runtime driver: a fake bottle tree, a scripted Wine launcher,
// and real processes in the process table.
namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::awaitAnswer;

// The installdir value must match the folder that SetUp creates under steamapps/common, and the
// name is what the games check expects.
constexpr char kManifest[] = R"("AppState"
{
	"appid"		"570"
	"name"		"Dota 2"
	"StateFlags"		"4"
	"installdir"		"dota 2 beta"
	"SizeOnDisk"		"1000"
}
)";

// A stand-in game: a shell running a script named Game.exe, so its command line names the executable the way
// a Wine process's does. `bottle` set: it runs in the bottle (WINEPREFIX and CX_BOTTLE in its environment).
class FakeGame {
public:
    FakeGame(const fs::path& script, const std::optional<fs::path>& bottle) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child starts from the test's own environment, so both variables go first. Otherwise
        // a game meant to be outside could inherit a bottle from the shell running the tests.
        environment.remove("WINEPREFIX");
        environment.remove("CX_BOTTLE");
        if (bottle) {
            environment.insert("WINEPREFIX", QString::fromStdString(bottle->string()));
            environment.insert("CX_BOTTLE", QString::fromStdString(bottle->filename().string()));
        }
        process_.setProcessEnvironment(environment);
        // The script is an argument to sh, so it needs no execute permission, and its path stays
        // visible in the process's command line.
        process_.start("/bin/sh", {QString::fromStdString(script.string())});
        process_.waitForStarted();
    }
    ~FakeGame() {
        // The script loops forever, so a game that no test stopped has to be killed here. Waiting
        // afterwards reaps the child before the QProcess goes.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // The zero wait lets QProcess notice an exit without blocking; state() alone could be stale.
    // That wait also returns false for a process already known to have ended, hence the second
    // test.
    bool running() { return !process_.waitForFinished(0) && process_.state() == QProcess::Running; }
    // The event loop may have seen the end already.
    bool endedByTermination() {
        const bool ended = process_.state() == QProcess::NotRunning || process_.waitForFinished(5000);
        // On Unix, QProcess reports death by a signal as CrashExit. A script that exited by itself
        // would give NormalExit and so false.
        return ended && process_.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess process_;
};

class AppModelOverCrossOver : public ::testing::Test {
protected:
    // Processes are matched to a bottle by its name too, so the bottle's name is this run's own: tests running
    // at the same time never take each other's processes for theirs.
    void SetUp() override {
        name_ = "Steam-" + QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
        bottle_ = bottles_.addSteamBottle(name_);
        const fs::path steam = fs::path(name_) / "drive_c/Program Files (x86)/Steam/steamapps";
        bottles_.write(steam / "appmanifest_570.acf", kManifest);
        bottles_.write(steam / "common/dota 2 beta/game.bin", "x");
        // Runs until signalled; the sleep keeps the loop from using a whole processor.
        const std::string loop = "while :; do sleep 0.2; done\n";
        inBottle_ = bottles_.write(fs::path(name_) / "drive_c/Games/Game.exe", loop);
        // Same file name and content as the script in the bottle, so only the location and the
        // environment tell the two processes apart.
        outside_ = scratch_.write("elsewhere/Game.exe", loop);
    }

    AppModel::Timing timing() const {
        AppModel::Timing quick;
        quick.watchInterval = std::chrono::milliseconds(100);
        quick.giveUpCheck = 3;
        return quick;
    }

    // Bootstrap reports through a callback, so the event loop has to run meanwhile. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void detect(AppModel& model) {
        bool done = false;
        model.bootstrap([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    }

    testing::BottleTree bottles_;
    testing::FakeCrossOver crossOver_;
    tolvane::testing::TempDir scratch_;
    std::string name_;
    fs::path bottle_;
    fs::path inBottle_;
    fs::path outside_;
};

TEST_F(AppModelOverCrossOver, DetectsTheBottleWithSteamAndReadsItsGames) {
    SteamLibrary library;
    AppModel model(library, EngineServices::system(), HostFacts{});
    std::vector<AppModel::Phase> phases;
    // Connected before detection starts, so the first phase change is recorded too.
    QObject::connect(&model, &AppModel::phaseChanged, &model, [&] { phases.push_back(model.phase()); });
    detect(model);
    EXPECT_EQ(phases,
              (std::vector<AppModel::Phase>{{AppModel::Phase::Kind::working, QString::fromUtf8("Reading your games…")},
                                            {AppModel::Phase::Kind::ready, {}}}));
    EXPECT_TRUE(model.isCrossOver());
    EXPECT_EQ(model.bottleName(), QString::fromStdString(name_));
    EXPECT_TRUE(model.steamReady());
    ASSERT_EQ(model.games().size(), 1u);
    EXPECT_EQ(model.games().front().name, QStringLiteral("Dota 2"));
    EXPECT_EQ(model.log(), QString::fromUtf8("Using CrossOver bottle “") + QString::fromStdString(name_) +
                               QString::fromUtf8("”.\nFound 1 game.\n"));
}

TEST_F(AppModelOverCrossOver, WithoutSteamOrCrossOverThereIsNoEngine) {
    // The bottle folder and its game manifest stay; a bottle without Steam's executable must not
    // count as an engine.
    fs::remove(bottle_ / "drive_c/Program Files (x86)/Steam/steam.exe");
    // Nor wine, which would be the engine of the Wine bottles.
    const tolvane::testing::ScopedEnv noWine("PATH", "/nonexistent");
    SteamLibrary library;
    AppModel withoutSteam(library, EngineServices::system(), HostFacts{});
    detect(withoutSteam);
    EXPECT_EQ(withoutSteam.phase(), (AppModel::Phase{AppModel::Phase::Kind::failed, AppModel::kNoEngineMessage}));
    EXPECT_FALSE(withoutSteam.isCrossOver());
}

TEST_F(AppModelOverCrossOver, TheWatchSeesTheGameAndTheStopEndsOnlyTheBottlesProcess) {
    SteamLibrary library;
    AppModel model(library, EngineServices::system(), HostFacts{});
    model.setTiming(timing());
    detect(model);
    SteamGame record;
    record.appID = 4000001;  // no catalogue names: only the detected executable is looked for
    record.name = QStringLiteral("Game");
    record.detectedExecutable = QStringLiteral("Game.exe");
    // With the quick timing this is 100 ms * (3 + 5) = 800 ms, five intervals beyond the give-up
    // check, so a game still reported then was really seen.
    const int pastGivingUp = static_cast<int>(timing().watchInterval.count()) * (timing().giveUpCheck + 5);

    FakeGame game(inBottle_, bottle_);
    FakeGame namesake(outside_, std::nullopt);
    ASSERT_TRUE(game.running());
    ASSERT_TRUE(namesake.running());
    model.play(record);
    QTest::qWait(pastGivingUp);
    EXPECT_EQ(model.running(), QStringLiteral("Game")) << "the watch did not see the game";

    // No record is passed: the stop applies to the game the model reports as running.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { model.stop(std::nullopt, done); }), true);
    EXPECT_TRUE(model.log().contains("\nStopped Game.\n"));
    EXPECT_EQ(model.running(), std::nullopt);
    EXPECT_TRUE(game.endedByTermination());
    EXPECT_TRUE(namesake.running()) << "a same-named process outside the bottle was signalled";

    // Only the namesake is left now. Naming the record explicitly must still answer false, since a
    // matching file name outside the bottle is not enough.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { model.stop(record, done); }), false);
    EXPECT_TRUE(model.log().endsWith("No active process matched Game.\n"));
    EXPECT_TRUE(namesake.running());
}

// A Whisky tool script stands in for the tool: it lists one bottle (with Steam) and one game.
TEST(AppModelOverWhisky, DetectsTheToolsBottleAndGames) {
    tolvane::testing::TempDir dir;
    const fs::path bottle = dir.path() / "WhiskyBottle";
    dir.write("WhiskyBottle/drive_c/Program Files (x86)/Steam/Steam.exe", "MZ");
    // The first argument picks the table to print; another command prints nothing and succeeds.
    // The doubled backslashes leave \n for the shell's printf to turn into line feeds.
    const fs::path tool =
        dir.write("whisky",
                  "#!/bin/sh\ncase \"$1\" in\n"
                  "list) printf '| Name | Windows Version | Path |\\n|---|---|---|\\n| Games | win10 | " +
                      bottle.string() +
                      " |\\n' ;;\n"
                      "games) printf '| 570 | Dota 2 | dota 2 beta |\\n' ;;\n"
                      "esac\n");
    fs::permissions(tool, fs::perms::owner_all);
    Defaults::write(prefs::kWhiskyToolPath, QString::fromStdString(tool.string()));
    // This folder is never created, so no CrossOver installation is found there and detection can
    // reach the Whisky tool.
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString((dir.path() / "no-crossover").string()));
    SteamLibrary library;
    AppModel model(library, EngineServices::system(), HostFacts{});
    const std::vector<AppModel::Phase> phases = testing::detectionPhases(model, 20000);
    // Both settings are cleared as soon as detection has finished, before the checks, so they
    // don't stay behind for other tests.
    Defaults::remove(prefs::kWhiskyToolPath);
    Defaults::remove(prefs::kCrossOverRoot);
    EXPECT_EQ(phases, (std::vector<AppModel::Phase>{
                          {AppModel::Phase::Kind::working, QString::fromUtf8("Looking for your bottle…")},
                          {AppModel::Phase::Kind::working, QString::fromUtf8("Reading your games…")},
                          {AppModel::Phase::Kind::ready, {}}}));
    EXPECT_EQ(model.bottleName(), QStringLiteral("Games"));
    EXPECT_TRUE(model.steamReady());
    // The expected line goes through platformWording as well, so the comparison doesn't depend on
    // the platform's wording.
    EXPECT_EQ(model.log(), QString::fromStdString(text::platformWording("Tolvane Studio starting (Whisky engine).\n")) +
                               QStringLiteral("Found 1 game in Games.\n"));
}

}  // namespace
}  // namespace tolvane::app
