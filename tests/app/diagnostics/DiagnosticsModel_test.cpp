/*
 * Follows the diagnostics page's model as its sources change underneath: the self-test's badge and
 * rows, the offer to restore a backup, and the console with its live and launch logs. The fixture
 * wires real models together over a temporary folder and a scripted runtime. Self-tests and launch
 * log reads end through the event loop, so the tests start them, check the state in between, then
 * wait for a signal. The held self-test makes that state in between last as long as a test needs.
 */
#include "app/diagnostics/DiagnosticsModel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <condition_variable>
#include <mutex>

#include "app/diagnostics/DiagnosticsActions.h"
#include "app/engine/AppModel.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "tests/app/library/SteamGames.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/app/performance/PageModelTesting.h"
#include "tests/support/TempDir.h"

namespace tolvane::app {
namespace {

using testing::mapTexts;

// A self-test that waits until the test lets it end.
struct HeldSelfTest {
    // Guards the flag, which the test sets on its own thread while the self-test waits on another.
    std::mutex mutex;
    std::condition_variable released;
    // Never set back, so after a release any later run passes straight through.
    bool open = false;
    // To be filled in before the self-test is started, as the test writes it without the lock.
    optimize::SelfTestResult result;

    optimize::SelfTestResult run() {
        std::unique_lock lock(mutex);
        // The condition covers a release that came before the wait as well as a wake-up without
        // cause.
        released.wait(lock, [this] { return open; });
        return result;
    }
    void release() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        // Notified after the lock is given up, so the woken thread does not run into a mutex still
        // held.
        released.notify_all();
    }
};

// The page's model over its own support actions (whose self-test the test holds), activity log and optimizer (a
// scripted runtime whose targets are files of a temporary folder).
class DiagnosticsModelTest : public ::testing::Test {
protected:
    // A test that stops early may leave the self-test waiting. It is let go here, before the
    // members are destroyed, since a condition variable must not be destroyed while a thread waits
    // on it.
    void TearDown() override { selfTest.release(); }

    std::filesystem::path launchLog() const { return folder.path() / "Tolvane/Logs/last-launch.log"; }

    // Only names the settings file and does not write it, so a test decides when the file appears.
    void makeTunable(std::uint32_t appID) {
        runtime->targets[appID] = optimize::SettingsTarget{appID, "Tuned", folder.path() / "settings.ini",
                                                           patchers::ConfigFormat::unrealINI, true};
    }

    diagnostics::DiagnosticsActions::Sources supportSources() {
        diagnostics::DiagnosticsActions::Sources sources;
        sources.selfTest = [this] { return selfTest.run(); };
        return sources;
    }

    // Waits for the read the model started to end.
    static void awaitRead(DiagnosticsModel& model) {
        // Without this return, a read that has already ended would leave the wait below to run its
        // full five seconds for a signal that is not coming.
        if (!model.isLoadingLaunchLog()) return;
        QSignalSpy done(&model, &DiagnosticsModel::isLoadingLaunchLogChanged);
        ASSERT_TRUE(done.wait(5000));
    }

