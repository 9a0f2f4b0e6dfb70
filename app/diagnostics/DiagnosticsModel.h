#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <filesystem>
#include <functional>

#include "app/diagnostics/DiagnosticsTexts.h"

namespace tolvane::app {

class AppModel;

namespace diagnostics {
class DiagnosticsActions;
}
namespace optimize {
class OptimizerModel;
}

// The diagnostics page's model: the self-test badge and coloured lines from the shared support actions' self-test,
// whether the selected game's settings file has a backup to restore (looked at again after each rescan, which
// whoever builds the page tells it of through checkBackup), the support buttons, and the log console (which log,
// the filter, the lines and their count, the empty text, the copy confirmation and the launch-log tail, read off
// the GUI thread one read at a time). Built by the route with the page, so its console state starts afresh with
// each page.
class DiagnosticsModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/diagnostics/DiagnosticsActions.h")
    Q_MOC_INCLUDE("app/engine/AppModel.h")
    Q_MOC_INCLUDE("app/optimize/OptimizerModel.h")
    // The self-test's running flag and the support actions.
    Q_PROPERTY(tolvane::app::diagnostics::DiagnosticsActions* diagnostics READ diagnostics CONSTANT)
    // The activity log and the bottle folder.
    Q_PROPERTY(tolvane::app::AppModel* appModel READ appModel CONSTANT)
    // The optimizer's message after a restore.
    Q_PROPERTY(tolvane::app::optimize::OptimizerModel* optimizer READ optimizer CONSTANT)
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY selfTestChanged)
    Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY selfTestChanged)
    Q_PROPERTY(QString badgeTint READ badgeTint NOTIFY selfTestChanged)
    // One map a line of the last or running self-test: {text, tint}.
    Q_PROPERTY(QVariantList selfTestRows READ selfTestRows NOTIFY selfTestChanged)
    Q_PROPERTY(bool canRestoreBackup READ canRestoreBackup NOTIFY canRestoreBackupChanged)
    // "session" or "launch".
    Q_PROPERTY(QString selectedTab READ selectedTabText WRITE setSelectedTabText NOTIFY selectedTabChanged)
    // The tabs' labels, in order: "Session Log", "last-launch.log".
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(QString logSearchQuery READ logSearchQuery WRITE setLogSearchQuery NOTIFY logSearchQueryChanged)
    Q_PROPERTY(QStringList filteredLines READ filteredLines NOTIFY linesChanged)
    Q_PROPERTY(QString lineCountText READ lineCountText NOTIFY linesChanged)
    Q_PROPERTY(QString emptyLogMessage READ emptyLogMessage NOTIFY linesChanged)
    Q_PROPERTY(QString sourceText READ sourceText NOTIFY selectedTabChanged)
    Q_PROPERTY(bool isLoadingLaunchLog READ isLoadingLaunchLog NOTIFY isLoadingLaunchLogChanged)
    Q_PROPERTY(bool didCopyLog READ didCopyLog NOTIFY didCopyLogChanged)

public:
    // Raises the setup tour's sheet again.
    using ShowTutorial = std::function<void()>;

    DiagnosticsModel(diagnostics::DiagnosticsActions& actions, AppModel& appModel, optimize::OptimizerModel& optimizer,
                     ShowTutorial showTutorial, std::filesystem::path launchLog, QObject* parent = nullptr);

    diagnostics::DiagnosticsActions* diagnostics() { return &actions_; }
    AppModel* appModel() { return &appModel_; }
    optimize::OptimizerModel* optimizer() { return &optimizer_; }
    QString badgeLabel() const;
    QString badgeSymbol() const;
    QString badgeTint() const;
    QVariantList selfTestRows() const;
    bool canRestoreBackup() const { return canRestoreBackup_; }

    diagnostics::LogTab selectedTab() const { return selectedTab_; }
    void setSelectedTab(diagnostics::LogTab tab);
    QString selectedTabText() const;
    void setSelectedTabText(const QString& raw);
    QStringList tabLabels() const;
    QString logSearchQuery() const { return logSearchQuery_; }
    void setLogSearchQuery(const QString& query);
    QStringList filteredLines() const { return filteredLines_; }
    QString lineCountText() const;
    QString emptyLogMessage() const;
    QString sourceText() const;
    bool isLoadingLaunchLog() const { return isLoadingLaunchLog_; }
    bool didCopyLog() const { return didCopyLog_; }
    const QString& launchLogTail() const { return launchLogTail_; }

    // The page came on screen: the launch log is read, and the backup looked for again.
    Q_INVOKABLE void pageShown();
    // Reads the launch log's tail off the GUI thread; dropped while a read runs.
    Q_INVOKABLE void reloadLaunchLogTail();
    // Puts the shown lines on the clipboard, joined with line feeds; the confirmation shows for 1.8 s.
    Q_INVOKABLE void copyActiveLog();
    // Looks again whether the selected game's settings file has a backup beside it.
    Q_INVOKABLE void checkBackup();
    Q_INVOKABLE void restoreBackup();
    Q_INVOKABLE void runSelfTest();
    Q_INVOKABLE void copyDiagnostics();
    Q_INVOKABLE void openLogsFolder();
    Q_INVOKABLE void showTutorial();

signals:
    void selfTestChanged();
    void canRestoreBackupChanged();
    void selectedTabChanged();
    void logSearchQueryChanged();
    void linesChanged();
    void isLoadingLaunchLogChanged();
    void didCopyLogChanged();

private:
    QString activeRawLog() const;
    void refilter();
    void setDidCopyLog(bool copied);

    diagnostics::DiagnosticsActions& actions_;
    AppModel& appModel_;
    optimize::OptimizerModel& optimizer_;
    ShowTutorial showTutorial_;
    std::filesystem::path launchLog_;
    bool canRestoreBackup_ = false;
    diagnostics::LogTab selectedTab_ = diagnostics::LogTab::session;
    QString logSearchQuery_;
    QString launchLogTail_;
    QStringList filteredLines_;
    bool isLoadingLaunchLog_ = false;
    bool didCopyLog_ = false;
};

}  // namespace tolvane::app
