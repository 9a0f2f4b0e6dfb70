/*
 * Drives AppModel through detection, play, watch, stop and a stored setting without a real engine.
 * FakeMachine supplies the callbacks in EngineServices; they answer from its fields and record
 * what the model asked for. A test sets the fields, builds a model on services() and usually calls
 * detect(), which runs the event loop until bootstrap answers. Later steps wait on the log,
 * signals or counters, because callbacks can run off the test's thread. The kept installer and the
 * stored choices live outside the model, so the tests that depend on them clear or prepare them
 * first.
 */
#include "app/engine/AppModel.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <vector>

#include "app/paths/Paths.h"
#include "app/settings/Defaults.h"
#include "app/threads/BackgroundSettle.h"
#include "app/whisky/WineBottleRules.h"
#include "core/text/PlatformWording.h"
#include "tests/app/engine/ModelTestSupport.h"
#include "tests/app/support/AwaitAnswer.h"
#include "tests/support/ScopedEnv.h"

namespace tolvane::app {
namespace {

namespace fs = std::filesystem;
using PhaseKind = AppModel::Phase::Kind;
using testing::ScopedEnv;
using tolvane::testing::awaitAnswer;

// appID 0 is the special input here: FakeMachine::services() gives such a game no process names,
// which sends the watch down its timed path.
SteamGame namedGame(std::uint32_t appID, const char* name) {
    SteamGame g;
    g.appID = appID;
    g.name = QString::fromUtf8(name);
    return g;
}

// A scripted machine: which engine files exist, what the Whisky tool answers, and a record of the calls.
struct FakeMachine {
    // Each machine starts without a chosen Wine bottle and leaves none behind.
    FakeMachine() { Defaults::remove(prefs::kSelectedWineBottle); }
    ~FakeMachine() { Defaults::remove(prefs::kSelectedWineBottle); }

    // Holds the engine files that services() writes. The paths handed out for CrossOver's bottle
    // and the Whisky tool lie below it, so detection meets real files or none.
    testing::TempDir root;
    // The Steam library the model hands its games to.
    SteamLibrary library;
    // Set this flag and the next two before services(): that call writes the matching files once,
    // so a flag raised afterwards would leave the disk without them.
    bool crossOver = false;
    bool steamInCrossOver = false;
    bool whiskyTool = false;
    std::vector<WhiskyBottle> bottlesBefore;  // what the tool lists before "create"
    std::vector<WhiskyBottle> bottlesAfter;   // and after it
    // Also raised by a silent installer run in whiskyRunIn, which is how Steam can appear in the
    // middle of a detection.
    bool whiskySteam = false;
    // Given: only these bottles hold Steam (when set); else every bottle holds it when `whiskySteam`.
    std::optional<std::vector<QString>> bottlesWithSteam;
    bool installerInstallsSteam = true;
    // Given: the tool's launch fails with this (absent: the tool could not run).
    bool launchFails = false;
    std::optional<whisky::ToolRun> launchFailure;
    std::vector<SteamGame> games;
    // Counts reads under both engines. TwoRequestsRunOneDetection uses it to tell one shared
    // detection from two.
    std::atomic<int> gameReads{0};
    std::atomic<bool> created{false};
    std::atomic<bool> gameRunning{false};
    std::atomic<int> checks{0};
    // Given: the Whisky tool's launch returns only once the game it started has ended.
    std::shared_future<void> whiskyGameEnds;
    std::atomic<bool> whiskyGameStarted{false};
    // Given: Steam run through the tool keeps the tool until Steam ends.
    std::shared_future<void> whiskySteamEnds;
    std::atomic<bool> whiskySteamStarted{false};
    // Taken by the callbacks that fill toolCalls and stops, as they may run on another thread than
    // the test.
    std::mutex mutex;
    std::vector<QStringList> toolCalls;
    std::vector<std::optional<SteamGame>> stops;
    std::vector<fs::path> revealed;

