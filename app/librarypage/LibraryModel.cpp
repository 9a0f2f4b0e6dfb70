/*
 * Builds five searchable lists for the library page from the Steam games, the catalogue, the
 * imported games, the external store games and the found programs, and derives the filter pills,
 * the main pane and the no-match texts around them. The constructor fills its own source models,
 * wraps each source in a LibraryList and then connects change signals to the roles and counts they
 * affect. Pills, pane and subtitle are cached and announced on a difference. Refreshes run in a
 * fixed order: tunable ids, the Steam facts counted from them, the filter, then refreshCounts(),
 * which ends in announceDerived().
 */
#include "app/librarypage/LibraryModel.h"

#include <algorithm>

#include "app/artwork/ArtKeys.h"
#include "app/bottlescan/StandalonePrograms.h"
#include "app/bottlesteam/SteamFolders.h"
#include "app/crossover/EngineBottles.h"
#include "app/engine/AppModel.h"
#include "app/import/ImportedGameFacts.h"
#include "app/import/ImportedGamesModel.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/kit/LocalGameTagLine.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/launchers/PCLaunchers.h"
#include "app/library/LibraryRules.h"
#include "app/library/LibrarySearch.h"
#include "app/offline/OfflineCatalog.h"
#include "app/offline/OfflineStore.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/text/ByteCountText.h"
#include "core/catalogue/GameCatalog.h"
#include "core/steam/LocalConfig.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace {

// Takes the length from the view, so the bytes need no terminating null, and copies them, so the
// result may outlive the view.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// App ids become digits so that a search can match a typed id.
QString decimal(std::uint32_t appID) { return QString::number(appID); }

// An equal list is dropped without a signal, which spares bindings a rebuild. The member is stored
// before the signal goes out, because a directly connected slot reads the new value through the
// getter at once.
template <typename Owner>
void refreshOnChange(Owner* owner, QVariantList& member, QVariantList value, void (Owner::*changed)()) {
    if (member == value) return;
    member = std::move(value);
    emit(owner->*changed)();
}

}  // namespace

// The returned function asks the shared catalogue at every call and captures nothing, so a later
// catalogue entry is seen without replacing the function. An id without an entry gives no verdict,
// which isOfflineReady() counts as not ready.
LibraryModel::OfflineVerdicts LibraryModel::catalogueVerdicts() {
    return [](std::uint32_t appID) -> std::optional<offline::OfflineVerdict> {
        const std::optional<offline::OfflineEntry> entry = OfflineCatalog::shared().entry(appID);
        if (!entry) return std::nullopt;
        return entry->verdict;
    };
}

