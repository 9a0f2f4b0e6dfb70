#include <QClipboard>
#include <QGuiApplication>
#include <QSysInfo>

#include "app/companion/MobileBridge.h"
#include "app/diagnostics/DiagnosticsReport.h"
#include "app/model/Background.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

void TolvaneStore::runInAppSelfTest() {
    if (isRunningSelfTest_ || !sources_.selfTest) return;
    isRunningSelfTest_ = true;
    selfTestLines_ = {QStringLiteral("Running Tolvane transactional self-test…")};
    selfTestPassed_.reset();
    emit selfTestChanged();
    inBackground(this, sources_.selfTest, [](TolvaneStore& store, optimize::SelfTestResult result) {
        store.selfTestPassed_ = result.passed;
        store.selfTestLines_.clear();
        for (const std::string& line : result.lines) store.selfTestLines_.push_back(QString::fromStdString(line));
        store.isRunningSelfTest_ = false;
        emit store.selfTestChanged();
    });
}

void TolvaneStore::copyDiagnostics() {
    diagnostics::ReportFacts facts;
    facts.version = TOLVANE_VERSION;
    facts.kernelRelease = QSysInfo::kernelVersion().toStdString();
    facts.host = machine_.hostSnapshot();
    facts.engineLabel = activeEngineLabel().toStdString();
    facts.games = library_.games().size();
    facts.playableGames = static_cast<std::size_t>(playableGamesCount());
    facts.downloadingGames = static_cast<std::size_t>(downloadingGamesCount());
    facts.profile = optimizer_.profile();
    facts.lastRun = histories_.latestTelemetry();
    if (sources_.bridge != nullptr && sources_.bridge->isRunning()) {
        facts.bridge = diagnostics::BridgeState{sources_.bridge->port(), sources_.bridge->bonjourName().toStdString(),
                                                sources_.bridge->unannouncedReason().toStdString()};
    }
    facts.log = appModel_.log().toStdString();

    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(QString::fromStdString(diagnostics::diagnosticsReport(facts)));
    }
    const QString notice = QStringLiteral("Diagnostics copied to clipboard.");
    setBannerNotice(notice);
    appModel_.note(notice);
}

}  // namespace tolvane::app
