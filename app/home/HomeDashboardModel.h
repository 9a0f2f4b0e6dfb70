#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalCoverLoader.h"
#include "app/home/HomeEntryList.h"
#include "app/home/HomeInputs.h"
#include "app/home/HomeLists.h"
#include "app/home/HomeRules.h"
#include "app/home/ShelfFilter.h"
#include "app/kit/LocalGameDetail.h"
#include "app/librarypage/SteamGameDetail.h"
#include "app/offline/OfflineBadges.h"

namespace tolvane::app::home {

// The home page's model, one per page: the page state (spotlight position, shelf, layout, full gallery, the three
// discovery filters, the inspected Steam game and the inspected imported game) and every list the page shows, as list
// models. The lists are derived from the inputs once per published change (changes that arrive together fold into one
// derivation) and picked anew once per change of the page state; nothing is derived while drawing or hovering. Which
// card is hovered stays with the view.
class HomeDashboardModel : public QObject {
    Q_OBJECT
    // The pictures the cards draw: the user's own artwork and the imported games' covers.
    Q_PROPERTY(tolvane::app::artwork::CustomArtworkStore* customArtwork READ customArtwork CONSTANT)
    Q_PROPERTY(tolvane::app::artwork::LocalCoverLoader* localCovers READ localCovers CONSTANT)
    Q_PROPERTY(tolvane::app::OfflineBadges* offlineBadges READ offlineBadges CONSTANT)
    Q_PROPERTY(QStringList addGameNameFilters READ addGameNameFilters CONSTANT)
    Q_PROPERTY(tolvane::app::SteamGameDetail* detail READ detail CONSTANT)
    // The detail sheet's model of the inspected imported game: its gameID is the page's inspected imported game.
    Q_PROPERTY(tolvane::app::LocalGameDetail* localDetail READ localDetail CONSTANT)
    Q_PROPERTY(tolvane::app::RecordListModelBase* spotlightItems READ spotlightItems CONSTANT)
    // The shelf's cells after the discovery filters, in the page's order (shelfItems and visibleImportedGames
    // together): each row's `kind` is "steam" or "imported".
    Q_PROPERTY(tolvane::app::RecordListModelBase* shelfCells READ shelfCells CONSTANT)
    Q_PROPERTY(int spotlightIndex READ spotlightIndex WRITE setSpotlightIndex NOTIFY spotlightIndexChanged)
    // The active entry's roles by name; empty without spotlight entries.
    Q_PROPERTY(QVariantMap activeSpotlight READ activeSpotlight NOTIFY activeSpotlightChanged)
    // The clamped position of the active entry; -1 without entries.
    Q_PROPERTY(int activeSpotlightPosition READ activeSpotlightPosition NOTIFY activeSpotlightChanged)
    // Up to three entries from the stored position on, wrapping: {position, appID, title, current}.
    Q_PROPERTY(QVariantList upNext READ upNext NOTIFY activeSpotlightChanged)
    Q_PROPERTY(QString shelfMode READ shelfModeText WRITE setShelfModeText NOTIFY shelfModeChanged)
    Q_PROPERTY(QString shelfTitle READ shelfTitle NOTIFY shelfModeChanged)
    Q_PROPERTY(bool ranked READ ranked NOTIFY shelfModeChanged)
    Q_PROPERTY(QString galleryLayout READ galleryLayoutText WRITE setGalleryLayoutText NOTIFY galleryLayoutChanged)
    Q_PROPERTY(bool isFullPageGallery READ isFullPageGallery WRITE setFullPageGallery NOTIFY fullPageGalleryChanged)
    Q_PROPERTY(QString selectedGenre READ selectedGenre WRITE setSelectedGenre NOTIFY discoveryFiltersChanged)
    Q_PROPERTY(
        QString selectedCollection READ selectedCollection WRITE setSelectedCollection NOTIFY discoveryFiltersChanged)
    Q_PROPERTY(QString selectedControl READ selectedControl WRITE setSelectedControl NOTIFY discoveryFiltersChanged)
    Q_PROPERTY(bool hasActiveDiscoveryFilters READ hasActiveDiscoveryFilters NOTIFY discoveryFiltersChanged)
    // The shelf chips: {mode, count}, the counts before the discovery filters.
    Q_PROPERTY(QVariantList shelfChips READ shelfChips NOTIFY countsChanged)
    // The shelf's entries and imported games after the filters.
    Q_PROPERTY(int shelfTotal READ shelfTotal NOTIFY shelfChanged)
    // "<total> total" under Most Played once anything was played; empty otherwise.
    Q_PROPERTY(QString totalPlaytimeText READ totalPlaytimeText NOTIFY totalPlaytimeChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY discoveryFiltersChanged)
    // The filter strip's choices: {id, text, symbol} in declaration order.
    Q_PROPERTY(QVariantList genreOptions READ genreOptions CONSTANT)
    Q_PROPERTY(QVariantList collectionOptions READ collectionOptions CONSTANT)
    Q_PROPERTY(QVariantList controlOptions READ controlOptions CONSTANT)
    // The Steam game whose detail modal is open, or null.
    Q_PROPERTY(QVariant inspectedAppID READ inspectedAppID NOTIFY inspectedChanged)
    // How many times the lists were derived: for tests and measurements.
    Q_PROPERTY(int derivations READ derivations NOTIFY derived)

public:
    enum EntryRole {
        AppIDRole = Qt::UserRole + 1,
        TitleRole,
        IsInstalledRole,
        IsBlockedRole,
        ScoreCaptionRole,
        ScoreMetricRole,
        ScoreTintRole,
        SummaryTextRole,
        PlatformLabelRole,
        EngineTagRole,
        SizeTextRole,
        PlaytimeTextRole,
        RankRole,
        TopRankRole,
        SavedRole,
        GameKeyRole,
        HoverKeyRole,
        StatusSymbolRole,
        StatusTintRole,
        StatusWhiteRole,
        AchievementTextRole,
        AchievementPercentRole,
        CardPrimarySymbolRole,
        CardPrimaryActionRole,
        RowActionRole,
        FooterHintRole,
        FooterSymbolRole,
        FooterTintRole,
        PrimaryActionRole,
        PrimaryTitleRole,
        PrimarySymbolRole,
        PrimaryEnabledRole,
        CoopBadgeRole,
        CoopBadgeIsCoopRole,
        CoopBadgeIsMultiplayerRole,
        // The shelf's cells alone: the kind of cell, and the imported games' own roles (title, keys, play time and
        // saved share the roles above).
        CellKindRole,
        GameIDRole,
        KindSymbolRole,
        BadgeTextRole,
        KindCaptionRole,
        RunningRole,
        TargetPathRole,
        WorkingDirectoryRole,
        NotesRole,
        ProgressTextRole,
        ProgressPercentRole,
    };