// The sub-models read `inputs_`, because the parameter has been moved from by then. Members
// initialise in the order of their declaration, so `inputs_` has to stay declared ahead of
// `inspector_`, `detail_` and `localDetail_`.
LibraryModel::LibraryModel(LibraryInputs inputs, LibraryFilter initialFilter, OfflineVerdicts verdicts, QObject* parent)
    : QObject(parent),
      inputs_(std::move(inputs)),
      filter_(initialFilter),
      verdicts_(std::move(verdicts)),
      inspector_(inputs_.inspector, SteamGameInspector::catalogueNotes(), this),
      detail_(inputs_.detail, SteamGameInspector::catalogueNotes(), this),
      localDetail_(inputs_.importedGames, inputs_.profile, {}, this) {
    // The source records and the Steam facts are filled before the lists exist, because the lists'
    // rules read them. refreshTunable() comes before refreshSteamFacts(), which counts the games
    // whose id is in the tunable set.
    externalGames_.setRecords(inputs_.standalone.externalStoreGames());
    programs_.setRecords(inputs_.standalone.programs());
    refreshTunable();
    refreshSteamFacts();

    // Each rule is handed a row of the source model, not of the filtered list, and indexes the
    // source without a range check. `fold` gives the text a search is matched against, `gate`
    // applies the current filter, and `extraRole` answers the roles named beside it. This is the
    // one list with a gate; the other four are narrowed by the search alone.
    games_ = std::make_unique<LibraryList>(
        *inputs_.inspector.library.gamesModel(),
        LibraryList::Rules{.fold =
                               [this](int row) {
                                   const SteamGame& game = steam().games()[static_cast<std::size_t>(row)];
                                   return librarysearch::foldFields(
                                       {game.name, decimal(game.appID), game.sourceEngine, game.installDir});
                               },
                           .gate = [this](int row) { return passesGate(row); },
                           .extraRoleNames = {{TunableRole, "isTunable"},
                                              {RunningRole, "isRunning"},
                                              {SelectedRole, "isSelected"},
                                              {OverriddenRole, "isOverridden"},
                                              {StatusBadgeRole, "statusBadge"},
                                              {DownloadBadgeRole, "downloadBadgeText"},
                                              {DownloadProgressTextRole, "downloadProgressText"},
                                              {SizeTextRole, "sizeText"},
                                              {PlayMinutesRole, "playMinutes"},
                                              {PlaytimeTextRole, "playtimeText"},
                                              {AchievementTextRole, "achievementText"},
                                              {AchievementPercentRole, "achievementPercent"}},
                           .extraRole = [this](int row, int role) { return steamGameRole(row, role); }});
    // A catalogue title can also be found by its engine, graphics API, status label or app id.
    storeCatalog_ = std::make_unique<LibraryList>(
        catalogue_, LibraryList::Rules{
                        .fold =
                            [this](int row) {
                                const catalogue::GameDefinition& definition =
                                    catalogue_.records()[static_cast<std::size_t>(row)];
                                return librarysearch::foldFields(
                                    {text(definition.title), text(definition.engineName), text(definition.graphicsAPI),
                                     statusLabelText(definition), decimal(definition.appID)});
                            },
                        .gate = {},
                        .extraRoleNames = {{PrimaryActionRole, "primaryAction"}, {PrimaryTitleRole, "primaryTitle"}},
                        .extraRole = [this](int row, int role) { return catalogueRole(row, role); }});
    // These roles depend on facts outside the record too, such as the profile's progress and the
    // tracked playtime, so the constructor announces those roles itself when such a fact changes.
    importedGames_ = std::make_unique<LibraryList>(
        inputs_.importedGames,
        LibraryList::Rules{
            .fold =
                [this](int row) {
                    const importer::ImportedGame& game =
                        std::as_const(inputs_.importedGames).games()[static_cast<std::size_t>(row)];
                    return librarysearch::foldFields({text(game.title), text(game.sourceExtension), text(game.notes)});
                },
            .gate = {},
            .extraRoleNames = {{ArtKeyRole, "artKey"},
                               {FallbackSymbolRole, "fallbackSymbol"},
                               {KindBadgeRole, "kindBadge"},
                               {TagLineRole, "tagLine"},
                               {OffersSteamSyncRole, "offersSteamSync"},
                               {StartTitleRole, "startTitle"},
                               {StartSymbolRole, "startSymbol"},
                               {DiscMountedRole, "discMounted"},
                               {ProgressKindRole, "progressKind"},
                               {ProgressTextRole, "progressText"},
                               {ProgressTintRole, "progressTint"},
                               {LocalPlaytimeTextRole, "playtimeText"}},
            .extraRole = [this](int row, int role) { return importedGameRole(row, role); }});
    externalStoreGames_ = std::make_unique<LibraryList>(
        externalGames_, LibraryList::Rules{.fold = [this](int row) {
            const stores::ExternalStoreGame& game = externalGames_.records()[static_cast<std::size_t>(row)];
            const QString title = text(game.title);
            const QString storeName = text(stores::displayName(game.store));
            // The bottle name is optional; without one the game is matched by its title and store
            // name alone.
            if (!game.bottleName) return librarysearch::foldFields({title, storeName});
            return librarysearch::foldFields({title, storeName, text(*game.bottleName)});
        }});
    standalonePrograms_ = std::make_unique<LibraryList>(
        programs_, LibraryList::Rules{.fold = [this](int row) {
            const WindowsProgram& program = programs_.records()[static_cast<std::size_t>(row)];
            return librarysearch::foldFields({program.name, program.folder, program.engineLabel});
        }});
    // The connections below report later changes only, so the search text the store already holds
    // is applied here once, and the pills, pane and subtitle get their first values.
    applySearch();
    refreshCounts();

    SteamLibrary* library = &inputs_.inspector.library;
    // Catalogue buttons depend on the matching Steam game, so a new Steam list can turn an install
    // button into a play button or back. The facts are recounted before refreshCounts() reads
    // them.
    connect(library, &SteamLibrary::gamesChanged, this, [this] {
        refreshSteamFacts();
        storeCatalog_->extraRolesChanged({PrimaryActionRole, PrimaryTitleRole});
        refreshCounts();
    });
    // A new selection changes the answer of the row that loses it as well as of the row that gains
    // it, so the role is announced without naming a row.
    connect(library, &SteamLibrary::selectedGameChanged, this, [this] { games_->extraRolesChanged({SelectedRole}); });
    // The status badge is computed from the running state as well, so both roles have to be
    // announced together.
    connect(&inputs_.inspector.appModel, &AppModel::runningChanged, this, [this] {
        games_->extraRolesChanged({RunningRole, StatusBadgeRole});
    });
    // A missing engine changes no count, just the choice of pane, so announceDerived() is enough.
    connect(&inputs_.inspector.appModel, &AppModel::windowsEngineMissingChanged, this, &LibraryModel::announceDerived);
    queries().watchGameOverrides(this, [this] { games_->extraRolesChanged({OverriddenRole}); });
    // Shared by the account's and the tracker's signals, since a change in either may alter a
    // Steam game's minutes. Imported games read local minutes only, so they are announced for the
    // tracker's signal alone.
    const auto replaytime = [this] { games_->extraRolesChanged({PlayMinutesRole, PlaytimeTextRole}); };
    connect(&inputs_.inspector.account, &SteamAccountData::steamPlaytimeChanged, this, replaytime);
    connect(&inputs_.inspector.playtime, &launch::PlaytimeTracker::localRecordsChanged, this, [this, replaytime] {
        replaytime();
        importedGames_->extraRolesChanged({LocalPlaytimeTextRole});
    });
    connect(&inputs_.inspector.account, &SteamAccountData::steamAchievementsChanged, this, [this] {
        games_->extraRolesChanged({AchievementTextRole, AchievementPercentRole});
    });
    // The order matters: the ids are rebuilt first, then the count that tests membership in them,
    // then the rows' role and filter, and the pills last. Counting first would publish a number
    // for the previous set. It runs when the active bottle changes and after the refreshes the
    // inspector's inputs report.
    const auto retune = [this] {
        refreshTunable();
        refreshSteamFacts();
        games_->extraRolesChanged({TunableRole});
        games_->refilter();
        refreshCounts();
    };
    connect(&inputs_.inspector.bottles, &EngineBottles::activeCrossOverBottleChanged, this, retune);
    // New verdicts change the Offline filter's members and count.
    connect(&OfflineStore::shared(), &OfflineStore::versionChanged, this, [this] {
        refreshSteamFacts();
        games_->refilter();
        refreshCounts();
    });
    // The profile may be null. importedGameRole() then answers with a default badge, so there is
    // no progress to follow.
    if (gamer::TolvaneProfileManager* profile = inputs_.profile) {
        const auto reprogress = [this] {
            importedGames_->extraRolesChanged({ProgressKindRole, ProgressTextRole, ProgressTintRole});
        };
        connect(profile, &gamer::TolvaneProfileManager::ledgerChanged, this, reprogress);
        connect(profile, &gamer::TolvaneProfileManager::vaultSaveRecordsChanged, this, reprogress);
    }
    inputs_.inspector.watchRefreshes(this, retune);
    inputs_.state.watchSearchQuery(this, [this] { applySearch(); });
    // Import and refresh changes are passed on as they come; unlike the pills and the pane, they
    // are not compared with an earlier value here.
    inputs_.state.watchImportState(this, [this] { emit importStateChanged(); });
    inputs_.state.watchRefreshState(this, [this] { emit refreshStateChanged(); });
    // The page's own copy is replaced before the counts run, because the standalone badge counts
    // that copy and not the scanner's list.
    connect(&inputs_.standalone, &StandalonePrograms::externalStoreGamesChanged, this, [this] {
        externalGames_.setRecords(inputs_.standalone.externalStoreGames());
        refreshCounts();
    });
    connect(&inputs_.standalone, &StandalonePrograms::programsChanged, this, [this] {
        programs_.setRecords(inputs_.standalone.programs());
        refreshCounts();
    });
    connect(&inputs_.importedGames, &RecordListModelBase::countChanged, this, &LibraryModel::refreshCounts);
    connect(&inputs_.launchers, &PCLaunchers::launchersChanged, this, &LibraryModel::launcherItemsChanged);
    // The number of rows left after search and filter decides between the `games` and `noMatch`
    // panes.
    connect(games_.get(), &RecordListModelBase::countChanged, this, &LibraryModel::announceDerived);
}

