/*
 * Turns one chosen Steam application id and its title into the map of ready-to-draw values behind
 * the detail modal. show() stores the id and title and builds the map, clear() empties it, and the
 * constructor ties the inputs' change signals to the same rebuild, so the map is replaced whole
 * and never patched. The stored id doubles as the shown flag, and refresh() relies on it being
 * set. The library is searched again by id at each use, because the title may be one that isn't
 * installed.
 */
#include "app/librarypage/SteamGameDetail.h"

#include "app/artwork/ArtKeys.h"
#include "app/engine/AppModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/GameFacts.h"
#include "app/library/GameFactsVariants.h"
#include "app/library/LibraryRules.h"
#include "app/library/ResolvedSteamGameDetails.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "app/offline/OfflineStore.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {

namespace {

using library::qtext;

QString primaryActionName(gamefacts::DetailPrimaryAction action) {
    switch (action) {
    case gamefacts::DetailPrimaryAction::none: return QString();
    case gamefacts::DetailPrimaryAction::stop: return QStringLiteral("stop");
    case gamefacts::DetailPrimaryAction::play: return QStringLiteral("play");
    case gamefacts::DetailPrimaryAction::install: return QStringLiteral("install");
    }
    // Reached only by a value outside the listed enumerators, which then reads as no action.
    return QString();
}

}  // namespace

// The inputs hold references to the library, app model, account and playtime tracker, so those
// four must outlive this object.
SteamGameDetail::SteamGameDetail(Inputs inputs, OfflineNotes notes, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)), offlineNotes_(std::move(notes)) {
    // Signals also arrive while nothing is shown, and refresh() dereferences the id without a
    // check, so this guard has to stay.
    const auto follow = [this] {
        if (appID_) refresh();
    };
    connect(&inputs_.library, &SteamLibrary::gamesChanged, this, follow);
    connect(&inputs_.appModel, &AppModel::runningChanged, this, follow);
    inputs_.queries.watchSavedGameKeys(this, follow);
    connect(&OfflineStore::shared(), &OfflineStore::versionChanged, this, follow);
    SteamAccountData* account = &inputs_.account;
    connect(account, &SteamAccountData::steamPlaytimeChanged, this, follow);
    connect(account, &SteamAccountData::steamAppInfoChanged, this, follow);
    connect(account, &SteamAccountData::steamAchievementsChanged, this, follow);
    connect(&inputs_.playtime, &launch::PlaytimeTracker::localRecordsChanged, this, follow);
}

void SteamGameDetail::show(const QVariant& appID, const QString& title) {
    // Both optional levels must hold a value. If either is empty the call returns before touching
    // any state, so a title already on show stays there.
    const std::optional<std::optional<std::uint32_t>> id = SteamLibrary::appIDFromValue(appID);
    if (!id || !*id) return;
    appID_ = **id;
    title_ = title;
    refresh();
}

void SteamGameDetail::clear() {
    // Clearing twice emits changed() once only.
    if (!appID_) return;
    appID_.reset();
    title_.clear();
    facts_.clear();
    emit changed();
}

// Null when nothing is shown or the id isn't in the library. Neither caller keeps the pointer
// beyond its own call.
const SteamGame* SteamGameDetail::installedGame() const {
    return appID_ ? std::as_const(inputs_.library).find(*appID_) : nullptr;
}

