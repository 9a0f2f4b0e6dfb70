/*
 * Turns the library, account, playtime and imported games into what the home page shows: a
 * spotlight carousel and a filtered shelf of cells, each a record model whose role values are
 * computed on reading. Changes in the sources take one of two paths: some queue derive(), which
 * rebuilds the lists and then the shelf, others go to refreshRoles(), which keeps the records and
 * has the views read their roles again. A change of shelf mode or filter only runs pickShelf()
 * over the lists already derived. Presses and taps are resolved to an action when they happen and
 * handed to HomeActions, to the library selection or to the inspector.
 */
#include "app/home/HomeDashboardModel.h"

#include <QMetaObject>

#include "app/engine/AppModel.h"
#include "app/home/HomeRules.h"
#include "app/host/MachineFacts.h"
#include "app/import/ImportedGameFacts.h"
#include "app/import/ImportedGamesModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/LibraryRules.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/profile/TolvaneProfileManager.h"
#include "core/steam/LocalConfig.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::home {

namespace {

// Passes the length explicitly, since a string_view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QString worded(std::string_view fixedText) { return text(text::platformWordingOfFixedText(fixedText)); }

QString tintName(PillTint tint) { return text(themeColourName(tint)); }

template <typename Value, std::size_t Count>
QVariantList optionsOf(const std::array<Value, Count>& values) {
    QVariantList options;
    for (const Value value : values) {
        // "id" keeps the plain text form, which the setSelected... functions parse back, while
        // "text" is worded for the platform and meant for display. Swapping them would make a
        // choice unparsable wherever the wording differs.
        options.append(QVariantMap{{QStringLiteral("id"), text(catalogue::textForm(value))},
                                   {QStringLiteral("text"), worded(catalogue::textForm(value))},
                                   {QStringLiteral("symbol"), text(catalogue::symbol(value))}});
    }
    return options;
}

// These names are what the views bind to, and activeSpotlight() uses them as map keys, so a
// renamed role must be renamed in the views too. A role added here also needs a case in
// entryRole().
QHash<int, QByteArray> entryRoleNames() {
    using M = HomeDashboardModel;
    return {{M::AppIDRole, "appID"},
            {M::TitleRole, "title"},
            {M::IsInstalledRole, "isInstalled"},
            {M::IsBlockedRole, "isBlocked"},
            {M::ScoreCaptionRole, "scoreCaption"},
            {M::ScoreMetricRole, "scoreMetric"},
            {M::ScoreTintRole, "scoreTint"},
            {M::SummaryTextRole, "summaryText"},
            {M::PlatformLabelRole, "platformLabel"},
            {M::EngineTagRole, "engineTag"},
            {M::SizeTextRole, "sizeText"},
            {M::PlaytimeTextRole, "playtimeText"},
            {M::RankRole, "rank"},
            {M::TopRankRole, "isTopRank"},
            {M::SavedRole, "isSaved"},
            {M::GameKeyRole, "gameKey"},
            {M::HoverKeyRole, "hoverKey"},
            {M::StatusSymbolRole, "statusSymbol"},
            {M::StatusTintRole, "statusTint"},
            {M::StatusWhiteRole, "statusWhite"},
            {M::AchievementTextRole, "achievementText"},
            {M::AchievementPercentRole, "achievementPercent"},
            {M::CardPrimarySymbolRole, "cardPrimarySymbol"},
            {M::CardPrimaryActionRole, "cardPrimaryAction"},
            {M::RowActionRole, "rowAction"},
            {M::FooterHintRole, "footerHint"},
            {M::FooterSymbolRole, "footerSymbol"},
            {M::FooterTintRole, "footerTint"},
            {M::PrimaryActionRole, "primaryAction"},
            {M::PrimaryTitleRole, "primaryTitle"},
            {M::PrimarySymbolRole, "primarySymbol"},
            {M::PrimaryEnabledRole, "primaryEnabled"},
            {M::CoopBadgeRole, "coopBadge"},
            {M::CoopBadgeIsCoopRole, "coopBadgeIsCoop"},
            {M::CoopBadgeIsMultiplayerRole, "coopBadgeIsMultiplayer"}};
}

QHash<int, QByteArray> cellRoleNames() {
    using M = HomeDashboardModel;
    // Starts from the entry names so that a shelf delegate finds a Steam game's values under the
    // same names as the spotlight does; the roles added below are mostly those of imported games.
    QHash<int, QByteArray> names = entryRoleNames();
    names.insert({{M::CellKindRole, "kind"},
                  {M::GameIDRole, "gameID"},
                  {M::KindSymbolRole, "kindSymbol"},
                  {M::BadgeTextRole, "badgeText"},
                  {M::KindCaptionRole, "kindCaption"},
                  {M::RunningRole, "isRunning"},
                  {M::TargetPathRole, "targetPath"},
                  {M::WorkingDirectoryRole, "workingDirectory"},
                  {M::NotesRole, "notes"},
                  {M::ProgressTextRole, "progressText"},
                  {M::ProgressPercentRole, "progressPercent"}});
    return names;
}

}  // namespace