    // Writes the files the flags ask for, then returns callbacks that capture this and read the
    // fields when they are called. A test can therefore change a field such as
    // installerInstallsSteam between two detections of one model. For the same reason the machine
    // must stay in place and outlive the model.
    EngineServices services() {
        if (crossOver) root.write("cxoffice/bin/wine", "#!/bin/sh\n");
        if (steamInCrossOver) root.write("bottles/Steam/drive_c/Program Files (x86)/Steam/steam.exe", "MZ");
        if (whiskyTool) {
            root.write("Whisky/whisky", "#!/bin/sh\n");
            fs::permissions(root.path() / "Whisky/whisky", fs::perms::owner_all);
        }
        EngineServices s;
        s.crossOverInstalled = [this] { return crossOver; };
        // Gives the path whether or not steam.exe was written, so a CrossOver without Steam shows
        // itself by the missing file.
        s.steamExecutable = [this] {
            return root.path() / "bottles/Steam/drive_c/Program Files (x86)/Steam/steam.exe";
        };
        s.discoverBottleName = [] { return QStringLiteral("Steam"); };
        s.bottleFolder = [this] { return root.path() / "bottles/Steam"; };
        s.crossOverGames = [this] {
            ++gameReads;
            QThread::msleep(100);  // long enough for a second request to arrive while this one runs
            return games;
        };
        s.processNames = [](const SteamGame& g) {
            return g.appID == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Game.exe"};
        };
        // The names passed in are ignored: gameRunning alone decides. checks counts the polls, so
        // a test can tell how long a watch went on.
        s.isAnyRunning = [this](const std::vector<std::string>&) {
            ++checks;
            return gameRunning.load();
        };
        // Returns after one log line, because the life of a CrossOver game is played by
        // gameRunning and not by the length of this call.
        s.launchSteamGame = [](const SteamGame&, const std::vector<std::string>&, const std::vector<std::string>&,
                               std::function<void(const catalogue::LaunchPhase&)>,
                               std::function<void(const std::string&)> log) { log("wine: launching\n"); };
        // The exchange ends the game and tells in one step whether it was running. Without a game
        // the answer is false even if the flag was set, so a true answer proves that the model
        // named one.
        s.stopGame = [this](const std::optional<SteamGame>& g) {
            std::lock_guard lock(mutex);
            stops.push_back(g);
            const bool wasRunning = gameRunning.exchange(false);
            return g.has_value() && wasRunning;
        };
        s.whiskyTool = [this] { return root.path() / "Whisky/whisky"; };
        s.whiskyBottles = [this] { return created ? bottlesAfter : bottlesBefore; };
        // Setting created on "create" switches whiskyBottles from bottlesBefore to bottlesAfter,
        // so the next listing shows what the creation brought.
        s.whiskyRun = [this](const QStringList& arguments, std::optional<double>) -> std::optional<QString> {
            std::lock_guard lock(mutex);
            toolCalls.push_back(arguments);
            if (arguments.value(0) == "create") created = true;
            return QString();
        };
        s.whiskyRunIn = [this](const QString& bottle, const QString& exe,
                               const QStringList& args) -> std::optional<QString> {
            {
                // The inner block frees the mutex before the wait below. Held across that wait, it
                // would block a test that locks it to look at toolCalls until Steam ends.
                std::lock_guard lock(mutex);
                toolCalls.push_back(QStringList{"run", bottle, exe} + args);
                // The arguments tell the two uses of this call apart: "/S" alone is the installer,
                // "-silent" alone is Steam itself.
                if (args == QStringList{"/S"} && installerInstallsSteam) whiskySteam = true;
            }
            if (args == QStringList{"-silent"}) {
                whiskySteamStarted = true;
                if (whiskySteamEnds.valid()) whiskySteamEnds.wait();
            }
            return QString();
        };
        // A bottlesWithSteam that is set but empty means that no bottle holds Steam; whiskySteam
        // is then not looked at.
        s.whiskySteamInstalled = [this](const WhiskyBottle& bottle) {
            if (bottlesWithSteam) return std::ranges::find(*bottlesWithSteam, bottle.name) != bottlesWithSteam->end();
            return whiskySteam;
        };
        s.whiskyGames = [this](const QString&) {
            ++gameReads;
            return games;
        };
        // Plays a launch that lasts as long as its game: it waits for whiskyGameEnds when one is
        // set, then 200 ms more, which leaves a test time to see the running state. On success,
        // game 570 in the bottle Steam gives "launched 570 in Steam" with status 0.
        s.whiskyLaunch = [this](std::uint32_t appID, const QString& bottle) -> std::optional<whisky::ToolRun> {
            whiskyGameStarted = true;
            if (whiskyGameEnds.valid()) whiskyGameEnds.wait();
            QThread::msleep(200);
            if (launchFails) return launchFailure;
            return whisky::ToolRun{QStringLiteral("launched %1 in %2").arg(appID).arg(bottle), 0};
        };
        s.revealFolder = [this](const fs::path& folder) { revealed.push_back(folder); };
        return s;
    }
};

// Holds the phases in the order they were announced, repeats included, and the log as it stood
// once detection had answered.
struct DetectionOutcome {
    std::vector<AppModel::Phase> phases;
    QString log;
};

// Short intervals with gaps the tests rely on. A game that is not seen gets five checks at 30 ms,
// so it is dropped after roughly 150 ms. The 200 ms pause lies between the 100 ms and 400 ms waits
// of the watch tests. Polling for Steam takes 5 rounds of 10 ms, about 50 ms.
AppModel::Timing quickTiming() {
    AppModel::Timing timing;
    timing.watchInterval = std::chrono::milliseconds(30);
    timing.unnamedGamePause = std::chrono::milliseconds(200);
    timing.giveUpCheck = 4;
    timing.steamPollInterval = std::chrono::milliseconds(10);
    timing.steamPollRounds = 5;
    return timing;
}

// Runs one detection and records every phase the model went through.
DetectionOutcome detect(AppModel& model) {
    DetectionOutcome outcome;
    // Connected before bootstrap, so that a phase announced during that call is not lost. The
    // lambda refers to locals of this function, so the connection may not outlive it.
    const QMetaObject::Connection phases =
        QObject::connect(&model, &AppModel::phaseChanged, &model, [&] { outcome.phases.push_back(model.phase()); });
    bool done = false;
    model.bootstrap([&] { done = true; });
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns one. After a timeout the phases recorded so far are still
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    // A later detection of the same model must not reach this outcome.
    QObject::disconnect(phases);
    outcome.log = model.log();
    return outcome;
}

// The expected texts contain a real ellipsis character, so they are decoded as UTF-8 here and must
// not be typed with three dots.
AppModel::Phase working(const char* text) { return {PhaseKind::working, QString::fromUtf8(text)}; }
const AppModel::Phase kReady{PhaseKind::ready, {}};

TEST(AppModelDetection, CrossOverWithSteam) {
    // The three counts cover the three wordings of the result line: none found, the singular and
    // the plural.
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
        FakeMachine machine;
        machine.crossOver = machine.steamInCrossOver = true;
        for (std::size_t i = 0; i < count; ++i) machine.games.push_back(namedGame(570 + i, "Game"));
        AppModel model(machine.library, machine.services(), HostFacts{});
        const DetectionOutcome outcome = detect(model);
        EXPECT_EQ(outcome.phases, (std::vector<AppModel::Phase>{working("Reading your games…"), kReady}));
        const QString found = count == 0   ? "No games found in the shared Steam library.\n"
                              : count == 1 ? "Found 1 game.\n"
                                           : "Found 2 games.\n";
        EXPECT_EQ(outcome.log, QString::fromUtf8("Using CrossOver bottle “Steam”.\n") + found);
        EXPECT_TRUE(model.isCrossOver());
        EXPECT_EQ(model.bottleName(), QStringLiteral("Steam"));
        EXPECT_TRUE(model.steamReady());
        EXPECT_EQ(model.games().size(), count);
    }
}

// One row of the Whisky table. The before and after lists are what the tool shows around its
// create call: an empty before forces a creation, and an empty after makes that creation bring
// nothing.
struct WhiskyCase {
    const char* name;
    bool steamInCrossOverOnly;  // CrossOver is there but its bottle has no Steam
    std::vector<WhiskyBottle> before;
    std::vector<WhiskyBottle> after;
    bool steamInBottle;
    std::vector<AppModel::Phase> phases;
    // Written without its newline, which the check adds before comparing it with the end of the
    // log.
    QString lastLine;
    bool steamReady;
};

TEST(AppModelDetection, WhiskyTool) {
    const WhiskyBottle steamBottle{"Steam", "/w/Steam"};
    const WhiskyBottle other{"Other", "/w/Other"};
    // In the second row both bottles hold Steam and Other is listed first, yet the expected line
    // names Steam: the name wins over the list order. In the last row the starting line is also
    // the last one, and Steam is not ready although whiskySteam is set, because there is no bottle
    // to look into.
    const std::vector<WhiskyCase> cases = {
        {"bottle with Steam",
         false,
         {steamBottle},
         {},
         true,
         {working("Looking for your bottle…"), working("Reading your games…"), kReady},
         "No Steam games in Steam yet.",
         true},
        {"CrossOver without Steam falls through",
         true,
         {other, steamBottle},
         {},
         true,
         {working("Looking for your bottle…"), working("Reading your games…"), kReady},
         "No Steam games in Steam yet.",
         true},
        {"bottle created",
         false,
         {},
         {steamBottle},
         true,
         {working("Looking for your bottle…"), working("Creating a bottle…"), working("Reading your games…"), kReady},
         "No Steam games in Steam yet.",
         true},
        {"no bottle even after create",
         false,
         {},
         {},
         true,
         {working("Looking for your bottle…"),
          working("Creating a bottle…"),
          {PhaseKind::failed, AppModel::kNoWhiskyBottleMessage}},
         QString::fromStdString(text::platformWording("Tolvane Studio starting (Whisky engine).")),
         false},
    };
    for (const WhiskyCase& c : cases) {
        FakeMachine machine;
        machine.crossOver = c.steamInCrossOverOnly;
        machine.whiskyTool = true;
        machine.bottlesBefore = c.before;
        machine.bottlesAfter = c.after;
        machine.whiskySteam = c.steamInBottle;
        AppModel model(machine.library, machine.services(), HostFacts{});
        const DetectionOutcome outcome = detect(model);
        EXPECT_EQ(outcome.phases, c.phases) << c.name;
        EXPECT_TRUE(outcome.log.startsWith(
            QString::fromStdString(text::platformWording("Tolvane Studio starting (Whisky engine).\n"))))
            << c.name;
        EXPECT_TRUE(outcome.log.endsWith(c.lastLine + "\n")) << c.name << ": " << outcome.log.toStdString();
        EXPECT_FALSE(model.isCrossOver()) << c.name;
        EXPECT_EQ(model.steamReady(), c.steamReady) << c.name;
    }
}

// The Steam games are those of the bottle that holds Steam, not of the first by name; the bottle found is
// remembered, so a bottle made later changes nothing until the user chooses it.
TEST(AppModelDetection, TheSteamBottleIsTheOneHoldingSteamAndStaysChosen) {
    const WhiskyBottle alpha{"Alpha", "/w/Alpha"};
    const WhiskyBottle steam{"Steam", "/w/Steam"};
    const WhiskyBottle another{"Another", "/w/Another"};
    struct Case {
        const char* name;
        std::vector<WhiskyBottle> listed;
        std::vector<QString> withSteam;
        std::optional<QString> chosenBefore;
        QString bottle;
    };
    // The rows spell out the order of choice: a stored name that is still listed, then the bottle
    // named Steam among those holding Steam, then the first one holding it, then one named Steam,
    // then the first listed. The list order counts and not the alphabet: with Another ahead of
    // Alpha and no Steam in either, Another is taken.
    const std::vector<Case> cases = {
        {"the one holding Steam", {alpha, steam}, {"Steam"}, {}, "Steam"},
        {"the one named Steam among several holding it", {alpha, another, steam}, {"Alpha", "Steam"}, {}, "Steam"},
        {"the first holding Steam", {alpha, another}, {"Another"}, {}, "Another"},
        {"none holds Steam: the one the first start made", {alpha, steam}, {}, {}, "Steam"},
        {"none holds Steam and none is named so", {another, alpha}, {}, {}, "Another"},
        {"a bottle made later", {alpha, another, steam}, {"Alpha", "Another"}, "Another", "Another"},
        {"the user's choice", {alpha, steam}, {"Steam"}, "Alpha", "Alpha"},
        {"a choice no longer listed", {alpha, steam}, {"Steam"}, "Gone", "Steam"},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.whiskyTool = true;
        machine.bottlesBefore = c.listed;
        machine.bottlesWithSteam = c.withSteam;
        // Has to come after the machine is constructed, since its constructor clears the stored
        // choice, and before the detection that reads it.
        if (c.chosenBefore) Defaults::write(prefs::kSelectedWineBottle, *c.chosenBefore);
        AppModel model(machine.library, machine.services(), HostFacts{});
        // Nothing listens there: a bottle without Steam gets no installer, and nothing leaves the machine.
        model.setInstallerDownload({QUrl("http://127.0.0.1:9/SteamSetup.exe"), true, 2000});
        detect(model);
        EXPECT_EQ(model.bottleName(), c.bottle) << c.name;
        // A replaced choice is stored as well: the row that starts with "Gone" ends with "Steam"
        // in the defaults.
        EXPECT_EQ(Defaults::read(prefs::kSelectedWineBottle), c.bottle) << c.name << ": remembered";
        // Each row lists at least two bottles, so a create call would mean that the model had
        // overlooked them.
        std::lock_guard lock(machine.mutex);
        EXPECT_TRUE(std::none_of(machine.toolCalls.begin(), machine.toolCalls.end(), [](const QStringList& call) {
            return call.value(0) == "create";
        })) << c.name;
    }
}

TEST(AppModelDetection, NoEngine) {
    struct Case {
        const char* name;
        bool crossOver;
        bool steam;
        bool whisky;
        std::optional<std::string> missingSwitch;
    };
    const std::vector<Case> cases = {
        {"nothing installed", false, false, false, std::nullopt},
        {"CrossOver without Steam and no Whisky", true, false, false, std::nullopt},
        {"switch forces it even with CrossOver and Steam", true, true, true, "1"},
    };
    for (const Case& c : cases) {
        // Declared ahead of the model and kept for the whole row, so the switch is in place
        // whenever the model reads it.
        const ScopedEnv missing("TOLVANE_ENGINE_MISSING", c.missingSwitch);
        FakeMachine machine;
        machine.crossOver = c.crossOver;
        machine.steamInCrossOver = c.steam;
        machine.whiskyTool = c.whisky;
        AppModel model(machine.library, machine.services(), HostFacts{});
        const DetectionOutcome outcome = detect(model);
        // With no engine to use, failed is the one phase announced: no working phase comes before
        // it, nothing is logged and no bottle is named.
        EXPECT_EQ(outcome.phases, (std::vector<AppModel::Phase>{{PhaseKind::failed, AppModel::kNoEngineMessage}}))
            << c.name;
        EXPECT_EQ(outcome.log, QString()) << c.name;
        EXPECT_EQ(model.bottleName(), std::nullopt) << c.name;
    }
    // Any other value of the switch is ignored.
    const ScopedEnv missing("TOLVANE_ENGINE_MISSING", "true");
    FakeMachine machine;
    machine.crossOver = machine.steamInCrossOver = true;
    AppModel model(machine.library, machine.services(), HostFacts{});
    EXPECT_EQ(detect(model).phases.back(), kReady);
}

// Steam is missing from the Whisky bottle: the installer comes from a loopback server (a real PE image),
// is run silently in the bottle, and Steam is polled for.
TEST(AppModelDetection, WhiskyInstallsSteamFromADownloadedInstaller) {
    testing::TempDir compiler;
    const QByteArray program = testsupport::buildWindowsProgram(compiler);
    ASSERT_FALSE(program.isEmpty());
    testsupport::LoopbackHttpServer server(program);
    const fs::path installer = Paths::downloads() / "SteamSetup.exe";
    // An installer kept from an earlier run would be used without a request, and the first row
    // would then test nothing about the download.
    fs::remove(installer);

    struct Case {
        const char* name;
        testsupport::LoopbackHttpServer::Answer answer;
        bool installs;
        bool steamReady;
        bool downloads;  // a request reaches the server (Qt may repeat one on an early close)
    };
    // The rows share one installer file and must keep this order. The cut download leaves nothing
    // to run, so Steam stays absent although this fake installer would bring it. The second row
    // fetches the whole file and keeps it. The third finds it there and sends no request.
    const std::vector<Case> cases = {
        {"cut download: nothing runs", testsupport::LoopbackHttpServer::Answer::cutWithLength, true, false, true},
        {"installer does not bring Steam", testsupport::LoopbackHttpServer::Answer::whole, false, false, true},
        {"kept installer is run again", testsupport::LoopbackHttpServer::Answer::whole, true, true, false},
    };
    for (const Case& c : cases) {
        // One server answers for the whole table and its counter runs on, so a row is judged by
        // the difference and not by the total.
        const int before = server.requests();
        server.setAnswer(c.answer);
        FakeMachine machine;
        machine.whiskyTool = true;
        machine.bottlesBefore = {{"Steam", "/w/Steam"}};
        machine.installerInstallsSteam = c.installs;
        AppModel model(machine.library, machine.services(), HostFacts{});
        model.setTiming(quickTiming());
        model.setInstallerDownload({server.url(), true, 10000});
        const DetectionOutcome outcome = detect(model);
        // The phases are the same in the three rows: neither a broken download nor an installer
        // without effect makes detection fail. The difference shows in steamReady and in the
        // message.
        EXPECT_EQ(outcome.phases,
                  (std::vector<AppModel::Phase>{working("Looking for your bottle…"), working("Installing Steam…"),
                                                working("Reading your games…"), kReady}))
            << c.name;
        EXPECT_EQ(model.steamReady(), c.steamReady) << c.name;
        // A first start that ends without Steam says so until Steam is there.
        EXPECT_EQ(model.steamMissingMessage(),
                  c.steamReady ? QString() : QStringLiteral("Steam Bottle Needed: Steam is not installed in “Steam”."))
            << c.name;
        EXPECT_EQ(server.requests() > before, c.downloads) << c.name;
        // The machine is new in each row, so a recorded call belongs to this detection. The first
        // one has to be the installer from the downloads folder, run with "/S".
        const bool ran = !machine.toolCalls.empty();
        EXPECT_EQ(ran, c.answer == testsupport::LoopbackHttpServer::Answer::whole) << c.name;
        if (ran) {
            EXPECT_EQ(machine.toolCalls.front(),
                      (QStringList{"run", "Steam", QString::fromStdString(installer.string()), "/S"}));
        }
    }
}

// The message about a bottle without Steam is said only once a detection has ended so, and another detection, which
// installs Steam, takes it back.
TEST(AppModelDetection, ABottleWithoutSteamIsToldUntilAnotherDetectionInstallsIt) {
    testing::TempDir compiler;
    const QByteArray program = testsupport::buildWindowsProgram(compiler);
    ASSERT_FALSE(program.isEmpty());
    const fs::path installer = Paths::downloads() / "SteamSetup.exe";
    // The folder may not exist yet, and ofstream does not create directories.
    fs::create_directories(installer.parent_path());
    // A kept installer: run without a download.
    std::ofstream(installer, std::ios::binary).write(program.constData(), program.size());
    FakeMachine machine;
    machine.whiskyTool = true;
    machine.bottlesBefore = {{"Steam", "/w/Steam"}};
    machine.installerInstallsSteam = false;
    AppModel model(machine.library, machine.services(), HostFacts{});
    model.setTiming(quickTiming());
    model.setInstallerDownload({QUrl("http://127.0.0.1:9/SteamSetup.exe"), true, 1000});
    // Starts with the text from before the first detection, so the empty first entry expected
    // below also proves that a new model says nothing.
    std::vector<QString> told{model.steamMissingMessage()};
    // Consecutive repeats are dropped, so told lists the changes of the text and does not depend
    // on how often the signal is sent.
    QObject::connect(&model, &AppModel::steamMissingChanged, [&] {
        if (told.back() != model.steamMissingMessage()) told.push_back(model.steamMissingMessage());
    });
    detect(model);
    EXPECT_EQ(told, (std::vector<QString>{"", "Steam Bottle Needed: Steam is not installed in “Steam”."}))
        << "nothing is said while detection works";

    // The callbacks read this field when called, so the same model meets the new behaviour without
    // fresh services. The kept installer runs again, this time raises whiskySteam, and the poll
    // that follows finds Steam.
    machine.installerInstallsSteam = true;
    const DetectionOutcome again = detect(model);
    EXPECT_EQ(again.phases,
              (std::vector<AppModel::Phase>{working("Looking for your bottle…"), working("Installing Steam…"),
                                            working("Reading your games…"), kReady}));
    EXPECT_TRUE(model.steamReady());
    EXPECT_EQ(model.steamMissingMessage(), QString());
    EXPECT_EQ(told.back(), QString());
    // Left behind, the file would count as a kept installer for a later detection that finds no
    // Steam, and that one would skip its download.
    fs::remove(installer);
}

TEST(AppModelDetection, TwoRequestsRunOneDetection) {
    FakeMachine machine;
    machine.crossOver = machine.steamInCrossOver = true;
    AppModel model(machine.library, machine.services(), HostFacts{});
    int answered = 0;
    model.bootstrap([&] { ++answered; });
    // Made before the event loop runs again, so it arrives while the first detection is under way.
    // It joins that detection and gets its own callback when it ends.
    model.bootstrap([&] { ++answered; });
    EXPECT_TRUE(model.isDetecting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 2; }, 10000));
    EXPECT_EQ(machine.gameReads.load(), 1);
    EXPECT_EQ(model.phase(), kReady);
    // Once finished, a new request runs a new detection.
    model.bootstrap([&] { ++answered; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 3; }, 10000));
    EXPECT_EQ(machine.gameReads.load(), 2);
}