// Needs appID_ to be set: show() sets it just before calling, and the signal handler tests it.
void SteamGameDetail::refresh() {
    const std::uint32_t appID = *appID_;
    const SteamGame* installed = installedGame();
    const AppModel& appModel = inputs_.appModel;
    const SteamAccountData& account = inputs_.account;
    const ResolvedSteamGameDetails details =
        ResolvedSteamGameDetails::resolve(appID, title_.toStdString(), account.steamAppInfo());

    gamefacts::DetailContext context;
    context.installedGame = installed;
    context.playMinutes = inputs_.queries.playtimeMinutes(appID);
    // Without an account record the two-week minutes keep the context's default.
    if (const auto record = account.steamPlaytime().find(appID); record != account.steamPlaytime().end()) {
        context.twoWeekMinutes = record->second.playtime2WeeksMinutes;
    }
    // The library's one test of a running game: the app id, else the exact name.
    const bool running =
        installed != nullptr && library::isRunningGame(*installed, appModel.runningGame(), appModel.running());
    // The null test above comes first, so the running check never dereferences a missing game, and
    // a title that isn't installed counts as not running.
    const QString primaryAction =
        primaryActionName(gamefacts::detailPrimaryAction(installed, running, details.definition));

    QVariant review;
    QString metacritic;
    if (details.info) {
        if (const std::optional<std::string> label = details.info->reviewLabel()) {
            // A label that comes without a percentage is tinted as if it were 0 percent.
            review = library::chipMap(*label, gamefacts::reviewTint(details.info->reviewPercentage.value_or(0)));
        }
        // A score of 87 gives "Metacritic 87"; a missing score, 0 or a negative one leaves the
        // text empty.
        if (const std::optional<std::int64_t> score = details.info->metacriticScore; score && *score >= 1) {
            metacritic = QStringLiteral("Metacritic ") + qtext(text::formatInteger(*score));
        }
    }
    QVariant achievements;
    // A record whose total is 0 is treated like no record, so achievements stays an invalid
    // QVariant.
    if (const auto found = account.steamAchievements().find(appID);
        found != account.steamAchievements().end() && found->second.totalCount > 0) {
        QVariantMap map = library::completionMap(found->second, true);
        map.insert(QStringLiteral("pills"), library::pillList(gamefacts::unlockedAchievementPills(found->second)));
        achievements = map;
    }
    std::vector<GamePill> pills = details.playModePills();
    for (GamePill& pill : details.featurePills()) pills.push_back(std::move(pill));
    // A title without a catalogue definition gets an empty note, which also suppresses the offline
    // note below.
    const std::string compatibilityNote = details.definition != nullptr ? details.definition->recommendedNote : "";
    const QString artKey = artwork::steamArtKey(appID);
    // Assigning the whole map leaves no value of an earlier title behind. The played suffix is
    // added from 1 minute up, so 0 minutes can't end in a stray " played".
    facts_ = {
        {QStringLiteral("appID"), QVariant::fromValue(appID)},
        {QStringLiteral("title"), title_},
        {QStringLiteral("artKey"), artKey},
        {QStringLiteral("subtitle"), qtext(gamefacts::detailSubtitle(details, context))},
        {QStringLiteral("review"), review},
        {QStringLiteral("metacriticText"), metacritic},
        {QStringLiteral("playtimeText"), qtext(gamefacts::playtimeText(context.playMinutes).value_or(std::string())) +
                                             (context.playMinutes >= 1 ? QStringLiteral(" played") : QString())},
        {QStringLiteral("primaryAction"), primaryAction},
        {QStringLiteral("showsFolder"), installed != nullptr && installed->installFolderURL.has_value()},
        {QStringLiteral("saved"), inputs_.queries.isGameSaved(appID)},
        {QStringLiteral("coopSupported"), details.isCoop()},
        {QStringLiteral("pills"), library::pillList(pills)},
        {QStringLiteral("achievements"), achievements},
        {QStringLiteral("facts"), library::factList(gamefacts::detailFacts(details, context))},
        {QStringLiteral("compatibilityNote"), qtext(compatibilityNote)},
        // Shown only inside the notes card, which needs the catalogue's note.
        {QStringLiteral("offlineNote"),
         compatibilityNote.empty() ? QString() : qtext(offlineNotes_(appID).value_or(std::string()))},
    };
    emit changed();
}

// Looks the game and its folder up again, as the library may have changed since the button was
// drawn. The callback gets a copy of the game, independent of the library's own entry.
void SteamGameDetail::revealFolder() {
    const SteamGame* installed = installedGame();
    if (installed != nullptr && installed->installFolderURL) inputs_.revealGameFolder(SteamGame(*installed));
}

}  // namespace tolvane::app