// `filter_` is assigned before refilter(), because passesGate() reads it. refreshCounts() comes
// last and may also remove a pill: leaving the downloading filter while nothing downloads takes
// that filter out of the list.
void LibraryModel::setFilter(LibraryFilter filter) {
    if (filter == filter_) return;
    filter_ = filter;
    games_->refilter();
    emit filterChanged();
    // The no-match card's symbol and title follow the filter.
    emit noMatchChanged();
    refreshCounts();
}

QString LibraryModel::filterRaw() const { return text(rawValue(filter_)); }

// A raw name that is no filter leaves the current one in place, without a signal.
void LibraryModel::setFilterRaw(const QString& raw) {
    if (const std::optional<LibraryFilter> filter = libraryFilterFromRaw(raw.toStdString())) setFilter(*filter);
}

// Keeps the order of `kAllLibraryFilters`, which thereby becomes the order of the pills.
std::vector<LibraryFilter> LibraryModel::visibleFilterList() const {
    std::vector<LibraryFilter> filters;
    for (const LibraryFilter filter : kAllLibraryFilters) {
        // Downloading is offered while something downloads, and stays while it is the current filter.
        if (filter == LibraryFilter::downloading && badgeCount(filter) == 0 && filter_ != filter) continue;
        filters.push_back(filter);
    }
    return filters;
}