    HomeDashboardModel(HomeInputs inputs, bool startInFullGallery, ShelfFilter initialFilter,
                       QObject* parent = nullptr);

    static artwork::CustomArtworkStore* customArtwork();
    static artwork::LocalCoverLoader* localCovers();
    OfflineBadges* offlineBadges() const { return inputs_.offlineBadges; }
    QStringList addGameNameFilters() const { return inputs_.addGameNameFilters; }
    SteamGameDetail* detail() { return &detail_; }
    LocalGameDetail* localDetail() { return &localDetail_; }
    RecordListModelBase* spotlightItems() { return &spotlight_; }
    RecordListModelBase* shelfCells() { return &cells_; }
    const std::vector<SpotlightEntry>& spotlightEntries() const { return spotlight_.records(); }
    // The shelf's entries and imported games after the discovery filters.
    const std::vector<SpotlightEntry>& shelfItems() const { return shelfItems_; }
    const std::vector<ImportedRow>& visibleImportedGames() const { return visibleImported_; }
    const HomeLists& lists() const { return lists_; }

    int spotlightIndex() const { return spotlightIndex_; }
    void setSpotlightIndex(int index);
    const SpotlightEntry* activeEntry() const { return home::activeSpotlight(spotlight_.records(), spotlightIndex_); }
    QVariantMap activeSpotlight() const;
    int activeSpotlightPosition() const;
    QVariantList upNext() const;
    // The arrows: one step back or forward from the stored position, wrapping at either end.
    Q_INVOKABLE void stepSpotlight(int step);

    ShelfFilter shelfMode() const { return shelfMode_; }
    void setShelfMode(ShelfFilter mode);
    QString shelfModeText() const;
    void setShelfModeText(const QString& text);
    QString shelfTitle() const;
    bool ranked() const { return shelfMode_ == ShelfFilter::mostPlayed; }
    GalleryLayout galleryLayout() const { return galleryLayout_; }
    QString galleryLayoutText() const;
    void setGalleryLayoutText(const QString& text);
    bool isFullPageGallery() const { return fullPageGallery_; }
    void setFullPageGallery(bool on);

