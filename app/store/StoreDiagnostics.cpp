/*
 * Supplies the diagnostics actions with what they need from the store. Fixed hooks are copied from
 * the store's own sources, while banner, notes, benchmark and report facts are lambdas that read
 * the store at the moment they are called. They capture this, so they are valid only while the
 * store lives.
 */
#include <QSysInfo>

#include "app/companion/MobileBridge.h"
#include "app/performance/LatestBenchmark.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

app::diagnostics::DiagnosticsActions::Sources TolvaneStore::diagnosticsSources() {
    app::diagnostics::DiagnosticsActions::Sources sources;
    sources.selfTest = sources_.selfTest;
    sources.logsFolder = sources_.logsFolder;
    sources.openUrl = sources_.openUrl;
    sources.showBanner = [this](const QString& notice) { setBannerNotice(notice); };
    sources.note = [this](const QString& line) { appModel_.note(line); };
    sources.latestBenchmark = [this] { return latestBenchmark(optimizer_, histories_); };
    // Builds a new set of facts at each call, so a report shows the state at that moment and not
    // the state when the actions were set up.
    sources.reportFacts = [this] {
        app::diagnostics::ReportFacts facts;
        facts.version = TOLVANE_VERSION;
        facts.kernelRelease = QSysInfo::kernelVersion().toStdString();
        facts.host = machine_.hostSnapshot();
        facts.engineLabel = activeEngineLabel().toStdString();
        facts.games = library_.games().size();
        facts.playableGames = static_cast<std::size_t>(playableGamesCount());
        facts.downloadingGames = static_cast<std::size_t>(downloadingGamesCount());
        facts.profile = optimizer_.profile();
        facts.lastRun = histories_.latestTelemetry();
        // The bridge facts are left at their default when there is no bridge or it is not running;
        // the null test must come first.
        if (sources_.bridge != nullptr && sources_.bridge->isRunning()) {
            facts.bridge =
                app::diagnostics::BridgeState{sources_.bridge->port(), sources_.bridge->bonjourName().toStdString(),
                                              sources_.bridge->unannouncedReason().toStdString()};
        }
        facts.log = appModel_.log().toStdString();
        return facts;
    };
    return sources;
}

}  // namespace tolvane::app