// Returns what refreshCounts() last stored, so a binding reads the same list the last signal
// announced.
QStringList LibraryModel::visibleFilters() const { return visibleFilters_; }

// Counts ignore both the search and the current filter: with 40 Steam games and a search that
// leaves 3, the `all` pill still says 40. The offline and tuned numbers are cached by
// refreshSteamFacts(), which therefore has to run before the counts are published.
int LibraryModel::badgeCount(LibraryFilter filter) const {
    const std::vector<SteamGame>& games = steam().games();
    switch (filter) {
    case LibraryFilter::all: return static_cast<int>(games.size());
    case LibraryFilter::installed:
        return static_cast<int>(
            std::count_if(games.begin(), games.end(), [](const SteamGame& g) { return g.isPlayable(); }));
    case LibraryFilter::downloading:
        return static_cast<int>(std::count_if(games.begin(), games.end(), [](const SteamGame& g) {
            return g.installState == steam::InstallState::Downloading;
        }));
    case LibraryFilter::offlineReady: return offlineCount_;
    case LibraryFilter::autoTuned: return tunedCount_;
    case LibraryFilter::steamStore: return catalogue_.count();
    // Adds up the three sources behind this filter: 2 imported games, 3 external store games and 1
    // program give 6.
    case LibraryFilter::standalone: return inputs_.importedGames.count() + externalGames_.count() + programs_.count();
    }
    return 0;
}

// A name that is no filter counts as 0.
int LibraryModel::badgeCount(const QString& filter) const {
    const std::optional<LibraryFilter> known = libraryFilterFromRaw(filter.toStdString());
    return known ? badgeCount(*known) : 0;
}

QVariantList LibraryModel::pills() const { return pills_; }

QString LibraryModel::mainPane() const { return mainPane_; }

QString LibraryModel::noMatchSymbol() const {
    return filter_ == LibraryFilter::offlineReady ? QStringLiteral("wifi.slash")
                                                  : QStringLiteral("line.3.horizontal.decrease.circle");
}

QString LibraryModel::noMatchTitle() const {
    return filter_ == LibraryFilter::offlineReady ? QStringLiteral("No Offline-Ready Titles Match")
                                                  : QStringLiteral("No Games Match This Filter");
}

QString LibraryModel::noMatchSubtitle() const { return noMatchSubtitle_; }

