#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/kit/LocalGameDetail.h"
#include "app/library/CatalogueModel.h"
#include "app/library/ExternalStoreGamesModel.h"
#include "app/library/LibraryFilter.h"
#include "app/library/LibraryList.h"
#include "app/library/SteamGameDetail.h"
#include "app/library/SteamGameInspector.h"
#include "app/library/WindowsProgramsModel.h"
#include "app/store/TolvaneStore.h"
#include "core/offline/OfflineRules.h"

namespace tolvane::app {

// The library page's model: the current filter, the pills with their counts, the five lists the panes draw
// (the Steam games of the filter, the store catalogue, the imported games, the other stores' games and the
// bottles' programs, each narrowed by the store's search text and kept in its source's order), the per-game
// facts of the Steam cards as roles, and which pane or empty state the page shows. Built by the route with the
// page; it keeps no state beyond the page's filter.
class LibraryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvane::app::TolvaneStore* store READ store CONSTANT)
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

    LibraryModel(TolvaneStore& store, LibraryFilter initialFilter, OfflineVerdicts verdicts = catalogueVerdicts(),
                 QObject* parent = nullptr);

    TolvaneStore* store() { return &store_; }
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

signals:
    void filterChanged();
    void visibleFiltersChanged();
    void pillsChanged();
    void mainPaneChanged();
    void noMatchChanged();
    void launcherItemsChanged();

private:
    void refreshSteamFacts();
    void refreshTunable();
    void refreshCounts();
    void applySearch();
    void announceDerived();
    const SteamLibrary& steam() const { return std::as_const(store_).steamLibrary(); }
    bool passesGate(int sourceRow) const;
    // Works offline or needs only a first sign-in.
    bool isOfflineReady(std::uint32_t appID) const;
    bool isRunning(std::size_t sourceRow) const;
    QVariant steamGameRole(int sourceRow, int role) const;
    QVariant catalogueRole(int sourceRow, int role) const;
    QVariant importedGameRole(int sourceRow, int role) const;

    TolvaneStore& store_;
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