// The parameter is moved into inputs_ first, and the later initialisers read inputs_, not the
// emptied parameter. Members are initialised in the order of their declaration, so inputs_ must
// stay declared ahead of detail_ and localDetail_. The spotlight's role function passes rank 0, as
// its entries carry no rank; the shelf's passes on each cell's own.
HomeDashboardModel::HomeDashboardModel(HomeInputs inputs, bool startInFullGallery, ShelfFilter initialFilter,
                                       QObject* parent)
    : QObject(parent),
      inputs_(std::move(inputs)),
      detail_({.library = inputs_.library,
               .appModel = inputs_.appModel,
               .account = inputs_.account,
               .playtime = inputs_.playtime,
               .queries = inputs_.queries,
               .revealGameFolder = inputs_.actions.revealGameFolder},
              SteamGameInspector::catalogueNotes(), this),
      localDetail_(inputs_.importedGames, inputs_.profile, {}, this),
      spotlight_(entryRoleNames(),
                 [this](const SpotlightEntry& entry, int, int role) { return entryRole(entry, 0, role); }),
      cells_(cellRoleNames(), [this](const ShelfCell& cell, int, int role) { return cellRole(cell, role); }),
      shelfMode_(initialFilter),
      fullPageGallery_(startInFullGallery) {
    // Runs directly rather than queued, so the lists are already filled when a view first reads
    // the model.
    derive();

    // These signals rebuild the lists. The rebuild is queued, so several sources changing together
    // cost one derivation.
    const auto published = [this] { scheduleDerivation(); };
    connect(&inputs_.library, &SteamLibrary::gamesChanged, this, published);
    connect(&inputs_.account, &SteamAccountData::steamPlaytimeChanged, this, published);
    connect(&inputs_.account, &SteamAccountData::steamAppInfoChanged, this, published);
    inputs_.queries.watchSavedGameKeys(this, published);
    connect(&inputs_.playtime, &launch::PlaytimeTracker::localRecordsChanged, this, published);
    connect(&inputs_.importedGames, &QAbstractItemModel::modelReset, this, published);
    connect(&inputs_.importedGames, &QAbstractItemModel::dataChanged, this, published);

    // These change what an entry shows but not the lists. When the running game changes, for
    // instance, the primary button is worked out again from running() as its role is read, with no
    // new derivation.
    const auto rolesOnly = [this] { refreshRoles(); };
    connect(&inputs_.appModel, &AppModel::runningChanged, this, rolesOnly);
    connect(&inputs_.optimizer, &optimize::OptimizerModel::launchingChanged, this, rolesOnly);
    connect(&inputs_.optimizer, &optimize::OptimizerModel::profileChanged, this, rolesOnly);
    connect(&inputs_.account, &SteamAccountData::steamAchievementsChanged, this, rolesOnly);
    connect(&inputs_.machine, &MachineFacts::hostSnapshotChanged, this, rolesOnly);
    inputs_.queries.watchGameOverrides(this, rolesOnly);
}