// A model with CrossOver detected, ready to play.
struct CrossOverModel {
    // Declared before the model and therefore destroyed after it, as the model's callbacks point
    // into this machine.
    FakeMachine machine;
    std::unique_ptr<AppModel> model;

    // The order matters: the flags must be up before services() writes the files, which is why the
    // model is built here behind a pointer. The quick timing is set before play starts a watch.
    CrossOverModel() {
        machine.crossOver = machine.steamInCrossOver = true;
        model = std::make_unique<AppModel>(machine.library, machine.services(), HostFacts{});
        model->setTiming(quickTiming());
        detect(*model);
    }
};

TEST(AppModelWatch, FollowsTheGameForAsLongAsItRuns) {
    CrossOverModel fixture;
    AppModel& model = *fixture.model;
    // Raised before play, so the first check can already see the game and the give-up rule does
    // not come into it.
    fixture.machine.gameRunning = true;
    model.play(namedGame(570, "Dota 2"));
    EXPECT_EQ(model.running(), QStringLiteral("Dota 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.log().endsWith("wine: launching\n"); }, 5000));
    // Far past the give-up check (and any fixed number of rounds): still running while it is seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.machine.checks >= 40; }, 20000));
    EXPECT_EQ(model.running(), QStringLiteral("Dota 2"));
    fixture.machine.gameRunning = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 5000));
    EXPECT_EQ(model.runningGame(), std::nullopt);
}

