/*
 * Drives DiagnosticsActions through replaceable sources, so no real self-test, browser or log is
 * touched. The fixture's callbacks hand out canned answers and record what the actions ask for,
 * and the tests then read those records, the actions' own state and the clipboard. A self-test
 * started with runSelfTest ends later, through the event loop, whereas fillSelfTestIfEmpty has its
 * result when it returns. A test may alter a source before it builds the actions.
 */
#include "app/diagnostics/DiagnosticsActions.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace tolvane::app::diagnostics {
namespace {

namespace fs = std::filesystem;

// The actions over sources of their own: the banner, the log and the opened addresses are recorded.
class DiagnosticsActionsTest : public ::testing::Test {
protected:
    // The callbacks hold the fixture itself, so the actions built from them must not outlive it;
    // as locals of a test body they do not.
    DiagnosticsActions::Sources sources() {
        DiagnosticsActions::Sources s;
        s.selfTest = [this] {
            ++selfTestRuns;
            return optimize::SelfTestResult{true, {"SELFTEST PASS: backup", "SELFTEST PASS: rollback"}};
        };
        // The log ends in a line break on purpose: the report test expects it to be trimmed.
        s.reportFacts = [] {
            ReportFacts facts;
            facts.version = "8.0.0";
            facts.log = "Steam.exe started\n";
            return facts;
        };
        // Reads the field at the time of the call, so a test can add a benchmark after the actions
        // were built.
        s.latestBenchmark = [this] { return benchmark; };
        s.logsFolder = [this] { return folder.path() / "Tolvane" / "Logs"; };
        s.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        s.showBanner = [this](const QString& notice) { banners.push_back(notice); };
        s.note = [this](const QString& line) { notes.push_back(line); };
        return s;
    }

    tolvane::testing::TempDir folder;
    // Atomic because a self-test begun by runSelfTest counts itself on another thread.
    std::atomic<int> selfTestRuns = 0;
    std::optional<model::BenchmarkReport> benchmark;
    std::vector<QUrl> opened;
    QStringList banners;
    QStringList notes;
};

// The spy is made before the first run, so it counts the signal for the start and the one for the
// end. A total of 2 also shows that the ignored second call signals nothing.
TEST_F(DiagnosticsActionsTest, TheSelfTestShowsItsProgressThenItsVerdictAndRunsOnceAtATime) {
    DiagnosticsActions actions(sources());
    // The value stays null until there is a verdict, which keeps "not run" and "running" apart
    // from "failed".
    EXPECT_TRUE(actions.selfTestPassedValue().isNull());
    QSignalSpy changed(&actions, &DiagnosticsActions::selfTestChanged);
    actions.runSelfTest();
    actions.runSelfTest();  // ignored while one runs
    EXPECT_TRUE(actions.isRunningSelfTest());
    EXPECT_EQ(actions.selfTestLines(), QStringList{"Running Tolvane transactional self-test…"});
    EXPECT_TRUE(actions.selfTestPassedValue().isNull());
    // The verdict arrives only while the event loop runs, so the checks above still see the
    // running state even if the self-test has already ended.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(actions.isRunningSelfTest());
    EXPECT_EQ(actions.selfTestLines(), (QStringList{"SELFTEST PASS: backup", "SELFTEST PASS: rollback"}));
    EXPECT_EQ(actions.selfTestPassedValue(), QVariant(true));
    EXPECT_EQ(selfTestRuns, 1);
    EXPECT_EQ(changed.count(), 2);
}

// Nothing is waited for here: the first call must finish the self-test before it returns, and the
// second finds lines and leaves them.
TEST_F(DiagnosticsActionsTest, AFilledSelfTestIsNotRunAgainForTheShots) {
    DiagnosticsActions actions(sources());
    actions.fillSelfTestIfEmpty();
    actions.fillSelfTestIfEmpty();
    EXPECT_EQ(selfTestRuns, 1);
    EXPECT_EQ(actions.selfTestPassed(), true);
    EXPECT_EQ(actions.selfTestLines().size(), 2);
}

// With no source, neither way of starting leaves a progress line or a running state that nothing
// would ever end.
TEST_F(DiagnosticsActionsTest, WithoutASelfTestNothingRuns) {
    DiagnosticsActions::Sources s = sources();
    s.selfTest = nullptr;
    DiagnosticsActions actions(std::move(s));
    actions.runSelfTest();
    actions.fillSelfTestIfEmpty();
    EXPECT_FALSE(actions.isRunningSelfTest());
    EXPECT_TRUE(actions.selfTestLines().isEmpty());
}

// The source only names the folder and nothing in the test creates it, so its existence afterwards
// is the action's doing.
TEST_F(DiagnosticsActionsTest, TheLogsFolderIsMadeThenOpened) {
    DiagnosticsActions actions(sources());
    actions.openLogsFolder();
    const fs::path logs = folder.path() / "Tolvane" / "Logs";
    EXPECT_TRUE(fs::is_directory(logs));
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(logs.string())));
}

// The source throws when there is no home folder. The action must keep the exception to itself, as
// one escaping would fail the test.
TEST_F(DiagnosticsActionsTest, NoHomeFolderOpensNothing) {
    DiagnosticsActions::Sources s = sources();
    s.logsFolder = []() -> fs::path { throw std::runtime_error("no home folder"); };
    DiagnosticsActions actions(std::move(s));
    actions.openLogsFolder();
    EXPECT_TRUE(opened.empty());
}

TEST_F(DiagnosticsActionsTest, TheScorecardNeedsABenchmark) {
    DiagnosticsActions actions(sources());
    actions.exportBenchmarkJSON();
    EXPECT_EQ(banners, QStringList{"Run a benchmark first before exporting."});

    benchmark = model::BenchmarkReport{};
    // Nine digits, so a number written with the usual six significant ones, 3.81306e+08, would not
    // pass the search below.
    benchmark->cpuIntegerScore = 381305542.0;
    actions.exportBenchmarkJSON();
    EXPECT_EQ(banners.back(), "Benchmark scorecard JSON copied to clipboard.");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("381305542"))
        << QGuiApplication::clipboard()->text().toStdString();
}

// The report opens with the version line and ends with the log, whose final line break is gone.
// The banner and the log get the same sentence, once each.
TEST_F(DiagnosticsActionsTest, TheReportGoesToTheClipboardTheBannerAndTheLog) {
    DiagnosticsActions actions(sources());
    actions.copyDiagnostics();
    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(report.startsWith("Tolvane Studio 8.0.0\n")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("\nlog: Steam.exe started")) << report.toStdString();
    EXPECT_EQ(banners, QStringList{"Diagnostics copied to clipboard."});
    EXPECT_EQ(notes, QStringList{"Diagnostics copied to clipboard."});
}

}  // namespace
}  // namespace tolvane::app::diagnostics
