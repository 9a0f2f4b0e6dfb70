#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalCoverLoader.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/kit/LocalGameDetail.h"
#include "app/library/CatalogueModel.h"
#include "app/library/ExternalStoreGamesModel.h"
#include "app/library/LibraryFilter.h"
#include "app/library/LibraryList.h"
#include "app/library/SteamLibrary.h"
#include "app/library/WindowsProgramsModel.h"
#include "app/librarypage/LibraryInputs.h"
#include "app/librarypage/SteamGameDetail.h"
#include "app/librarypage/SteamGameInspector.h"
#include "app/offline/OfflineBadges.h"
#include "app/optimize/OptimizerModel.h"
#include "core/offline/OfflineRules.h"

namespace tolvane::app {

// The library page's model: the current filter, the pills with their counts, the five lists the panes draw
// (the Steam games of the filter, the store catalogue, the imported games, the other stores' games and the
// bottles' programs, each narrowed by the search text and kept in its source's order), the per-game
// facts of the Steam cards as roles, and which pane or empty state the page shows. Built by the route with the
// page; it keeps no state beyond the page's filter.
class LibraryModel : public QObject {
    Q_OBJECT
    // The sub-models the panes draw from, and the pictures they show.
    Q_PROPERTY(tolvane::app::SteamLibrary* steamLibrary READ steamLibrary CONSTANT)
    Q_PROPERTY(tolvane::app::optimize::OptimizerModel* optimizer READ optimizer CONSTANT)
    Q_PROPERTY(tolvane::app::cinema::GameFullScreenController* fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(tolvane::app::OfflineBadges* offlineBadges READ offlineBadges CONSTANT)
    Q_PROPERTY(tolvane::app::artwork::CustomArtworkStore* customArtwork READ customArtwork CONSTANT)
    Q_PROPERTY(tolvane::app::artwork::LocalCoverLoader* localCovers READ localCovers CONSTANT)
    Q_PROPERTY(QStringList addGameNameFilters READ addGameNameFilters CONSTANT)
    // The store's import and refresh as they progress.
    Q_PROPERTY(bool isImportingGame READ isImportingGame NOTIFY importStateChanged)
    Q_PROPERTY(QString importStatusMessage READ importStatusMessage NOTIFY importStateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY refreshStateChanged)
    Q_PROPERTY(int refreshRevision READ refreshRevision NOTIFY refreshStateChanged)
    Q_PROPERTY(QString filter READ filterRaw WRITE setFilterRaw NOTIFY filterChanged)
    Q_PROPERTY(QStringList visibleFilters READ visibleFilters NOTIFY visibleFiltersChanged)
    // One entry per visible filter: {filter, count}.
    Q_PROPERTY(QVariantList pills READ pills NOTIFY pillsChanged)
    Q_PROPERTY(bool showsSteamGames READ showsSteamGames NOTIFY filterChanged)
    // "store", "custom", "noEngine", "emptyLibrary", "games" or "noMatch".
    Q_PROPERTY(QString mainPane READ mainPane NOTIFY mainPaneChanged)
    Q_PROPERTY(QString noMatchSymbol READ noMatchSymbol NOTIFY noMatchChanged)
    Q_PROPERTY(QString noMatchTitle READ noMatchTitle NOTIFY noMatchChanged)
    Q_PROPERTY(QString noMatchSubtitle READ noMatchSubtitle NOTIFY noMatchChanged)
    // One entry per PC store launcher: {title, symbol}.
    Q_PROPERTY(QVariantList launcherItems READ launcherItems NOTIFY launcherItemsChanged)
    // The catalogue header's explanation, worded for this machine.
    Q_PROPERTY(QString catalogueInfoMessage READ catalogueInfoMessage CONSTANT)
    Q_PROPERTY(tolvane::app::LibraryList* games READ games CONSTANT)
    Q_PROPERTY(tolvane::app::LibraryList* storeCatalog READ storeCatalog CONSTANT)
    Q_PROPERTY(tolvane::app::LibraryList* importedGames READ importedGames CONSTANT)
    Q_PROPERTY(tolvane::app::LibraryList* externalStoreGames READ externalStoreGames CONSTANT)
    Q_PROPERTY(tolvane::app::LibraryList* standalonePrograms READ standalonePrograms CONSTANT)
    // The inspector column's model for the selected Steam game, and the detail modal's for a catalogue title.
    Q_PROPERTY(tolvane::app::SteamGameInspector* inspector READ inspector CONSTANT)
    Q_PROPERTY(tolvane::app::SteamGameDetail* detail READ detail CONSTANT)
    // The detail sheet's model of the imported game the page inspects.
    Q_PROPERTY(tolvane::app::LocalGameDetail* localDetail READ localDetail CONSTANT)

public:
    // The roles the page adds to each Steam game.
    enum SteamGameRole {
        TunableRole = Qt::UserRole + 100,
        RunningRole,
        SelectedRole,
        OverriddenRole,
        StatusBadgeRole,
        DownloadBadgeRole,
        DownloadProgressTextRole,
        SizeTextRole,
        PlayMinutesRole,
        PlaytimeTextRole,
        AchievementTextRole,
        AchievementPercentRole,
    };
    // The roles the page adds to each catalogue title.
    // The card's first button: its action ("play", "install", or empty for none) and its title.
    enum CatalogueRole { PrimaryActionRole = Qt::UserRole + 200, PrimaryTitleRole };
    // The roles the page adds to each imported game.
    enum ImportedGameRole {
        ArtKeyRole = Qt::UserRole + 300,
        FallbackSymbolRole,
        KindBadgeRole,
        TagLineRole,
        OffersSteamSyncRole,
        StartTitleRole,
        StartSymbolRole,
        // Its disc image's mount point exists on disk.
        DiscMountedRole,
        // The row's progress badge: "completion", "verified" or empty for none; its text; its symbol's colour name.
        ProgressKindRole,
        ProgressTextRole,
        ProgressTintRole,
        // Its local play time ("1.5 hrs"), empty below one minute.
        LocalPlaytimeTextRole,
    };

    // A game's offline verdict, when one is known.
    using OfflineVerdicts = std::function<std::optional<offline::OfflineVerdict>(std::uint32_t appID)>;
    // The offline catalogue's verdicts (its measured exceptions included).
    static OfflineVerdicts catalogueVerdicts();

    LibraryModel(LibraryInputs inputs, LibraryFilter initialFilter, OfflineVerdicts verdicts = catalogueVerdicts(),
                 QObject* parent = nullptr);

    SteamLibrary* steamLibrary() const { return &inputs_.inspector.library; }
    optimize::OptimizerModel* optimizer() const { return &inputs_.inspector.optimizer; }
    cinema::GameFullScreenController* fullScreen() const { return &inputs_.fullScreen; }
    OfflineBadges* offlineBadges() const { return inputs_.offlineBadges; }
    static artwork::CustomArtworkStore* customArtwork() { return &artwork::CustomArtworkStore::shared(); }
    static artwork::LocalCoverLoader* localCovers() { return &artwork::LocalCoverLoader::shared(); }
    QStringList addGameNameFilters() const { return inputs_.addGameNameFilters; }
    bool isImportingGame() const { return inputs_.state.isImportingGame(); }
    QString importStatusMessage() const { return inputs_.state.importStatusMessage(); }
    bool isRefreshing() const { return inputs_.state.isRefreshing(); }
    int refreshRevision() const { return inputs_.state.refreshRevision(); }
    LibraryFilter filter() const { return filter_; }
    void setFilter(LibraryFilter filter);
    QString filterRaw() const;
    // Texts that name no filter are ignored.
    void setFilterRaw(const QString& raw);
    std::vector<LibraryFilter> visibleFilterList() const;
    QStringList visibleFilters() const;
    int badgeCount(LibraryFilter filter) const;
    // The number on a pill; 0 for a text that names no filter.
    Q_INVOKABLE int badgeCount(const QString& filter) const;
    QVariantList pills() const;
    bool showsSteamGames() const { return app::showsSteamGames(filter_); }
    QString mainPane() const;
    QString noMatchSymbol() const;
    QString noMatchTitle() const;
    QString noMatchSubtitle() const;
    QVariantList launcherItems() const;
    static QString catalogueInfoMessage();

    LibraryList* games() { return games_.get(); }
    LibraryList* storeCatalog() { return storeCatalog_.get(); }
    LibraryList* importedGames() { return importedGames_.get(); }
    LibraryList* externalStoreGames() { return externalStoreGames_.get(); }
    LibraryList* standalonePrograms() { return standalonePrograms_.get(); }
    SteamGameInspector* inspector() { return &inspector_; }
    SteamGameDetail* detail() { return &detail_; }
    LocalGameDetail* localDetail() { return &localDetail_; }

    // The filter All and no search.
    Q_INVOKABLE void showAllGames();

    // The page's operations that are not its own, named as the panes, sheets and panels call them.
    Q_INVOKABLE void playGameValue(const QVariant& appID, bool optimizeFirst) {
        inputs_.actions.play.playGame(appID, optimizeFirst);
    }
    Q_INVOKABLE void stopRunningGameFromView() { inputs_.actions.play.stopRunningGame(); }
    Q_INVOKABLE void launchImportedGameWithID(const QString& id) { inputs_.actions.play.launchImportedGame(id); }
    Q_INVOKABLE void launchExternalStoreGameWithID(const QString& id) {
        inputs_.actions.play.launchExternalStoreGame(id);
    }
    Q_INVOKABLE void launchStandaloneWithID(const QString& id) { inputs_.actions.play.launchStandalone(id); }
    Q_INVOKABLE void installFromSteamStoreValue(const QVariant& appID, const QString& title) {
        inputs_.actions.installFromSteamStore(appID, title);
    }
    Q_INVOKABLE void openInSteamStoreValue(const QVariant& appID) { inputs_.actions.openInSteamStore(appID); }
    Q_INVOKABLE void toggleSavedKey(const QString& key) { inputs_.actions.toggleSavedKey(key); }
    Q_INVOKABLE void syncLocalGameToSteam(const QString& id) { inputs_.actions.syncLocalGameToSteam(id); }
    Q_INVOKABLE void syncAllLocalGamesToSteam() { inputs_.actions.syncAllLocalGamesToSteam(); }
    Q_INVOKABLE void rebuildLocalGameBundle(const QString& id) { inputs_.actions.rebuildLocalGameBundle(id); }
    Q_INVOKABLE void backupAllSavesToVaultNow() { inputs_.actions.backupAllSavesToVault(); }
    Q_INVOKABLE void importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported = QJSValue()) {
        inputs_.actions.importLocalFiles(urls, onImported);
    }
    Q_INVOKABLE void revealImportedGame(const QString& id) { inputs_.actions.revealImportedGame(id); }
    Q_INVOKABLE void removeImportedGame(const QString& id) { inputs_.actions.removeImportedGame(id); }
    Q_INVOKABLE void ejectDisc(const QString& id) { inputs_.actions.ejectDisc(id); }
    Q_INVOKABLE void refreshEverything(bool userInitiated) { inputs_.actions.refreshEverything(userInitiated); }
    Q_INVOKABLE void openOrDownloadLauncher(int index) { inputs_.actions.openOrDownloadLauncher(index); }
    Q_INVOKABLE void openSteamInBottle() { inputs_.actions.openSteamInBottle(); }
    Q_INVOKABLE void showSection(const QString& section) { inputs_.actions.showSection(section); }

signals:
    void filterChanged();
    void visibleFiltersChanged();
    void pillsChanged();
    void mainPaneChanged();
    void noMatchChanged();
    void launcherItemsChanged();
    void importStateChanged();
    void refreshStateChanged();

private:
    void refreshSteamFacts();
    void refreshTunable();
    void refreshCounts();
    void applySearch();
    void announceDerived();
    const SteamLibrary& steam() const { return std::as_const(inputs_.inspector.library); }
    const AppModel& appModel() const { return inputs_.inspector.appModel; }
    const SteamAccountData& account() const { return inputs_.inspector.account; }
    const GameQueries& queries() const { return inputs_.inspector.queries; }
    bool passesGate(int sourceRow) const;
    // Works offline or needs only a first sign-in.
    bool isOfflineReady(std::uint32_t appID) const;
    bool isRunning(std::size_t sourceRow) const;
    QVariant steamGameRole(int sourceRow, int role) const;
    QVariant catalogueRole(int sourceRow, int role) const;
    QVariant importedGameRole(int sourceRow, int role) const;

    LibraryInputs inputs_;
    LibraryFilter filter_;
    OfflineVerdicts verdicts_;
    CatalogueModel catalogue_;
    ExternalStoreGamesModel externalGames_;
    WindowsProgramsModel programs_;
    // The app ids whose settings file the optimizer can write in the bottle in use: asked of the bottle once per
    // rescan and bottle change, not per game or redraw.
    std::set<std::uint32_t> tunableIDs_;
    int offlineCount_ = 0;
    int tunedCount_ = 0;
    QVariantList pills_;
    QStringList visibleFilters_;
    QString mainPane_;
    QString noMatchSubtitle_;
    // After the models they list.
    std::unique_ptr<LibraryList> games_;
    std::unique_ptr<LibraryList> storeCatalog_;
    std::unique_ptr<LibraryList> importedGames_;
    std::unique_ptr<LibraryList> externalStoreGames_;
    std::unique_ptr<LibraryList> standalonePrograms_;
    SteamGameInspector inspector_;
    SteamGameDetail detail_;
    LocalGameDetail localDetail_;
};

}  // namespace tolvane::app