TEST(AppModelWatch, AGameNeverSeenIsGivenUp) {
    CrossOverModel fixture;
    AppModel& model = *fixture.model;
    model.play(namedGame(570, "Dota 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 5000));
    // Checks are counted from 0: a giveUpCheck of 4 allows checks 0, 1, 2, 3 and 4, five in total,
    // before the running state is cleared.
    EXPECT_EQ(fixture.machine.checks.load(), quickTiming().giveUpCheck + 1);
}

TEST(AppModelWatch, AGameWithoutProcessNamesCountsAsRunningForAWhile) {
    CrossOverModel fixture;
    AppModel& model = *fixture.model;
    model.play(namedGame(0, "Unknown"));
    // Half of the 200 ms pause set in quickTiming(), so the game must still count as running here.
    QTest::qWait(100);
    EXPECT_EQ(model.running(), QStringLiteral("Unknown"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 5000));
    // Without process names there is nothing to look for, so the pause alone ends the run and the
    // process check is not called.
    EXPECT_EQ(fixture.machine.checks.load(), 0);
}

TEST(AppModelWatch, ANewWatchReplacesTheOldOne) {
    CrossOverModel fixture;
    AppModel& model = *fixture.model;
    model.play(namedGame(0, "First"));  // its 200 ms pause would clear the running state
    model.play(namedGame(570, "Second"));
    fixture.machine.gameRunning = true;
    // Twice the first game's pause, and well past the roughly 150 ms after which an unseen game is
    // dropped. Second can still be running here only if its own watch sees it and the first watch
    // no longer acts.
    QTest::qWait(400);
    EXPECT_EQ(model.running(), QStringLiteral("Second"));
}

TEST(AppModelStop, LogsWhatItEndedAndClearsTheRunningGame) {
    CrossOverModel fixture;
    AppModel& model = *fixture.model;
    // With no game named and none running there is nothing to end, and the log line says "the
    // game" in place of a name.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { model.stop(std::nullopt, done); }), false);
    EXPECT_TRUE(model.log().endsWith("No active process matched the game.\n"));

    fixture.machine.gameRunning = true;
    model.play(namedGame(570, "Dota 2"));
    // Here nullopt means the running game: the model fills in Dota 2 itself, which the recorded
    // stop below confirms.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { model.stop(std::nullopt, done); }), true);
    EXPECT_TRUE(model.log().endsWith("Stopped Dota 2.\n"));
    EXPECT_EQ(model.running(), std::nullopt);
    EXPECT_EQ(fixture.machine.stops.back(), namedGame(570, "Dota 2"));
    // Read after the stop has answered. The 200 ms that follow hold about six intervals of 30 ms,
    // so a watch still alive would raise the count.
    const int checks = fixture.machine.checks;
    QTest::qWait(200);
    EXPECT_EQ(fixture.machine.checks.load(), checks) << "the watch goes on after a stop";

    // Naming a game that is not running gives false as well, but the log line then carries its
    // name.
    EXPECT_EQ(awaitAnswer<bool>([&](auto done) { model.stop(namedGame(440, "Team Fortress 2"), done); }), false);
    EXPECT_TRUE(model.log().endsWith("No active process matched Team Fortress 2.\n"));
}

TEST(AppModelPlay, WithoutABottleNothingHappens) {
    FakeMachine machine;
    AppModel model(machine.library, machine.services(), HostFacts{});
    // The machine has no engine, so this detection fails and leaves the model without a bottle,
    // the state in which the three calls below must do nothing.
    detect(model);
    const QString before = model.log();
    model.play(namedGame(570, "Dota 2"));
    model.openSteam();
    model.showBottleFolder();
    // Gives background work time to show itself; an immediate check would pass even if one of the
    // calls had started something.
    QTest::qWait(100);
    EXPECT_EQ(model.log(), before);
    EXPECT_EQ(model.running(), std::nullopt);
    EXPECT_TRUE(machine.revealed.empty());
}

TEST(AppModelPlay, UnderWhiskyTheToolOutputIsAppendedAsItIs) {
    FakeMachine machine;
    machine.whiskyTool = true;
    machine.whiskySteam = true;
    // whiskySteam puts Steam into both bottles. The one named Steam is chosen, and the launch
    // text, the Steam command and the folder checked below depend on that.
    machine.bottlesBefore = {{"Steam", "/w/Steam"}, {"Other", "/w/Other"}};
    AppModel model(machine.library, machine.services(), HostFacts{});
    detect(model);
    model.play(namedGame(570, "Dota 2"));
    EXPECT_EQ(model.running(), QStringLiteral("Dota 2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 5000));
    // The expected end has no newline: the log stops exactly where the tool's text does.
    EXPECT_TRUE(model.log().endsWith("Starting Dota 2.\nlaunched 570 in Steam"));

    model.openSteam();
    EXPECT_TRUE(model.log().endsWith("Opening Steam in Steam.\n"));
    // The log line is there as soon as openSteam returns, but the tool is called in the
    // background, so its record is polled under the mutex that whiskyRunIn takes.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            std::lock_guard lock(machine.mutex);
            return !machine.toolCalls.empty() &&
                   machine.toolCalls.back() ==
                       QStringList({"run", "Steam", "C:\\Program Files (x86)\\Steam\\Steam.exe", "-silent"});
        },
        5000));
    model.showBottleFolder();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !machine.revealed.empty(); }, 5000));
    EXPECT_EQ(machine.revealed, std::vector<fs::path>{"/w/Steam"});
}

