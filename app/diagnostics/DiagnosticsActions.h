#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/diagnostics/DiagnosticsReport.h"
#include "app/optimize/OptimizerSelfTest.h"
#include "core/model/BenchmarkReport.h"

namespace tolvane::app::diagnostics {

// The support actions of the diagnostics page and the menus: the sandboxed self-test and its lines, the support
// report and the benchmark scorecard on the clipboard, and the Logs folder in the file manager. It lives on the
// GUI thread.
class DiagnosticsActions : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunningSelfTest READ isRunningSelfTest NOTIFY selfTestChanged)
    Q_PROPERTY(QStringList selfTestLines READ selfTestLines NOTIFY selfTestChanged)
    // The last self-test's verdict; null before the first and while one runs.
    Q_PROPERTY(QVariant selfTestPassed READ selfTestPassedValue NOTIFY selfTestChanged)

public:
    struct Sources {
        // The sandboxed self-test of the settings writers, the telemetry reader and the emulation layer; blocks,
        // runs off the GUI thread. None given: the self-test cannot run.
        std::function<optimize::SelfTestResult()> selfTest;
        // What the support report says, gathered on the GUI thread when it is copied.
        std::function<ReportFacts()> reportFacts;
        // The benchmark the scorecard exports: this run's, else the newest archived; none before the first.
        std::function<std::optional<model::BenchmarkReport>()> latestBenchmark;
        // The support folder's Logs folder (it throws without a home folder), and the desktop's opening of it.
        std::function<std::filesystem::path()> logsFolder;
        std::function<bool(const QUrl&)> openUrl;
        // The banner's notice, and a line of the activity log.
        std::function<void(const QString&)> showBanner;
        std::function<void(const QString&)> note;
    };

    explicit DiagnosticsActions(Sources sources, QObject* parent = nullptr);

    // Starts the self-test off the GUI thread: the running flag, the one progress line and no verdict at once,
    // the verdict and the run's lines when it ends. Ignored while one runs.
    void runSelfTest();
    // Runs the self-test on this thread and shows it, unless lines are shown already or it cannot run.
    void fillSelfTestIfEmpty();
    bool isRunningSelfTest() const { return isRunningSelfTest_; }
    const QStringList& selfTestLines() const { return selfTestLines_; }
    std::optional<bool> selfTestPassed() const { return selfTestPassed_; }
    QVariant selfTestPassedValue() const { return selfTestPassed_ ? QVariant(*selfTestPassed_) : QVariant(); }

    // Puts the support report on the clipboard, then says so in the banner and the activity log.
    void copyDiagnostics();
    // Copies the latest benchmark to the clipboard as pretty-printed JSON with sorted keys and an ISO 8601 date,
    // and says so in the banner; without a benchmark the banner says to run one first.
    void exportBenchmarkJSON();
    // Opens the Logs folder in the file manager, creating it first when missing.
    void openLogsFolder();

signals:
    void selfTestChanged();

private:
    // Shows a finished self-test's verdict and lines.
    void showSelfTestResult(const optimize::SelfTestResult& result);

    Sources sources_;
    bool isRunningSelfTest_ = false;
    QStringList selfTestLines_;
    std::optional<bool> selfTestPassed_;
};

}  // namespace tolvane::app::diagnostics