    const DiscoverySelection& discovery() const { return discovery_; }
    void setDiscovery(const DiscoverySelection& selection);
    QString selectedGenre() const;
    void setSelectedGenre(const QString& text);
    QString selectedCollection() const;
    void setSelectedCollection(const QString& text);
    QString selectedControl() const;
    void setSelectedControl(const QString& text);
    bool hasActiveDiscoveryFilters() const { return discovery_.isActive(); }
    Q_INVOKABLE void clearFilters();

    int galleryCount(ShelfFilter filter) const { return lists_.galleryCount(filter); }
    QVariantList shelfChips() const;
    int shelfTotal() const { return cells_.count(); }
    QString totalPlaytimeText() const;
    QString emptyMessage() const;
    static QVariantList genreOptions();
    static QVariantList collectionOptions();
    static QVariantList controlOptions();

    // Actions of the spotlight, the cards and rows (by their position in their list) -------------------------
    // The spotlight's primary button on the active entry.
    Q_INVOKABLE void runSpotlightPrimary();
    // Opens the detail modal of the active entry.
    Q_INVOKABLE void inspectActiveSpotlight();
    // A Steam cell of the shelf, by its position among the cells; other positions are ignored.
    Q_INVOKABLE void tapShelfEntry(int position);
    Q_INVOKABLE void runCardPrimary(int position);
    Q_INVOKABLE void runRowAction(int position);
    Q_INVOKABLE void inspectShelfEntry(int position);
    Q_INVOKABLE void closeInspector();
    // The hover key a card leaves behind (see hoverKeyAfterLeaving of the rules).
    Q_INVOKABLE static QString hoverAfterLeaving(const QString& current, const QString& leaving) {
        return hoverKeyAfterLeaving(current, leaving);
    }
    QVariant inspectedAppID() const;
    const std::optional<SpotlightEntry>& inspectedSteamEntry() const { return inspected_; }

    // The page's operations that are not its own, named as the sheets and the add panel call them.
    Q_INVOKABLE void playGameValue(const QVariant& appID, bool optimizeFirst);
    Q_INVOKABLE void stopRunningGameFromView();
    Q_INVOKABLE void launchImportedGameWithID(const QString& id);
    Q_INVOKABLE void installFromSteamStoreValue(const QVariant& appID, const QString& title);
    Q_INVOKABLE void openInSteamStoreValue(const QVariant& appID);
    Q_INVOKABLE void toggleSavedKey(const QString& key);
    Q_INVOKABLE void syncLocalGameToSteam(const QString& id);
    Q_INVOKABLE void rebuildLocalGameBundle(const QString& id);
    Q_INVOKABLE void backupAllSavesToVaultNow();
    Q_INVOKABLE void importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported = QJSValue());
    Q_INVOKABLE void showLibrary();

    // The grid's columns for an available width (see galleryColumns of the rules).
    Q_INVOKABLE static int gridColumns(qreal width) { return galleryColumns(width); }

    int derivations() const { return derivations_; }

signals:
    void spotlightIndexChanged();
    void activeSpotlightChanged();
    void shelfModeChanged();
    void galleryLayoutChanged();
    void fullPageGalleryChanged();
    void discoveryFiltersChanged();
    void countsChanged();
    // The total follows both the minutes and the shelf's mode.
    void totalPlaytimeChanged();
    void shelfChanged();
    void inspectedChanged();
    void derived();

private:
    // A published change of an input: the lists are derived once the changes that came with it are in.
    void scheduleDerivation();
    void derive();
    // Picks the shelf's rows for the page state.
    void pickShelf();
    // The rows' running, launching, play time or progress changed.
    void refreshRoles();
    QVariant entryRole(const SpotlightEntry& entry, int rank, int role) const;
    QVariant importedRole(const ImportedRow& row, int role) const;
    QVariant cellRole(const ShelfCell& cell, int role) const;
    void selectInLibrary(const SteamGame& game);
    void inspect(const SpotlightEntry& entry);
    const SpotlightEntry* shelfEntry(int position) const;

    HomeInputs inputs_;
    SteamGameDetail detail_;
    LocalGameDetail localDetail_;
    HomeLists lists_;
    HomeRowList<SpotlightEntry> spotlight_;
    HomeRowList<ShelfCell> cells_;
    std::vector<SpotlightEntry> shelfItems_;
    std::vector<ImportedRow> visibleImported_;
    int spotlightIndex_ = 0;
    ShelfFilter shelfMode_;
    GalleryLayout galleryLayout_ = GalleryLayout::grid;
    bool fullPageGallery_;
    DiscoverySelection discovery_;
    std::optional<SpotlightEntry> inspected_;
    bool derivationPending_ = false;
    int derivations_ = 0;
};

}  // namespace tolvane::app::home
