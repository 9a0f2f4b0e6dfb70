/*
 * Feeds the diagnostics page: the self-test badge and rows, a searchable log with two tabs, and
 * the backup button. The selected tab picks a raw text, either the live session log or a loaded
 * tail of the launch log, and `refilter` turns it into the shown lines. Each change of tab, query
 * or active text must therefore pass through `refilter`. Self-test and report actions are
 * forwarded to `DiagnosticsActions`, and the restore to the optimizer.
 */
#include "app/diagnostics/DiagnosticsModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

#include <string>

#include "app/diagnostics/DiagnosticsActions.h"
#include "app/diagnostics/LogTail.h"
#include "app/engine/AppModel.h"
#include "app/optimize/OptimizerModel.h"
#include "app/threads/Background.h"
#include "core/patchers/SettingsPatcher.h"

namespace tolvane::app {

namespace {

using diagnostics::LogTab;

// How long the "copied" state stays on, in milliseconds: 1.8 s.
constexpr int kCopyConfirmationMs = 1800;

// Computed from the current state at each call, so label, symbol and tint agree without a stored
// copy.
diagnostics::SelfTestBadge badgeOf(const diagnostics::DiagnosticsActions& actions) {
    return diagnostics::selfTestBadge(actions.isRunningSelfTest(), actions.selfTestPassed());
}

}  // namespace

// The actions, the app model and the optimizer are kept as references and must outlive this
// object.
DiagnosticsModel::DiagnosticsModel(diagnostics::DiagnosticsActions& actions, AppModel& appModel,
                                   optimize::OptimizerModel& optimizer, ShowTutorial showTutorial,
                                   std::filesystem::path launchLog, QObject* parent)
    : QObject(parent),
      actions_(actions),
      appModel_(appModel),
      optimizer_(optimizer),
      showTutorial_(std::move(showTutorial)),
      launchLog_(std::move(launchLog)) {
    connect(&actions_, &diagnostics::DiagnosticsActions::selfTestChanged, this, &DiagnosticsModel::selfTestChanged);
    connect(&appModel_, &AppModel::logChanged, this, [this] {
        // Session events do not touch the launch tab's lines, so filtering is skipped there;
        // switching back to the session tab filters again.
        if (selectedTab_ == LogTab::session) refilter();
    });
    // The backup is looked for again whenever what it depends on may have changed: another game, a restore or a
    // write (both say so in the optimizer's message), a rescan (told through checkBackup).
    connect(&optimizer_, &optimize::OptimizerModel::selectedGameChanged, this, &DiagnosticsModel::checkBackup);
    connect(&optimizer_, &optimize::OptimizerModel::messageChanged, this, &DiagnosticsModel::checkBackup);
    // Fills the lines and the backup flag once, since no signal has arrived yet. The launch log is
    // left unread until the page is shown or its tab is selected.
    refilter();
    checkBackup();
}

QString DiagnosticsModel::badgeLabel() const { return badgeOf(actions_).label; }
QString DiagnosticsModel::badgeSymbol() const { return badgeOf(actions_).symbol; }
QString DiagnosticsModel::badgeTint() const { return tintText(badgeOf(actions_).tint); }

// Each row is a map with the keys "text" and "tint"; the tint is derived from the wording of the
// line itself.
QVariantList DiagnosticsModel::selfTestRows() const {
    QVariantList rows;
    for (const QString& line : actions_.selfTestLines()) {
        rows.push_back(QVariantMap{{QStringLiteral("text"), line},
                                   {QStringLiteral("tint"), tintText(diagnostics::selfTestLineTint(line))}});
    }
    return rows;
}

// Selecting the launch tab shows the tail loaded earlier at once, then starts a fresh read that
// filters again when it arrives.
void DiagnosticsModel::setSelectedTab(LogTab tab) {
    if (tab == selectedTab_) return;
    selectedTab_ = tab;
    emit selectedTabChanged();
    refilter();
    if (tab == LogTab::launch) reloadLaunchLogTail();
}

QString DiagnosticsModel::selectedTabText() const {
    return selectedTab_ == LogTab::launch ? QStringLiteral("launch") : QStringLiteral("session");
}

// Text other than "launch" or "session" is ignored and the tab stays as it is.
void DiagnosticsModel::setSelectedTabText(const QString& raw) {
    if (raw == QLatin1String("launch")) setSelectedTab(LogTab::launch);
    if (raw == QLatin1String("session")) setSelectedTab(LogTab::session);
}

QStringList DiagnosticsModel::tabLabels() const {
    return {QStringLiteral("Session Log"), QStringLiteral("last-launch.log")};
}

void DiagnosticsModel::setLogSearchQuery(const QString& query) {
    // An unchanged query returns early, which saves a pass over the whole log.
    if (query == logSearchQuery_) return;
    logSearchQuery_ = query;
    emit logSearchQueryChanged();
    refilter();
}

// Counts the lines left after the search, not those of the raw log.
QString DiagnosticsModel::lineCountText() const {
    return diagnostics::lineCountText(static_cast<std::size_t>(filteredLines_.size()));
}

QString DiagnosticsModel::emptyLogMessage() const {
    return diagnostics::emptyLogMessage(logSearchQuery_, selectedTab_);
}

QString DiagnosticsModel::sourceText() const {
    if (selectedTab_ == LogTab::launch) return QStringLiteral("Tail of ") + QString::fromStdString(launchLog_.string());
    return QStringLiteral("Live Tolvane session events");
}

// The launch text is the last loaded tail, empty before the first load; the session text is asked
// from the app model each time.
QString DiagnosticsModel::activeRawLog() const {
    return selectedTab_ == LogTab::launch ? launchLogTail_ : appModel_.log();
}

// Rebuilds the whole list and emits `linesChanged` even when the result is the same.
void DiagnosticsModel::refilter() {
    filteredLines_ = diagnostics::filterLogLines(activeRawLog(), logSearchQuery_);
    emit linesChanged();
}

// The launch log and the backup live on disk and can change while the page is hidden, so both are
// looked up again.
void DiagnosticsModel::pageShown() {
    reloadLaunchLogTail();
    checkBackup();
}

void DiagnosticsModel::reloadLaunchLogTail() {
    // One read at a time: a request during a load is dropped, not queued, so an older read cannot
    // finish after a newer one and replace its text.
    if (isLoadingLaunchLog_) return;
    isLoadingLaunchLog_ = true;
    emit isLoadingLaunchLogChanged();
    inBackground(
        this,
        [file = launchLog_] {
            // Works on its own copy of the path, so the read does not touch the model from another
            // thread. The byte and line limits bound how much of a large log is kept.
            return diagnostics::readTail(file, diagnostics::kLaunchLogTailBytes, diagnostics::kLaunchLogTailLines);
        },
        [](DiagnosticsModel& model, std::string tail) {
            model.launchLogTail_ = QString::fromStdString(tail);
            // Cleared even when the tail is empty; otherwise the guard at the start would refuse
            // every later load.
            model.isLoadingLaunchLog_ = false;
            emit model.isLoadingLaunchLogChanged();
            // The user may have changed tabs during the read. The tail is stored either way, and
            // the session lines are left alone.
            if (model.selectedTab_ == LogTab::launch) model.refilter();
        });
}

void DiagnosticsModel::copyActiveLog() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no lines to copy, the clipboard keeps its content and no confirmation appears.
    if (clipboard == nullptr || filteredLines_.isEmpty()) return;
    clipboard->clear();
    // Copies what the search left, joined by line breaks, not the whole log.
    clipboard->setText(filteredLines_.join(QLatin1Char('\n')));
    setDidCopyLog(true);
    // Each copy ends its own confirmation; a later copy does not extend an earlier one.
    QTimer::singleShot(kCopyConfirmationMs, this, [this] { setDidCopyLog(false); });
}