// Built anew at each call in the order of launchers(). One item per launcher and that order must
// be kept, because `openOrDownloadLauncher` takes a position in this list.
QVariantList LibraryModel::launcherItems() const {
    QVariantList items;
    for (const PCLauncherStatus& status : std::as_const(inputs_.launchers).launchers()) {
        const bool installed = status.isInstalled();
        items.append(QVariantMap{
            {QStringLiteral("title"),
             status.entry.name + (installed ? QStringLiteral(" \u00B7 Ready") : QStringLiteral(" \u00B7 Download"))},
            {QStringLiteral("symbol"), installed ? status.entry.symbol : QStringLiteral("arrow.down.circle")}});
    }
    return items;
}

QString LibraryModel::catalogueInfoMessage() {
    return text(text::platformWordingOfFixedText(
        "Curated Windows and native macOS titles tested on Apple Silicon with one-click Steam install and verified "
        "D3DMetal, DXMT, or Native macOS settings."));
}

// The search is cleared in the store, not in the lists; they follow when the store's watch calls
// applySearch().
void LibraryModel::showAllGames() {
    setFilter(LibraryFilter::all);
    inputs_.state.setSearchQuery(QString());
}

// Rebuilds the set from nothing, so an id that lost its optimizer target drops out. An id may have
// several definitions: one tunable definition with a target is enough, and further ones are then
// skipped. The caller has to run refreshSteamFacts() afterwards, or the tuned count still belongs
// to the old set.
void LibraryModel::refreshTunable() {
    tunableIDs_.clear();
    const optimize::OptimizerModel* optimizer = &inputs_.inspector.optimizer;
    for (const catalogue::GameDefinition& definition : catalogue::definitions()) {
        if (!library::isTunable(definition) || tunableIDs_.contains(definition.appID)) continue;
        if (optimizer->target(definition.appID)) tunableIDs_.insert(definition.appID);
    }
}

// Counts entries of the Steam list in one pass, so badgeCount() can answer without asking for a
// verdict per game.
void LibraryModel::refreshSteamFacts() {
    offlineCount_ = 0;
    tunedCount_ = 0;
    for (const SteamGame& game : steam().games()) {
        if (isOfflineReady(game.appID)) ++offlineCount_;
        if (tunableIDs_.contains(game.appID)) ++tunedCount_;
    }
}

void LibraryModel::refreshCounts() {
    QVariantList pills;
    QStringList visible;
    for (const LibraryFilter filter : visibleFilterList()) {
        visible.append(text(rawValue(filter)));
        pills.append(QVariantMap{{QStringLiteral("filter"), text(rawValue(filter))},
                                 {QStringLiteral("count"), badgeCount(filter)}});
    }
    // The visible filters and the pills are compared separately, because a count can change while
    // the filters stay: downloads going from 2 to 1 change the pills, but the filter names remain
    // the same and are not announced.
    if (visible != visibleFilters_) {
        visibleFilters_ = visible;
        emit visibleFiltersChanged();
    }
    refreshOnChange(this, pills_, std::move(pills), &LibraryModel::pillsChanged);
    announceDerived();
}

// All five lists get the query, including those not on screen, so switching panes needs no new
// search. The lists must all exist by now. The derived values are refreshed even if no row count
// changes, because the subtitle quotes the typed text.
void LibraryModel::applySearch() {
    const QString query = librarysearch::normalisedQuery(inputs_.state.searchQuery());
    for (LibraryList* list : {games_.get(), storeCatalog_.get(), importedGames_.get(), externalStoreGames_.get(),
                              standalonePrograms_.get()}) {
        list->setQuery(query);
    }
    announceDerived();
}

// The first match wins. The store and custom panes are tested first, so they open without a
// Windows engine and without Steam games. A missing engine comes before an empty library, and
// `noMatch` is left for the case that Steam games exist but the search and filter keep none.
void LibraryModel::announceDerived() {
    QString pane;
    if (filter_ == LibraryFilter::steamStore) {
        pane = QStringLiteral("store");
    } else if (filter_ == LibraryFilter::standalone) {
        pane = QStringLiteral("custom");
    } else if (appModel().windowsEngineMissing()) {
        pane = QStringLiteral("noEngine");
    } else if (steam().games().empty()) {
        pane = QStringLiteral("emptyLibrary");
    } else if (games_->count() > 0) {
        pane = QStringLiteral("games");
    } else {
        pane = QStringLiteral("noMatch");
    }
    if (pane != mainPane_) {
        mainPane_ = pane;
        emit mainPaneChanged();
    }
    // The subtitle shows the search as typed, but only a search that is one after trimming counts as one.
    const QString typed = inputs_.state.searchQuery();
    // The typed text is quoted unchanged, so a trailing space stays inside the quotation marks,
    // while a search of spaces alone gets the general hint.
    const QString subtitle = librarysearch::normalisedQuery(typed).isEmpty()
                                 ? QStringLiteral("Try switching back to All games or rescanning your Steam library.")
                                 : QStringLiteral("No games matched \u201C") + typed + QStringLiteral("\u201D under ") +
                                       filterRaw() + QLatin1Char('.');
    // Without a search the subtitle is the same under every filter, so this comparison would miss
    // a change of symbol or title; setFilter() announces those itself.
    if (subtitle != noMatchSubtitle_) {
        noMatchSubtitle_ = subtitle;
        emit noMatchChanged();
    }
}