    ::tolvane::testing::TempDir folder;
    // The order of the members from here on matters: each is built from those above it and
    // destroyed before them, so the actions and the model never refer to something already gone.
    HeldSelfTest selfTest;
    testing::NoStoredProfile noStoredProfile;
    SteamLibrary library;
    AppModel appModel{library, EngineServices{}};
    std::shared_ptr<optimize::testing::ScriptedRuntime> runtime =
        std::make_shared<optimize::testing::ScriptedRuntime>();
    optimize::OptimizerModel optimizer{runtime, library};
    diagnostics::DiagnosticsActions actions{supportSources()};
    // The log's path is fixed here, while the file need not exist until a read is asked for.
    DiagnosticsModel model{actions, appModel, optimizer, [] {}, launchLog()};
};

TEST_F(DiagnosticsModelTest, SelfTestRunsOffTheGuiThreadAndColoursItsLines) {
    EXPECT_EQ(model.badgeLabel(), "Not Run");
    EXPECT_TRUE(model.selfTestRows().isEmpty());

    selfTest.result = {false,
                       {"SELFTEST PASS: backup created", "SELFTEST FAIL: rollback", "SELFTEST RESULT: FAIL (1)"}};
    // The self-test cannot end before the release further down, so a call that ran it on this
    // thread would never return.
    actions.runSelfTest();
    EXPECT_EQ(model.badgeLabel(), QString::fromUtf8("Running…"));
    EXPECT_EQ(model.badgeTint(), "orange");
    EXPECT_EQ(mapTexts(model.selfTestRows(), "text"),
              QStringList{QString::fromUtf8("Running Tolvane transactional self-test…")});
    EXPECT_TRUE(actions.selfTestPassedValue().isNull());
    actions.runSelfTest();  // ignored while one runs

    // Made after the start was signalled, so the wait ends with the verdict and not with the
    // start.
    QSignalSpy finished(&model, &DiagnosticsModel::selfTestChanged);
    selfTest.release();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(model.badgeLabel(), "Failed");
    EXPECT_EQ(model.badgeSymbol(), "xmark.octagon.fill");
    // Each line is coloured by its own words: the passed step stays green although the run failed,
    // and the closing result line is red like the failed step.
    EXPECT_EQ(mapTexts(model.selfTestRows(), "tint"), (QStringList{"green", "red", "red"}));
    EXPECT_EQ(actions.selfTestPassedValue(), QVariant(false));
}

// Goes through the conditions one at a time: no game, a game with a known target, its settings
// file, and last a backup beside it. Only the last makes the offer appear.
TEST_F(DiagnosticsModelTest, RestoreIsOfferedOnlyWithABackupBesideTheSelectedGamesSettings) {
    EXPECT_FALSE(model.canRestoreBackup());  // no game selected

    makeTunable(570);
    optimizer.setSelectedGame(testing::steamGame(570, "Tuned"));
    EXPECT_FALSE(model.canRestoreBackup());  // a settings file without a backup
    folder.write("settings.ini", "[Graphics]\nQuality=Low\n");
    EXPECT_FALSE(model.canRestoreBackup());

    // The backup's name is the settings file's name followed by ".bak-" and a stamp. It is written
    // behind the model's back, so the page is shown again before the answer is read.
    folder.write("settings.ini.bak-20261217-080000.000", "[Graphics]\nQuality=High\n");
    model.pageShown();
    EXPECT_TRUE(model.canRestoreBackup());

    model.restoreBackup();
    EXPECT_EQ(tolvane::testing::readFile(folder.path() / "settings.ini"), "[Graphics]\nQuality=High\n");
    // Only the start of the message is compared, which leaves the stamp out.
    EXPECT_TRUE(QString::fromStdString(optimizer.message()).startsWith("Restored settings.ini.bak-"));
    // Showing the page also started a read of the launch log, which should end before the fixture
    // goes.
    awaitRead(model);
}

TEST_F(DiagnosticsModelTest, ConsoleFiltersTheLiveSessionLogAndCopiesWhatItShows) {
    EXPECT_EQ(model.lineCountText(), "0 lines");
    EXPECT_EQ(model.emptyLogMessage(), "No session log messages yet.");

    appModel.note(QStringLiteral("Steam.exe started"));
    // A line with markup in it must be kept and searched as plain text; the query "img" finds it
    // below.
    appModel.note(QStringLiteral("wine: <img src=http://example.invalid/x.png>"));
    appModel.note(QStringLiteral("steamwebhelper ready"));
    EXPECT_EQ(model.lineCountText(), "3 lines");

    // The query is trimmed and case is ignored. With its trailing space kept, "steam " would match
    // neither line, since a dot follows in one and "webhelper" in the other.
    model.setLogSearchQuery(QStringLiteral("steam "));
    EXPECT_EQ(model.filteredLines(), (QStringList{"Steam.exe started", "steamwebhelper ready"}));
    model.copyActiveLog();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Steam.exe started\nsteamwebhelper ready");
    EXPECT_TRUE(model.didCopyLog());
    // The copy has already set the confirmation, so the next signal is the one that takes it back
    // without any further call.
    QSignalSpy confirmationOver(&model, &DiagnosticsModel::didCopyLogChanged);
    ASSERT_TRUE(confirmationOver.wait(5000));
    EXPECT_FALSE(model.didCopyLog());

    model.setLogSearchQuery(QStringLiteral("img"));
    // The count is of the lines shown, not of the three in the log, and one line takes the
    // singular.
    EXPECT_EQ(model.lineCountText(), "1 line");
    model.setLogSearchQuery(QStringLiteral("absent"));
    EXPECT_EQ(model.emptyLogMessage(), QString::fromUtf8("No log lines match “absent”."));
    awaitRead(model);
}

TEST_F(DiagnosticsModelTest, LaunchTabShowsTheTailReadOneReadAtATime) {
    // Windows line ends and an empty line between: the carriage returns and the empty line must be
    // gone, leaving two lines.
    folder.write("Tolvane/Logs/last-launch.log", "wine: starting\r\n\r\nSteam.exe: ready\r\n");
    QSignalSpy loading(&model, &DiagnosticsModel::isLoadingLaunchLogChanged);
    model.pageShown();
    model.reloadLaunchLogTail();
    model.setSelectedTab(diagnostics::LogTab::launch);  // a read runs already: no second one
    EXPECT_TRUE(model.isLoadingLaunchLog());
    awaitRead(model);
    // One signal for the start and one for the end. Three requests that each started a read would
    // give more.
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(model.filteredLines(), (QStringList{"wine: starting", "Steam.exe: ready"}));
    EXPECT_TRUE(model.sourceText().startsWith("Tail of "));
    EXPECT_TRUE(model.sourceText().endsWith("Logs/last-launch.log"));

    // With the file gone, a new read must clear the earlier tail instead of leaving its two lines
    // on show.
    std::filesystem::remove(launchLog());
    model.reloadLaunchLogTail();
    awaitRead(model);
    EXPECT_EQ(model.lineCountText(), "0 lines");
    EXPECT_EQ(model.emptyLogMessage(),
              "No last-launch.log file found yet. Launch a game through CrossOver to capture output.");
}

}  // namespace
}  // namespace tolvane::app