// The flag merges bursts: three signals arriving before the event loop runs again give one
// derive(). Qt drops the queued call if the model is destroyed first, so the lambda can't outlive
// it.
void HomeDashboardModel::scheduleDerivation() {
    if (derivationPending_) return;
    derivationPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { derive(); }, Qt::QueuedConnection);
}

void HomeDashboardModel::derive() {
    // Cleared before the work starts, so a change published while deriving queues another round
    // instead of being swallowed.
    derivationPending_ = false;
    lists_ = deriveHomeLists(inputs_);
    spotlight_.setRecords(lists_.spotlight);
    pickShelf();
    // Needed even if the records come out the same: playtime, saved state and achievements are
    // read from inputs_ by the role functions and are not taken from the records.
    refreshRoles();
    emit countsChanged();
    emit totalPlaytimeChanged();
}

// Applies the discovery filters to the lists of the current mode. It reads lists_ without
// rebuilding it, which keeps a filter change cheap, and it must run after lists_, shelfMode_ or
// discovery_ has been changed. Steam entries and imported games are filtered apart and then joined
// into one row of cells.
void HomeDashboardModel::pickShelf() {
    shelfItems_.clear();
    for (const GalleryRow& row : lists_.entries(shelfMode_)) {
        if (row.facts.passes(discovery_)) shelfItems_.push_back(row.entry);
    }
    visibleImported_.clear();
    for (const ImportedRow& row : lists_.importedGames(shelfMode_)) {
        if (row.facts.passes(discovery_)) visibleImported_.push_back(row);
    }
    cells_.setRecords(home::shelfCells(shelfMode_, shelfItems_, visibleImported_));
    // Counts every pick of the shelf, so a change of mode or filter raises it as well as a
    // derive().
    ++derivations_;
    emit derived();
    emit shelfChanged();
}

void HomeDashboardModel::refreshRoles() {
    spotlight_.rolesChanged();
    cells_.rolesChanged();
    // activeSpotlight() returns a finished map, not a live row of the model, so it needs its own
    // signal to be read again.
    emit activeSpotlightChanged();
}

// Stores the index without a range check; stepSpotlight() hands in a wrapped one, and upNext()
// wraps whatever is stored. The second signal is needed because activeSpotlight() depends on the
// index too.
void HomeDashboardModel::setSpotlightIndex(int index) {
    if (index == spotlightIndex_) return;
    spotlightIndex_ = index;
    emit spotlightIndexChanged();
    emit activeSpotlightChanged();
}

// Builds the active entry's roles as a map under the same names a delegate would use, so the page
// can show it outside a list view. The map is empty when there is no active entry. Every role is
// computed on each call, shown or not.
QVariantMap HomeDashboardModel::activeSpotlight() const {
    const SpotlightEntry* entry = activeEntry();
    if (entry == nullptr) return {};
    QVariantMap roles;
    const QHash<int, QByteArray> names = spotlight_.roleNames();
    for (auto name = names.begin(); name != names.end(); ++name) {
        roles.insert(QString::fromLatin1(name.value()), entryRole(*entry, 0, name.key()));
    }
    return roles;
}

int HomeDashboardModel::activeSpotlightPosition() const {
    const SpotlightEntry* entry = activeEntry();
    // The subtraction is valid only because activeEntry() points into the spotlight's own records;
    // a pointer to a copy would make it meaningless.
    return entry == nullptr ? -1 : static_cast<int>(entry - spotlight_.records().data());
}

QVariantList HomeDashboardModel::upNext() const {
    const std::vector<SpotlightEntry>& all = spotlight_.records();
    const SpotlightEntry* active = activeEntry();
    QVariantList items;
    const int n = static_cast<int>(all.size());
    // Starts at the current index itself, so the first item is the present one. With 5 entries and
    // index 4 the positions are 4, 0 and 1. An empty spotlight never enters the loop, which also
    // keeps the modulo below from dividing by zero.
    for (int step = 0; step < std::min(n, 3); ++step) {
        // The remainder of a negative number is negative or zero in C++, so n is added and the
        // remainder taken again: index -1 of 5 gives -1, then 4.
        const int position = ((spotlightIndex_ + step) % n + n) % n;
        const SpotlightEntry& entry = all[static_cast<std::size_t>(position)];
        items.append(QVariantMap{{QStringLiteral("position"), position},
                                 {QStringLiteral("appID"), entry.appID},
                                 {QStringLiteral("title"), entry.title},
                                 {QStringLiteral("current"), active != nullptr && active->appID == entry.appID}});
    }
    return items;
}

