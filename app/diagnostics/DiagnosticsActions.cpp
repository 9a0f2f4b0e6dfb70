/*
 * Carries out the support actions through the callbacks in `Sources`, which supply the facts and
 * show the notices. The self-test moves through three members, the running flag, the lines and the
 * verdict, which are updated together before `selfTestChanged` is emitted. A background run and a
 * direct run both end in `showSelfTestResult`.
 */
#include "app/diagnostics/DiagnosticsActions.h"

#include <QClipboard>
#include <QGuiApplication>

#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "app/threads/Background.h"
#include "core/json/JsonWriter.h"

namespace tolvane::app::diagnostics {

namespace {

// The clipboard is missing in a process without a GUI application.
bool putOnClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    clipboard->clear();
    clipboard->setText(text);
    return true;
}

}  // namespace

DiagnosticsActions::DiagnosticsActions(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

void DiagnosticsActions::runSelfTest() {
    // The flag is checked and set before the work is handed over, so a second request during a run
    // changes nothing.
    if (isRunningSelfTest_ || !sources_.selfTest) return;
    isRunningSelfTest_ = true;
    selfTestLines_ = {QStringLiteral("Running Tolvane transactional self-test…")};
    // Drops the previous verdict, so an old pass is not shown beside the progress line.
    selfTestPassed_.reset();
    emit selfTestChanged();
    inBackground(this, sources_.selfTest, [](DiagnosticsActions& actions, optimize::SelfTestResult result) {
        // Cleared before the result is shown, because the signal sent there makes listeners read
        // the flag, the verdict and the lines at once.
        actions.isRunningSelfTest_ = false;
        actions.showSelfTestResult(result);
    });
}

void DiagnosticsActions::showSelfTestResult(const optimize::SelfTestResult& result) {
    selfTestPassed_ = result.passed;
    selfTestLines_.clear();
    for (const std::string& line : result.lines) selfTestLines_.push_back(QString::fromStdString(line));
    emit selfTestChanged();
}

// The progress line of a background run also counts as a line, so this does not start a second
// test beside it. The test runs here directly and blocks until it ends.
void DiagnosticsActions::fillSelfTestIfEmpty() {
    if (selfTestLines_.isEmpty() && sources_.selfTest) showSelfTestResult(sources_.selfTest());
}

void DiagnosticsActions::copyDiagnostics() {
    putOnClipboard(QString::fromStdString(diagnosticsReport(sources_.reportFacts())));
    const QString notice = QStringLiteral("Diagnostics copied to clipboard.");
    sources_.showBanner(notice);
    sources_.note(notice);
}

void DiagnosticsActions::exportBenchmarkJSON() {
    const std::optional<model::BenchmarkReport> report = sources_.latestBenchmark();
    if (!report) {
        // Tells the user why nothing was copied and leaves the clipboard as it was.
        sources_.showBanner(QStringLiteral("Run a benchmark first before exporting."));
        return;
    }
    json::WriteOptions options;
    options.pretty = true;
    options.sortKeys = true;
    // Without a clipboard the function ends silently, so the banner does not announce a copy that
    // did not happen.
    if (!putOnClipboard(QString::fromStdString(report->toJson(model::DateForm::iso8601).to_json_string(options)))) {
        return;
    }
    sources_.showBanner(QStringLiteral("Benchmark scorecard JSON copied to clipboard."));
}

void DiagnosticsActions::openLogsFolder() {
    if (!sources_.logsFolder) return;
    std::filesystem::path folder;
    try {
        folder = sources_.logsFolder();
    } catch (const std::exception&) {
        return;  // no home folder: there is no support folder either
    }
    // A failure to create the folder is ignored and the folder is still handed to the desktop; the
    // error code overload keeps a file system error from being thrown.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (sources_.openUrl) sources_.openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

}  // namespace tolvane::app::diagnostics