// Reads `filter_`, the verdicts and the tunable ids as they are at the call, so whatever changes
// one of them has to call refilter() on the Steam list.
bool LibraryModel::passesGate(int sourceRow) const {
    const SteamGame& game = steam().games()[static_cast<std::size_t>(sourceRow)];
    switch (filter_) {
    case LibraryFilter::all: return true;
    case LibraryFilter::installed: return game.isPlayable();
    case LibraryFilter::downloading: return game.installState == steam::InstallState::Downloading;
    case LibraryFilter::offlineReady: return isOfflineReady(game.appID);
    case LibraryFilter::autoTuned: return tunableIDs_.contains(game.appID);
    // These two filters show other panes, so no Steam row passes.
    case LibraryFilter::steamStore:
    case LibraryFilter::standalone: return false;
    }
    return false;
}

// A missing verdict equals neither value, so an unknown game is not ready. A game that needs one
// sign-in first does count as ready.
bool LibraryModel::isOfflineReady(std::uint32_t appID) const {
    const std::optional<offline::OfflineVerdict> verdict = verdicts_(appID);
    return verdict == offline::OfflineVerdict::WorksOffline || verdict == offline::OfflineVerdict::NeedsFirstSignIn;
}

bool LibraryModel::isRunning(std::size_t sourceRow) const {
    const AppModel& appModel = this->appModel();
    return library::isRunningGame(steam().games()[sourceRow], appModel.runningGame(), appModel.running());
}

// Answers are computed at each request and not cached. An input that lives outside the game's
// record therefore needs a connection in the constructor that announces its role, or views keep
// showing the old answer.
QVariant LibraryModel::steamGameRole(int sourceRow, int role) const {
    const auto row = static_cast<std::size_t>(sourceRow);
    const SteamGame& game = steam().games()[row];
    switch (role) {
    case TunableRole: return tunableIDs_.contains(game.appID);
    case RunningRole: return isRunning(row);
    case SelectedRole: {
        // selectedGame() falls back to the optimizer's game and then to a first choice, so a row
        // can be selected though no id was chosen. Ids are compared, not addresses, because the
        // optimizer's record is separate from the list's.
        const SteamGame* selected = steam().selectedGame();
        return selected != nullptr && selected->appID == game.appID;
    }
    case OverriddenRole: {
        return !inputs_.inspector.gameOverride(game.appID).isEmpty();
    }
    case StatusBadgeRole:
        switch (library::steamStatusBadge(game, isRunning(row))) {
        case library::SteamStatusBadge::downloading: return QStringLiteral("downloading");
        case library::SteamStatusBadge::running: return QStringLiteral("running");
        case library::SteamStatusBadge::none: return QString();
        }
        return QString();
    case DownloadBadgeRole: return game.downloadBadgeText().value_or(QString());
    case DownloadProgressTextRole: return game.downloadProgressText().value_or(QString());
    // A size of 0 gives an empty text instead of a formatted zero.
    case SizeTextRole: return game.sizeBytes == 0 ? QString() : fileByteCountText(game.sizeBytes);
    case PlayMinutesRole:
    case PlaytimeTextRole: {
        // The number is given even when it is 0, while the text starts at one minute: 0 gives an
        // empty string, 1 is formatted.
        const std::int64_t minutes = queries().playtimeMinutes(game.appID);
        if (role == PlayMinutesRole) return QVariant::fromValue(static_cast<qint64>(minutes));
        return minutes >= 1 ? QString::fromStdString(steam::formatMinutes(minutes)) : QString();
    }
    case AchievementTextRole:
    case AchievementPercentRole: {
        // The iterator is compared with the end() of a second call, so steamAchievements() has to
        // return a reference to one lasting map; a copy would make the comparison invalid.
        const auto found = account().steamAchievements().find(game.appID);
        // The end() test must come first, since it keeps the later tests from reading a missing
        // entry. With 0 of 20 unlocked nothing is shown; from 1 of 20 on the percentage is.
        const bool shown = found != account().steamAchievements().end() && found->second.totalCount > 0 &&
                           found->second.unlockedCount > 0;
        if (role == AchievementPercentRole) {
            return shown ? QVariant::fromValue(static_cast<qint64>(found->second.roundedPercent())) : QVariant();
        }
        return shown ? QString::fromStdString(found->second.formattedPercent()) : QString();
    }
    default: return {};
    }
}