void HomeDashboardModel::stepSpotlight(int step) {
    const int n = spotlight_.count();
    // With one entry there is nowhere to step, and with none the modulo would divide by zero.
    if (n <= 1) return;
    // Wraps at both ends. With 4 entries, a step of -1 from 0 gives 3 and a step of 1 from 3 gives
    // 0. An index left over from a longer list is brought back into range as well: 6 and a step of
    // 1 give 3.
    setSpotlightIndex(((spotlightIndex_ + n + step) % n + n) % n);
}

// The shelf is picked before the signals go out, so a handler of shelfModeChanged already finds
// the new cells. The total playtime is announced too because its text is empty in every mode but
// mostPlayed.
void HomeDashboardModel::setShelfMode(ShelfFilter mode) {
    if (mode == shelfMode_) return;
    shelfMode_ = mode;
    pickShelf();
    emit shelfModeChanged();
    emit totalPlaytimeChanged();
}

QString HomeDashboardModel::shelfModeText() const { return text(rawValue(shelfMode_)); }

void HomeDashboardModel::setShelfModeText(const QString& value) {
    // Text that names no filter leaves the mode as it is.
    if (const auto mode = shelfFilterFromText(value.toStdString())) setShelfMode(*mode);
}

QString HomeDashboardModel::shelfTitle() const { return text(sectionTitle(shelfMode_)); }

QString HomeDashboardModel::galleryLayoutText() const { return text(rawValue(galleryLayout_)); }

void HomeDashboardModel::setGalleryLayoutText(const QString& value) {
    const auto layout = galleryLayoutFromText(value.toStdString());
    // Unknown text and the present layout both end here, so the signal means a real change.
    if (!layout || *layout == galleryLayout_) return;
    galleryLayout_ = *layout;
    emit galleryLayoutChanged();
}

void HomeDashboardModel::setFullPageGallery(bool on) {
    if (on == fullPageGallery_) return;
    fullPageGallery_ = on;
    emit fullPageGalleryChanged();
}

// The one way by which the three setters and clearFilters() change the filters. An equal selection
// returns early, so a view writing back the value it was just given doesn't rebuild the shelf.
void HomeDashboardModel::setDiscovery(const DiscoverySelection& selection) {
    if (selection == discovery_) return;
    discovery_ = selection;
    pickShelf();
    emit discoveryFiltersChanged();
}

QString HomeDashboardModel::selectedGenre() const { return text(catalogue::textForm(discovery_.genre)); }
QString HomeDashboardModel::selectedCollection() const { return text(catalogue::textForm(discovery_.collection)); }
QString HomeDashboardModel::selectedControl() const { return text(catalogue::textForm(discovery_.control)); }

void HomeDashboardModel::setSelectedGenre(const QString& value) {
    const auto genre = catalogue::gameGenreFromText(value.toStdString());
    if (!genre) return;
    // Changes one field of a copy, so the collection and the control stay as chosen and
    // setDiscovery() can still compare the old selection with the new.
    DiscoverySelection next = discovery_;
    next.genre = *genre;
    setDiscovery(next);
}

void HomeDashboardModel::setSelectedCollection(const QString& value) {
    const auto collection = catalogue::gameCollectionFilterFromText(value.toStdString());
    if (!collection) return;
    DiscoverySelection next = discovery_;
    next.collection = *collection;
    setDiscovery(next);
}

void HomeDashboardModel::setSelectedControl(const QString& value) {
    const auto control = catalogue::gameControlFilterFromText(value.toStdString());
    if (!control) return;
    DiscoverySelection next = discovery_;
    next.control = *control;
    setDiscovery(next);
}