// Emits only on a real change. After copies at 0 and 1000 ms, the first timer turns the flag off
// at 1800 ms and the second, at 2800 ms, finds it off and does nothing.
void DiagnosticsModel::setDidCopyLog(bool copied) {
    if (copied == didCopyLog_) return;
    didCopyLog_ = copied;
    emit didCopyLogChanged();
}

void DiagnosticsModel::checkBackup() {
    const std::optional<optimize::SettingsTarget> target = optimizer_.target();
    // Without a target there is no settings file to look beside, so the backup lookup is skipped
    // and the answer is false.
    const bool available = target && patchers::SettingsPatcher::latestBackup(target->settingsURL).has_value();
    // Several signals can lead here for one event; the comparison keeps the repeats from reaching
    // the page.
    if (available == canRestoreBackup_) return;
    canRestoreBackup_ = available;
    emit canRestoreBackupChanged();
}

void DiagnosticsModel::restoreBackup() {
    // Relies on the flag from the last `checkBackup`; the disk is not looked at again before the
    // restore.
    if (!canRestoreBackup_) return;
    optimizer_.restoreLastSettings();
    // Looks again after the restore, so the button follows what is on disk even if the optimizer's
    // message did not change.
    checkBackup();
}

void DiagnosticsModel::runSelfTest() { actions_.runSelfTest(); }

void DiagnosticsModel::copyDiagnostics() { actions_.copyDiagnostics(); }

void DiagnosticsModel::openLogsFolder() { actions_.openLogsFolder(); }

void DiagnosticsModel::showTutorial() { showTutorial_(); }

}  // namespace tolvane::app