// Action and title come from the same button value, so they cannot disagree. Both play buttons
// share the action `play`, and the title is still looked up for the exact button.
QVariant LibraryModel::catalogueRole(int sourceRow, int role) const {
    const catalogue::GameDefinition& definition = catalogue_.records()[static_cast<std::size_t>(sourceRow)];
    // The first Steam game of the id answers for the title.
    const library::CataloguePrimaryButton button =
        library::cataloguePrimaryButton(definition, steam().find(definition.appID));
    switch (role) {
    case PrimaryActionRole:
        switch (button) {
        case library::CataloguePrimaryButton::none: return QString();
        case library::CataloguePrimaryButton::play:
        case library::CataloguePrimaryButton::playTuned: return QStringLiteral("play");
        case library::CataloguePrimaryButton::install: return QStringLiteral("install");
        }
        return QString();
    case PrimaryTitleRole: return text(library::title(button));
    default: return {};
    }
}

QVariant LibraryModel::importedGameRole(int sourceRow, int role) const {
    const importer::ImportedGame& game =
        std::as_const(inputs_.importedGames).games()[static_cast<std::size_t>(sourceRow)];
    const importer::ImportedKindFacts facts = importer::importedKindFacts(game.kind);
    switch (role) {
    case ArtKeyRole: return artwork::localArtKey(text(game.targetPath));
    case LocalPlaytimeTextRole: {
        // Local playtime is looked up under the same key that ArtKeyRole returns, derived from the
        // target path, so minutes recorded under a different key are not found.
        const std::int64_t minutes =
            inputs_.inspector.playtime.localMinutes(artwork::localArtKey(text(game.targetPath)).toStdString());
        return minutes >= 1 ? QString::fromStdString(steam::formatMinutes(minutes)) : QString();
    }
    case FallbackSymbolRole: return text(facts.fallbackSymbol);
    case KindBadgeRole: return text(facts.kindBadge);
    // The kit record's line wins when there is one and it is not empty; otherwise the game's notes
    // are shown.
    case TagLineRole: {
        const std::optional<tolvane::kit::LocalGameMetadata> metadata = kit::kitRecord(game);
        const QString kitLine = metadata ? kit::compactTagLine(*metadata) : QString();
        return kitLine.isEmpty() ? text(game.notes) : kitLine;
    }
    case OffersSteamSyncRole: return facts.offersSteamSync;
    case StartTitleRole: return text(facts.startTitle);
    case StartSymbolRole: return text(facts.startSymbol);
    // A recorded mount point is not enough, the path must also exist. The optional is tested
    // first, so it is read only when set.
    case DiscMountedRole: return game.mountPoint && bottlesteam::existsAt(*game.mountPoint);
    case ProgressKindRole:
    case ProgressTextRole:
    case ProgressTintRole: {
        // The three progress roles derive from one badge computation, which keeps kind, text and
        // tint consistent; without a profile a default badge answers.
        const gamer::TolvaneProfileManager* profile = inputs_.profile;
        const importer::ImportedProgressBadge badge =
            profile ? importer::importedProgressBadge(game.kind, profile->localGameProgress(game))
                    : importer::ImportedProgressBadge{};
        if (role == ProgressKindRole) return text(importer::progressKindName(badge.kind));
        if (role == ProgressTextRole) return text(badge.text);
        return text(themeColourName(badge.symbolTint));
    }
    default: return {};
    }
}

}  // namespace tolvane::app