// Goes through setDiscovery() with a default selection, so clearing filters that are already clear
// emits nothing.
void HomeDashboardModel::clearFilters() { setDiscovery({}); }

// Gives a chip for every filter, even one whose count is zero. "mode" is the same raw text that
// shelfModeText() returns, so a view can compare the two to mark the current chip.
QVariantList HomeDashboardModel::shelfChips() const {
    QVariantList chips;
    for (const ShelfFilter filter : kAllShelfFilters) {
        chips.append(QVariantMap{{QStringLiteral("mode"), text(rawValue(filter))},
                                 {QStringLiteral("count"), galleryCount(filter)}});
    }
    return chips;
}

QString HomeDashboardModel::totalPlaytimeText() const {
    if (shelfMode_ != ShelfFilter::mostPlayed) return {};
    const std::int64_t total = inputs_.queries.totalTrackedPlaytimeMinutes();
    // A total under one minute gives an empty text, not "0 total" or the like.
    return total >= 1 ? playtimeText(total) + QStringLiteral(" total") : QString();
}

QString HomeDashboardModel::emptyMessage() const {
    return hasActiveDiscoveryFilters()
               ? QStringLiteral("No games match your active genre, collection, or control filters.")
               : QStringLiteral("No installed games found in this filter yet.");
}

QVariantList HomeDashboardModel::genreOptions() { return optionsOf(catalogue::kAllGameGenres); }
QVariantList HomeDashboardModel::collectionOptions() { return optionsOf(catalogue::kAllGameCollectionFilters); }
QVariantList HomeDashboardModel::controlOptions() { return optionsOf(catalogue::kAllGameControlFilters); }

// Hands out the shared instance, which this model does not own.
artwork::CustomArtworkStore* HomeDashboardModel::customArtwork() { return &artwork::CustomArtworkStore::shared(); }

artwork::LocalCoverLoader* HomeDashboardModel::localCovers() { return &artwork::LocalCoverLoader::shared(); }

void HomeDashboardModel::playGameValue(const QVariant& appID, bool optimizeFirst) {
    inputs_.actions.play.playGame(appID, optimizeFirst);
}

void HomeDashboardModel::stopRunningGameFromView() { inputs_.actions.play.stopRunningGame(); }

void HomeDashboardModel::launchImportedGameWithID(const QString& id) { inputs_.actions.play.launchImportedGame(id); }

// The value goes on as the view gave it, since the action itself ignores one that is not an app
// id. The std::function members of HomeActions are called without a check here and below, so
// whoever builds the inputs must fill them: an empty one throws std::bad_function_call.
void HomeDashboardModel::installFromSteamStoreValue(const QVariant& appID, const QString& title) {
    inputs_.actions.installFromSteamStore(appID, title);
}

void HomeDashboardModel::openInSteamStoreValue(const QVariant& appID) { inputs_.actions.openInSteamStore(appID); }

void HomeDashboardModel::toggleSavedKey(const QString& key) { inputs_.actions.toggleSavedKey(key); }

void HomeDashboardModel::syncLocalGameToSteam(const QString& id) { inputs_.actions.syncLocalGameToSteam(id); }

void HomeDashboardModel::rebuildLocalGameBundle(const QString& id) { inputs_.actions.rebuildLocalGameBundle(id); }

void HomeDashboardModel::backupAllSavesToVaultNow() { inputs_.actions.backupAllSavesToVault(); }

void HomeDashboardModel::importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported) {
    inputs_.actions.importLocalFiles(urls, onImported);
}

void HomeDashboardModel::showLibrary() { inputs_.actions.showLibrary(); }

void HomeDashboardModel::selectInLibrary(const SteamGame& game) {
    // Selected before the switch, so the library opens on this game and not on the one chosen
    // earlier.
    inputs_.library.setSelectedGameID(game.appID);
    inputs_.actions.showLibrary();
}

void HomeDashboardModel::inspect(const SpotlightEntry& entry) {
    // Keeps a copy of the entry, so the inspector stays valid when a derivation replaces the
    // records it came from.
    inspected_ = entry;
    detail_.show(entry.appID, entry.title);
    emit inspectedChanged();
}

