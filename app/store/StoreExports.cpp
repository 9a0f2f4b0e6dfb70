/*
 * Handles two requests to take data out of the app: the benchmark scorecard as JSON on the
 * clipboard, and the logs folder opened through the injected openUrl. Neither changes the store's
 * histories.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include <exception>
#include <system_error>

#include "app/store/TolvaneStore.h"
#include "core/json/JsonWriter.h"

namespace tolvane::app {

void TolvaneStore::exportBenchmarkJSON() {
    const std::vector<model::BenchmarkReport>& history = histories_.benchmarkHistory();
    const std::optional<model::BenchmarkReport>& latest = optimizer_.report();
    if (!latest && history.empty()) {
        setBannerNotice(QStringLiteral("Run a benchmark first before exporting."));
        return;
    }
    // The optimizer's current report wins over the history. The early return above guarantees that
    // the history has a first entry when there is no current report, so front() is valid here.
    const model::BenchmarkReport& report = latest ? *latest : history.front();
    json::WriteOptions options;
    options.pretty = true;
    options.sortKeys = true;
    const QString text = QString::fromStdString(report.toJson(model::DateForm::iso8601).to_json_string(options));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    clipboard->clear();
    clipboard->setText(text);
    setBannerNotice(QStringLiteral("Benchmark scorecard JSON copied to clipboard."));
}

void TolvaneStore::openLogsFolder() {
    if (!sources_.logsFolder) return;
    std::filesystem::path folder;
    try {
        folder = sources_.logsFolder();
    } catch (const std::exception&) {
        return;  // no home folder: there is no support folder either
    }
    std::error_code ignored;
    // A failure to create the folder is ignored, and the folder is still handed to openUrl.
    std::filesystem::create_directories(folder, ignored);
    if (sources_.openUrl) sources_.openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

}  // namespace tolvane::app