// A launch the tool could not make ends the game at once, saying why; the log keeps the tool's output. A game that
// ran and then exited with an error status has ended, not failed: its status goes to the log. A game the user
// stopped is no failure, whatever the tool's status.
TEST(AppModelPlay, UnderWhiskyAFailedLaunchSaysWhyAndEndsTheGame) {
    struct Case {
        const char* name;
        std::optional<whisky::ToolRun> ended;
        std::optional<QString> reason;  // none: the game ran and ended
        QString loggedEnd;
    };
    // kProgramNotStarted separates a launch that failed from a game that ran: statuses 3 and 53
    // count as an end. The reason is the tool's text without its trailing newlines, so the two
    // after "No such file" are dropped. With no text, or no tool, a fixed sentence takes its
    // place.
    const std::vector<Case> cases = {
        {"no Steam in the bottle",
         whisky::ToolRun{"Steam is not installed in \"Steam\"\n", whisky::kProgramNotStarted},
         "Steam is not installed in \"Steam\"",
         {}},
        {"wine not started",
         whisky::ToolRun{"Could not start /usr/bin/wine: No such file\n\n", whisky::kProgramNotStarted},
         "Could not start /usr/bin/wine: No such file",
         {}},
        {"nothing said", whisky::ToolRun{"", whisky::kProgramNotStarted}, "the Wine bottles tool started nothing", {}},
        {"no tool", std::nullopt, "the Wine bottles tool could not be run", {}},
        {"ran and exited with an error", whisky::ToolRun{"wine: loading\nfatal error\n", 3}, std::nullopt,
         "Dota 2 ended with status 3."},
        {"ran and exited with wine's own not-found status", whisky::ToolRun{"", 53}, std::nullopt,
         "Dota 2 ended with status 53."},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.whiskyTool = machine.whiskySteam = true;
        machine.bottlesBefore = {{"Steam", "/w/Steam"}};
        machine.launchFails = true;
        machine.launchFailure = c.ended;
        AppModel model(machine.library, machine.services(), HostFacts{});
        detect(model);
        // A spy records from its creation on, so both are attached before play can send anything.
        QSignalSpy failed(&model, &AppModel::launchFailed);
        QSignalSpy ended(&model, &AppModel::runningEnded);
        model.play(namedGame(570, "Dota 2"));
        // The checks after this do not wait again, so launchFailed has to be sent by the time
        // runningEnded has been received.
        ASSERT_TRUE(ended.wait(5000)) << c.name;
        if (c.reason) {
            ASSERT_EQ(failed.size(), 1) << c.name;
            EXPECT_EQ(failed[0], (QVariantList{570u, QStringLiteral("Dota 2"), *c.reason})) << c.name;
            EXPECT_EQ(ended[0], (QVariantList{570u, false})) << c.name << ": never seen";
            // A tool that could not be run left no output to look for. Otherwise the untrimmed
            // output ends the log, with no line added after it.
            if (c.ended) {
                EXPECT_TRUE(model.log().endsWith(c.ended->output)) << c.name;
            }
        } else {
            EXPECT_TRUE(failed.isEmpty()) << c.name;
            EXPECT_EQ(ended[0], (QVariantList{570u, true})) << c.name << ": the game ran";
            // Looks anywhere in the log and not at its end, because the status line is logged as
            // well.
            EXPECT_TRUE(model.log().contains(c.ended->output)) << c.name;
            EXPECT_TRUE(model.log().contains(c.loggedEnd)) << c.name << ": " << model.log().toStdString();
        }
        EXPECT_FALSE(model.running()) << c.name;
    }

    FakeMachine machine;
    machine.whiskyTool = machine.whiskySteam = true;
    machine.bottlesBefore = {{"Steam", "/w/Steam"}};
    machine.launchFails = true;
    machine.launchFailure = whisky::ToolRun{"killed\n", 137};
    // Keeps the launch open, so the stop arrives while the tool is still busy and status 137 comes
    // back only after it.
    std::promise<void> gameEnds;
    machine.whiskyGameEnds = gameEnds.get_future().share();
    AppModel model(machine.library, machine.services(), HostFacts{});
    detect(model);
    QSignalSpy failed(&model, &AppModel::launchFailed);
    model.play(namedGame(570, "Dota 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return machine.whiskyGameStarted.load(); }, 5000));
    bool stopped = false;
    model.stop(std::nullopt, [&](bool) { stopped = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, 5000));
    gameEnds.set_value();
    // Seeing the output in the log shows that the tool's result has reached the model; without
    // this wait the next check could pass too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.log().endsWith("killed\n"); }, 5000));
    EXPECT_TRUE(failed.isEmpty()) << "a stopped game did not fail";
}

// The tool holds its thread for as long as the game (or Steam) runs; quitting the application does not wait for it.
TEST(AppModelPlay, TheQuitDoesNotWaitForTheToolOfARunningGameOrSteam) {
    FakeMachine machine;
    machine.whiskyTool = true;
    machine.whiskySteam = true;
    machine.bottlesBefore = {{"Steam", "/w/Steam"}};
    std::promise<void> gameEnds;
    machine.whiskyGameEnds = gameEnds.get_future().share();
    AppModel model(machine.library, machine.services(), HostFacts{});
    detect(model);
    model.play(namedGame(570, "Dota 2"));
    // Before the launch is entered, a settle with no waiting time could succeed merely because the
    // work had not begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return machine.whiskyGameStarted.load(); }, 5000));
    // A limit of zero gives running work no time to finish, so true means that the blocked launch
    // is not among the work being waited for.
    EXPECT_TRUE(settleBackgroundWork(std::chrono::milliseconds(0))) << "nothing the quit waits for runs";
    EXPECT_EQ(model.running(), QStringLiteral("Dota 2"));
    gameEnds.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 5000));

    // Steam opened through the tool runs as long as the game does.
    std::promise<void> steamEnds;
    // Set long after services() was taken; whiskyRunIn reads the field when it is called, so this
    // still holds back the call made by openSteam.
    machine.whiskySteamEnds = steamEnds.get_future().share();
    model.openSteam();
    ASSERT_TRUE(QTest::qWaitFor([&] { return machine.whiskySteamStarted.load(); }, 5000));
    EXPECT_TRUE(settleBackgroundWork(std::chrono::milliseconds(0)));
    steamEnds.set_value();
}

TEST(AppModelPlay, ShareLibraryIsStoredOnEveryAssignment) {
    // Without a stored value the new model has to start from the default, which is false. The key
    // is removed again at the end so that later tests find it absent too.
    Defaults::remove(prefs::kShareLibrary);
    FakeMachine machine;
    {
        // Lives in its own block, so it is gone before the second model is built, and that one has
        // to take the value from the store.
        AppModel model(machine.library, machine.services(), HostFacts{});
        EXPECT_FALSE(model.shareLibrary());
        QSignalSpy changed(&model, &AppModel::shareLibraryChanged);
        // Assigning the value the model already has still writes it, which turns the absent key
        // into a stored false, but there is no change to announce.
        model.setShareLibrary(false);
        EXPECT_EQ(Defaults::storedFlag(prefs::kShareLibrary), false);
        EXPECT_EQ(changed.count(), 0);
        model.setShareLibrary(true);
        EXPECT_EQ(changed.count(), 1);
    }
    AppModel again(machine.library, machine.services(), HostFacts{});
    EXPECT_TRUE(again.shareLibrary());
    Defaults::remove(prefs::kShareLibrary);
}

}  // namespace
}  // namespace tolvane::app