void HomeDashboardModel::closeInspector() {
    // Closing twice emits once, and detail_ is not cleared when nothing was shown.
    if (!inspected_) return;
    inspected_.reset();
    detail_.clear();
    emit inspectedChanged();
}

// An invalid QVariant stands for a closed inspector, which QML sees as undefined.
QVariant HomeDashboardModel::inspectedAppID() const { return inspected_ ? QVariant(inspected_->appID) : QVariant(); }

void HomeDashboardModel::runSpotlightPrimary() {
    const SpotlightEntry* entry = activeEntry();
    if (entry == nullptr) return;
    // The action is worked out again from the game running now, by the same function that fills
    // the primary roles, so the press follows the present state even if the button was drawn
    // earlier. The details and play cases dereference installedGame and so rely on
    // spotlightPrimaryAction() choosing them only for an entry that has one.
    switch (spotlightPrimaryAction(*entry, inputs_.appModel.running())) {
    case PrimaryAction::stop: inputs_.actions.play.stopRunningGame(); return;
    case PrimaryAction::details: selectInLibrary(*entry->installedGame); return;
    case PrimaryAction::play:
        // A press during a launch is dropped. primaryButtonFace() is given the same launching
        // state for the button's look. The `true` asks for optimizing first.
        if (!inputs_.optimizer.launching()) inputs_.actions.playInstalled(*entry->installedGame, true);
        return;
    case PrimaryAction::getOnSteam:
        inputs_.actions.installFromSteamStore(QVariant::fromValue(entry->appID), entry->title);
        return;
    }
}

void HomeDashboardModel::inspectActiveSpotlight() {
    if (const SpotlightEntry* entry = activeEntry()) inspect(*entry);
}

// Null for a position outside the shelf and also for an imported game's cell, so the callers below
// do nothing in either case. The next pickShelf() replaces the cells, so the pointer must not be
// kept beyond the call.
const SpotlightEntry* HomeDashboardModel::shelfEntry(int position) const {
    if (position < 0 || position >= cells_.count()) return nullptr;
    return cells_.records()[static_cast<std::size_t>(position)].entry();
}

void HomeDashboardModel::tapShelfEntry(int position) {
    const SpotlightEntry* entry = shelfEntry(position);
    if (entry == nullptr) return;
    // The spotlight's records go in because the tap may move the carousel instead of opening
    // something; action.spotlightIndex is read only in that case.
    const TapAction action = tapAction(*entry, spotlight_.records());
    switch (action.kind) {
    case TapAction::moveSpotlight: setSpotlightIndex(action.spotlightIndex); return;
    case TapAction::inspect: inspect(*entry); return;
    case TapAction::selectInLibrary: selectInLibrary(*entry->installedGame); return;
    }
}

void HomeDashboardModel::runCardPrimary(int position) {
    const SpotlightEntry* entry = shelfEntry(position);
    if (entry == nullptr) return;
    // Unlike the row action, this one takes no running game, so a card has no stop case.
    // CardPrimarySymbolRole and CardPrimaryActionRole use the same function, which keeps the
    // symbol and the press in step.
    switch (cardPrimary(*entry).action) {
    case CardAction::selectInLibrary: selectInLibrary(*entry->installedGame); return;
    case CardAction::play: inputs_.actions.playInstalled(*entry->installedGame, true); return;
    case CardAction::install:
        inputs_.actions.installFromSteamStore(QVariant::fromValue(entry->appID), entry->title);
        return;
    }
}

void HomeDashboardModel::runRowAction(int position) {
    const SpotlightEntry* entry = shelfEntry(position);
    if (entry == nullptr) return;
    // Evaluated at the press with the game running then, as RowActionRole does when it is read. A
    // new PrimaryAction value needs a case here and in runSpotlightPrimary(), or its press does
    // nothing.
    switch (listRowAction(*entry, inputs_.appModel.running())) {
    case PrimaryAction::stop: inputs_.actions.play.stopRunningGame(); return;
    case PrimaryAction::details: selectInLibrary(*entry->installedGame); return;
    case PrimaryAction::play: inputs_.actions.playInstalled(*entry->installedGame, true); return;
    case PrimaryAction::getOnSteam:
        inputs_.actions.installFromSteamStore(QVariant::fromValue(entry->appID), entry->title);
        return;
    }
}

