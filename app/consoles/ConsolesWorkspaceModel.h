#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "app/artwork/CustomArtworkStore.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/emulation/ZentarisEngine.h"

namespace tolvane::app {
class MachineFacts;
namespace launch {
class PlaytimeTracker;
}
}  // namespace tolvane::app

namespace tolvane::app::consoles {

class ConsoleKeyFilter;

// What the consoles page reads of and asks of the application: whether the main window shows its section (the
// keyboard plays the pad only then), and the verified session of the profile's ledger, begun for a game (by its
// title, file and console) and ended.
struct ConsolesSessions {
    std::function<bool()> sectionShown;
    std::function<void(const QString& title, const QString& file, const QString& systemID)> beginVerifiedSession;
    std::function<void()> endVerifiedSession;
};

// The consoles page's model: the page's own state (tab, filter, ready-only switch), everything its tabs show
// derived from the emulation host's published state, and the page's handlers: showing the page resumes the
// host or opens the Game Boy demo, plays the keyboard as the pad and follows the session with play time;
// leaving it ends the full-screen stage, pauses the host and ends play time. In screenshot mode the page opens
// no demo, tracks nothing and pauses nothing. Built by the shell with the page.
class ConsolesWorkspaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvane::app::emulation::ZentarisEngine* engine READ engine CONSTANT)
    Q_PROPERTY(tolvane::app::cinema::GameFullScreenController* fullScreen READ fullScreen CONSTANT)
    // The user's own covers: the console cards show, take and clear theirs.
    Q_PROPERTY(tolvane::app::artwork::CustomArtworkStore* customArtwork READ customArtwork CONSTANT)
    // {id, label, symbol} of the four tabs, in order.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    // The tab the user picks (here or through Get Engine) eases in; one the page turns to after taking a core in
    // does not.
    Q_PROPERTY(QString activeTab READ activeTab WRITE setActiveTab NOTIFY activeTabChanged)
    Q_PROPERTY(bool tabChangeAnimated READ tabChangeAnimated NOTIFY tabChangeAnimatedChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    Q_PROPERTY(bool onlyReadyConsoles READ onlyReadyConsoles WRITE setOnlyReadyConsoles NOTIFY onlyReadyConsolesChanged)
    // The screenshot renderer's mode (the theme's entrance animations off), bound by the page.
    Q_PROPERTY(bool screenshotMode READ screenshotMode WRITE setScreenshotMode NOTIFY screenshotModeChanged)

    // The header.
    Q_PROPERTY(QString readyPillText READ readyPillText NOTIFY catalogChanged)
    Q_PROPERTY(bool showsReadyPill READ showsReadyPill NOTIFY activeTabChanged)
    Q_PROPERTY(bool showsFilterField READ showsFilterField NOTIFY activeTabChanged)

    // The play stage and the full-screen canvas.
    Q_PROPERTY(QString stageTitle READ stageTitle NOTIFY stageChanged)
    Q_PROPERTY(QString stageCaption READ stageCaption NOTIFY stageChanged)
    Q_PROPERTY(QString frameFacts READ frameFacts NOTIFY stageChanged)
    Q_PROPERTY(QString activeCoresText READ activeCoresText NOTIFY stageChanged)
    Q_PROPERTY(QString legendText READ legendText NOTIFY stageChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY stageChanged)
    // "still", "live", "busy" or "idle".
    Q_PROPERTY(QString picture READ picture NOTIFY stageChanged)
    // {label, key, active} of the demo pills.
    Q_PROPERTY(QVariantList demoPills READ demoPills NOTIFY stageChanged)

    // The consoles tab: {family, count, cards: [{id, title, ready, subtitle, actionWord, accentAction, artKey}]}.
    Q_PROPERTY(QVariantList gridSections READ gridSections NOTIFY gridChanged)
    // The core registry: {id, name, tier, version, detail, available, stateWord}.
    Q_PROPERTY(QVariantList registryRows READ registryRows NOTIFY registryChanged)

    // The inspector: the scan results card, its rows {path, title, systemName, gameID, sizeText, detail,
    // encrypted}, and the details card: "plan", "inspection" or "guide" with its {label, value} lines.
    Q_PROPERTY(bool showsScanResults READ showsScanResults NOTIFY inspectorChanged)
    Q_PROPERTY(QVariantList scannedRows READ scannedRows NOTIFY inspectorChanged)
    Q_PROPERTY(QString detailKind READ detailKind NOTIFY inspectorChanged)
    Q_PROPERTY(QVariantList detailLines READ detailLines NOTIFY inspectorChanged)

    // The downloads tab: the header {pillText, pillAllReady, missing, allTitle, allEnabled}, the groups {family,
    // badge, complete, rows: [{id, name, badge, installed, sizeText, systemsLine, status, statusTone, dotTone,
    // trailing}]} with each row's status from the host's downloads, and the sentence of an empty result.
    Q_PROPERTY(QVariantMap downloadsHeader READ downloadsHeader NOTIFY downloadsChanged)
    Q_PROPERTY(QVariantList downloadGroups READ downloadGroups NOTIFY downloadsChanged)
    Q_PROPERTY(bool hasDownloadMatches READ hasDownloadMatches NOTIFY downloadsChanged)
    Q_PROPERTY(QString noDownloadMatchText READ noDownloadMatchText NOTIFY downloadsChanged)

public:
    struct Models {
        emulation::ZentarisEngine& engine;
        cinema::GameFullScreenController& fullScreen;
        artwork::CustomArtworkStore& customArtwork;
        launch::PlaytimeTracker& playtime;
        const MachineFacts& machine;
    };

    ConsolesWorkspaceModel(Models models, ConsolesSessions sessions, QObject* parent = nullptr);
    ~ConsolesWorkspaceModel() override;

    emulation::ZentarisEngine* engine() { return &engine_; }
    cinema::GameFullScreenController* fullScreen() { return &models_.fullScreen; }
    artwork::CustomArtworkStore* customArtwork() { return &models_.customArtwork; }
    static QVariantList tabs();
    QString activeTab() const { return activeTab_; }
    void setActiveTab(const QString& tab);
    bool tabChangeAnimated() const { return tabChangeAnimated_; }
    QString filterText() const { return filterText_; }
    void setFilterText(const QString& text);
    bool onlyReadyConsoles() const { return onlyReadyConsoles_; }
    void setOnlyReadyConsoles(bool on);
    bool screenshotMode() const { return screenshotMode_; }
    void setScreenshotMode(bool on);

    QString readyPillText() const;
    bool showsReadyPill() const;
    bool showsFilterField() const;

    QString stageTitle() const;
    QString stageCaption() const;
    QString frameFacts() const;
    QString activeCoresText() const;
    QString legendText() const;
    QString busyText() const;
    QString picture() const;
    QVariantList demoPills() const;

    QVariantList gridSections() const;
    QVariantList registryRows() const;

    bool showsScanResults() const;
    QVariantList scannedRows() const;
    QString detailKind() const;
    QVariantList detailLines() const;

    QVariantMap downloadsHeader() const;
    QVariantList downloadGroups() const;
    bool hasDownloadMatches() const;
    QString noDownloadMatchText() const;

    // The page shows in `window` (the main window, which gets the keyboard filter) or goes.
    Q_INVOKABLE void appear(QObject* window);
    Q_INVOKABLE void disappear();
    bool isShown() const { return shown_; }
    // Back to the view state a new page starts from: the first tab, shown without easing, no filter, every console.
    Q_INVOKABLE void returnToStart();

    // A click on a console card (see CardAction); a ready system without a demo or engine asks for a game file
    // through gamePanelRequested.
    Q_INVOKABLE void activateCard(const QString& systemID);
    // Whether a drag carries a local file for the host; a web link does not.
    Q_INVOKABLE bool takesDrop(const QList<QUrl>& urls) const;
    // Hands the first local file of a drop to the host; false when the drop held none.
    Q_INVOKABLE bool handleDrop(const QList<QUrl>& urls);
    // What the two choosers picked: a game (or anything the host takes) and a core or emulator program.
    Q_INVOKABLE void openChosenGame(const QUrl& file);
    Q_INVOKABLE void installChosenCore(const QUrl& file);
    // The inspector: scans of the usual folders or one chosen folder, and one found game inspected or booted.
    Q_INVOKABLE void scanUsualFolders();
    Q_INVOKABLE void scanChosenFolder(const QUrl& folder);
    Q_INVOKABLE void inspectGame(const QString& path);
    Q_INVOKABLE void bootGame(const QString& path);
    // The full-screen stage, with the main window in the desktop's full screen too when asked; the window alone.
    Q_INVOKABLE void enterStageFullScreen(bool withWindow);
    Q_INVOKABLE void toggleWindowFullScreen();

signals:
    void activeTabChanged();
    void tabChangeAnimatedChanged();
    void filterTextChanged();
    void onlyReadyConsolesChanged();
    void screenshotModeChanged();
    void catalogChanged();
    void stageChanged();
    void gridChanged();
    void registryChanged();
    void inspectorChanged();
    void downloadsChanged();
    void gamePanelRequested();

private:
    void showTab(const QString& tab, bool animated);
    void followRunning();
    void followSession();
    void beginTracking();
    void endTracking();
    void openInHost(const QString& path);

    Models models_;
    ConsolesSessions sessions_;
    emulation::ZentarisEngine& engine_;
    QString activeTab_ = QStringLiteral("consoles");
    bool tabChangeAnimated_ = false;
    QString filterText_;
    bool onlyReadyConsoles_ = false;
    bool screenshotMode_ = false;
    bool shown_ = false;
    std::unique_ptr<ConsoleKeyFilter> keyFilter_;
    QPointer<QObject> keyWindow_;
};

}  // namespace tolvane::app::consoles