void HomeDashboardModel::inspectShelfEntry(int position) {
    if (const SpotlightEntry* entry = shelfEntry(position)) inspect(*entry);
}

// The kind is answered first because both sorts of cell have one. After that a cell without an
// entry is taken to hold an imported game and is dereferenced unchecked, so shelfCells() must give
// each cell one of the two.
QVariant HomeDashboardModel::cellRole(const ShelfCell& cell, int role) const {
    if (role == CellKindRole) return cell.entry() != nullptr ? QStringLiteral("steam") : QStringLiteral("imported");
    if (const SpotlightEntry* entry = cell.entry()) return entryRole(*entry, cell.rank, role);
    return importedRole(*cell.imported(), role);
}

// Computes one role of a Steam entry. Much of it is read from inputs_ at the moment of the call,
// which is why refreshRoles() is enough after a change of state. Roles that come from one costly
// result share a case block and pick their part at the end.
QVariant HomeDashboardModel::entryRole(const SpotlightEntry& entry, int rank, int role) const {
    switch (role) {
    case AppIDRole: return entry.appID;
    case TitleRole: return entry.title;
    case IsInstalledRole: return entry.isInstalled();
    case IsBlockedRole: return entry.isBlocked();
    case ScoreCaptionRole: return entry.score().caption;
    case ScoreMetricRole: return entry.score().metric;
    case ScoreTintRole: return tintName(entry.score().tint);
    case SummaryTextRole: return entry.summaryText();
    case PlatformLabelRole: return entry.platformLabel();
    case EngineTagRole: return entry.engineTag();
    case SizeTextRole: return entry.sizeText();
    case PlaytimeTextRole: return playtimeText(inputs_.queries.playtimeMinutes(entry.appID));
    case RankRole: return rank;
    // Rank 0 is what the spotlight passes for its unranked entries; the first test keeps them from
    // being taken for a top rank.
    case TopRankRole: return rank > 0 && isTopRank(rank);
    case SavedRole: return inputs_.queries.isGameSaved(entry.appID);
    case GameKeyRole: return steamGameKey(entry.appID);
    case HoverKeyRole: return steamHoverKey(entry.appID);
    case StatusSymbolRole: return text(statusIcon(entry).symbol);
    case StatusTintRole: return tintName(statusIcon(entry).tint);
    case StatusWhiteRole: return statusIcon(entry).whiteSymbol;
    case AchievementTextRole:
    case AchievementPercentRole: {
        const SteamAchievements& all = inputs_.account.steamAchievements();
        const auto found = all.find(entry.appID);
        // An entry without achievement data, or with counts not worth a badge, gives an empty text
        // and an invalid percentage, so a view can tell "no badge" from a real 0 percent.
        if (found == all.end() || !showsAchievementBadge(found->second.unlockedCount, found->second.totalCount))
            return role == AchievementTextRole ? QVariant(QString()) : QVariant();
        if (role == AchievementTextRole) return QString::fromStdString(found->second.formattedPercent());
        return QVariant::fromValue(static_cast<qint64>(found->second.roundedPercent()));
    }
    case CardPrimarySymbolRole: return text(cardPrimary(entry).symbol);
    case CardPrimaryActionRole: return text(rawValue(cardPrimary(entry).action));
    case RowActionRole: return text(rawValue(listRowAction(entry, inputs_.appModel.running())));
    case FooterHintRole:
    case FooterSymbolRole:
    case FooterTintRole: {
        // Depends on playtime, the effective profile and the host's architecture, so a change in
        // any of these must reach refreshRoles(); the constructor connects the signals for that.
        const FooterHint hint = spotlightFooterHint(entry, inputs_.queries.playtimeMinutes(entry.appID),
                                                    inputs_.queries.effectiveProfile(entry.appID),
                                                    inputs_.machine.hostSnapshot().architecture);
        if (role == FooterHintRole) return hint.text;
        return role == FooterSymbolRole ? text(hint.symbol) : tintName(hint.tint);
    }
    case PrimaryActionRole:
    case PrimaryTitleRole:
    case PrimarySymbolRole:
    case PrimaryEnabledRole: {
        const PrimaryAction action = spotlightPrimaryAction(entry, inputs_.appModel.running());
        if (role == PrimaryActionRole) return text(rawValue(action));
        // Only the title, symbol and enabled state need the face, so the action role returns
        // before it is built.
        const PrimaryButtonFace face = primaryButtonFace(action, inputs_.optimizer.launching());
        if (role == PrimaryTitleRole) return face.title;
        // Both branches are wrapped in QVariant because a QString and a bool have no common type
        // for the conditional operator.
        return role == PrimarySymbolRole ? QVariant(text(face.symbol)) : QVariant(face.enabled);
    }
    case CoopBadgeRole:
    case CoopBadgeIsCoopRole:
    case CoopBadgeIsMultiplayerRole: {
        // Resolved on each read from the current app info. steamAppInfoChanged queues a
        // derivation, which ends in the views reading these badges again.
        const ResolvedSteamGameDetails details =
            ResolvedSteamGameDetails::resolve(entry.appID, entry.title.toStdString(), inputs_.account.steamAppInfo());
        if (role == CoopBadgeRole) return QString::fromStdString(details.compactCoopBadge());
        return role == CoopBadgeIsCoopRole ? details.isCoop() : details.isMultiplayer();
    }
    // Roles that belong only to imported games, such as NotesRole, end here for a Steam cell and
    // give an invalid value.
    default: return {};
    }
}

// Answers the roles of an imported game. Title, key, playtime and saved state use the same roles
// as a Steam entry, so one delegate can bind to both kinds; Steam's own, such as AppIDRole, fall
// through to an invalid value. Playtime and saved state are looked up by row.key, which must
// therefore be the key they were stored under.
QVariant HomeDashboardModel::importedRole(const ImportedRow& row, int role) const {
    const importer::ImportedGame& game = row.game;
    switch (role) {
    case GameIDRole: return QString::fromStdString(game.id.text());
    case TitleRole: return QString::fromStdString(game.title);
    case GameKeyRole: return row.key;
    case HoverKeyRole: return importedHoverKey(game);
    case KindSymbolRole: return text(importer::importedKindFacts(game.kind).fallbackSymbol);
    case BadgeTextRole: return QString::fromStdString(game.formattedBadgeExtension());
    case KindCaptionRole: return kindCaption(game);
    case PlaytimeTextRole: return playtimeText(inputs_.playtime.localMinutes(row.key.toStdString()));
    case RunningRole: return isRunningImported(game, inputs_.appModel.running());
    case SavedRole: return inputs_.queries.savedGameKeys().contains(row.key);
    case TargetPathRole: return QString::fromStdString(game.targetPath);
    // A game without a working directory gives an empty text, not an invalid value.
    case WorkingDirectoryRole: return QString::fromStdString(game.workingDirectory.value_or(std::string()));
    case NotesRole: return QString::fromStdString(game.notes);
    case ProgressTextRole:
    case ProgressPercentRole: {
        gamer::TolvaneProfileManager* profile = inputs_.profile;
        // The profile is a pointer and may be null, in which case the roles look the same as for a
        // game with no progress to show.
        if (profile == nullptr) return role == ProgressTextRole ? QVariant(QString()) : QVariant();
        const ledger::LocalGameProgressSummary progress = profile->localGameProgress(game);
        if (!showsAchievementBadge(progress.unlockedCount(), static_cast<std::int64_t>(progress.achievements.size())))
            return role == ProgressTextRole ? QVariant(QString()) : QVariant();
        if (role == ProgressTextRole) return QString::fromStdString(progress.formattedPercent());
        return QVariant::fromValue(static_cast<qint64>(progress.roundedPercent()));
    }
    default: return {};
    }
}

}  // namespace tolvane::app::home
