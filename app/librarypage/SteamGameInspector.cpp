/*
 * Follows the library's selected game and rebuilds the maps the inspector column draws: facts,
 * actions, route, notes, info card, overrides and profile comparison. Each connected signal leads
 * to the same refresh(), which copies the game, has the library rules work out the state, fills
 * the maps and then emits changed() once. Edits don't write to the maps: they read the stored
 * override, change it and store it again, and the maps follow when a watched input reports the
 * change. Menu actions run only when the current state offers them.
 */
#include "app/librarypage/SteamGameInspector.h"

#include <algorithm>

#include "app/artwork/ArtKeys.h"
#include "app/crossover/BottleSwitches.h"
#include "app/crossover/EngineBottles.h"
#include "app/engine/AppModel.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/library/GameFactsVariants.h"
#include "app/library/LibraryRules.h"
#include "app/library/OverrideEdits.h"
#include "app/library/ResolvedSteamGameDetails.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "app/offline/OfflineCatalog.h"
#include "app/offline/OfflineStore.h"
#include "app/optimize/OptimizerModel.h"
#include "app/text/ByteCountText.h"
#include "core/catalogue/GameCatalog.h"
#include "core/catalogue/LaunchPlan.h"
#include "core/offline/OfflineRules.h"
#include "core/steam/LocalConfig.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {

namespace {

using library::qtext;

// Ties an override menu to the name the page knows it by. The name goes out in overrideMenuMap()
// and comes back as the argument of chooseOverride().
struct MenuRow {
    library::OverrideMenu menu;
    const char* name;
    const char* label;
};

// The page receives the menus in this order. The names are compared exactly, so renaming one here
// means renaming it wherever the page sends it.
constexpr MenuRow kOverrideMenus[] = {
    {library::OverrideMenu::resolution, "resolution", "Resolution"},
    {library::OverrideMenu::upscaler, "upscaler", "Upscaler"},
    {library::OverrideMenu::qualityTier, "qualityTier", "Quality Tier"},
    {library::OverrideMenu::refreshRate, "refreshRate", "Refresh Rate"},
};

QString actionName(library::InspectorAction action) {
    switch (action) {
    case library::InspectorAction::stop: return QStringLiteral("stop");
    case library::InspectorAction::download: return QStringLiteral("download");
    case library::InspectorAction::play: return QStringLiteral("play");
    }
    // Reached only by a value outside the listed enumerators, which the page sees as an empty
    // action.
    return QString();
}

// Lists a menu's options and marks the one that equals the stored value. If the third option
// matches, currentIndex is 2; if none matches, it stays 0 and the first entry appears chosen.
QVariantMap overrideMenuMap(const MenuRow& row, const catalogue::PerGameOverride& current) {
    QVariantList entries;
    const std::vector<library::OverrideMenuEntry> options = library::overrideMenuEntries(current, row.menu);
    const std::string stored = library::overrideMenuValue(current, row.menu);
    int currentIndex = 0;
    for (std::size_t index = 0; index < options.size(); ++index) {
        // No early exit here, since the loop must still append the remaining entries. Should two
        // options share the stored value, the later one wins.
        if (options[index].value == stored) currentIndex = static_cast<int>(index);
        entries.append(QVariantMap{{QStringLiteral("value"), qtext(options[index].value)},
                                   {QStringLiteral("title"), qtext(options[index].title)}});
    }
    return {{QStringLiteral("menu"), QString::fromLatin1(row.name)},
            {QStringLiteral("label"), QString::fromLatin1(row.label)},
            {QStringLiteral("entries"), entries},
            {QStringLiteral("currentIndex"), currentIndex}};
}

}  // namespace

SteamGameInspector::OfflineNotes SteamGameInspector::catalogueNotes() {
    // The catalogue is asked at each call and nothing is captured, so every refresh gets the entry
    // as it stands then. An id without an entry gives no note.
    return [](std::uint32_t appID) -> std::optional<std::string> {
        const std::optional<offline::OfflineEntry> entry = OfflineCatalog::shared().entry(appID);
        if (!entry) return std::nullopt;
        return entry->note;
    };
}

// The referenced inputs must outlive this object, as refresh() and the actions use them directly.
SteamGameInspector::SteamGameInspector(Inputs inputs, OfflineNotes notes, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)), offlineNotes_(std::move(notes)) {
    // Needs no test for a selected game, because refresh() handles an empty selection itself.
    const auto follow = [this] { refresh(); };
    SteamLibrary* library = &inputs_.library;
    connect(library, &SteamLibrary::gamesChanged, this, follow);
    connect(library, &SteamLibrary::selectedGameChanged, this, follow);
    connect(&inputs_.appModel, &AppModel::runningChanged, this, follow);
    optimize::OptimizerModel* optimizer = &inputs_.optimizer;
    connect(optimizer, &optimize::OptimizerModel::profileChanged, this, follow);
    connect(optimizer, &optimize::OptimizerModel::fillScreenChanged, this, follow);
    // The override and refresh watchers take the receiver and callback as arguments instead of
    // exposing a signal to connect to.
    inputs_.queries.watchGameOverrides(this, follow);
    connect(&inputs_.bottleSwitches, &BottleSwitches::pictureModeChanged, this, follow);
    inputs_.watchRefreshes(this, follow);
    connect(&OfflineStore::shared(), &OfflineStore::versionChanged, this, follow);
    connect(&inputs_.bottles, &EngineBottles::activeCrossOverBottleChanged, this, follow);
    SteamAccountData* account = &inputs_.account;
    connect(account, &SteamAccountData::steamCloudStatesChanged, this, follow);
    connect(account, &SteamAccountData::steamPlaytimeChanged, this, follow);
    connect(account, &SteamAccountData::steamAppInfoChanged, this, follow);
    connect(account, &SteamAccountData::steamAchievementsChanged, this, follow);
    connect(&inputs_.playtime, &launch::PlaytimeTracker::localRecordsChanged, this, follow);
    // Fills the maps for a game that is already selected, without waiting for the first signal.
    refresh();
}

void SteamGameInspector::refresh() {
    const SteamGame* selected = std::as_const(inputs_.library).selectedGame();
    // Kept as a copy, so the menu actions and override edits work on the game last drawn without
    // holding a pointer into the library.
    game_ = selected != nullptr ? std::optional<SteamGame>(*selected) : std::nullopt;
    // Everything is emptied before the selection is tested, so deselecting leaves nothing of the
    // previous game behind.
    gameFacts_.clear();
    actions_.clear();
    route_.clear();
    notes_.clear();
    infoCard_.clear();
    overrides_.clear();
    profileDiff_.clear();
    if (!game_) {
        // The state goes too, otherwise the previous game's menu would remain in it.
        state_ = {};
        emit changed();
        return;
    }
    const SteamGame& game = *game_;
    const std::uint32_t appID = game.appID;
    const AppModel& appModel = inputs_.appModel;
    const optimize::OptimizerModel& optimizer = inputs_.optimizer;
    const SteamAccountData& account = inputs_.account;

    library::InspectorInputs inputs;
    inputs.game = game;
    inputs.running = library::isRunningGame(game, appModel.runningGame(), appModel.running());
    inputs.hasSettingsTarget = optimizer.target(appID).has_value();
    inputs.hasProfile = optimizer.profile().has_value();
    inputs.route = inputs_.routeDecision(game);
    // Without a cloud record cloudSync keeps its default, and the rules decide what badge that
    // gives.
    if (const auto cloud = account.steamCloudStates().find(appID); cloud != account.steamCloudStates().end()) {
        inputs.cloudSync = cloud->second;
    }
    inputs.definition = catalogue::definition(appID);
    inputs.offlineNote = offlineNotes_(appID);
    // Must come before the maps below, which take the action, menu, chips and notes from this
    // state.
    state_ = library::inspectorState(inputs);

    // The total gates both playtime texts: with 0 total minutes and 30 recent ones, both stay
    // empty, so the two-week text never appears on its own.
    const std::int64_t played = inputs_.queries.playtimeMinutes(appID);
    QString twoWeeks;
    if (const auto record = account.steamPlaytime().find(appID);
        record != account.steamPlaytime().end() && record->second.playtime2WeeksMinutes > 0) {
        twoWeeks =
            qtext(steam::formatMinutes(record->second.playtime2WeeksMinutes)) + QStringLiteral(" in last 2 weeks");
    }
    // The separator dot belongs to the size text, so a size of 0 bytes drops both together.
    gameFacts_ = {
        {QStringLiteral("appID"), QVariant::fromValue(appID)},
        {QStringLiteral("name"), game.name},
        {QStringLiteral("artKey"), artwork::steamArtKey(appID)},
        {QStringLiteral("idText"), QStringLiteral("App ID ") + QString::number(appID)},
        {QStringLiteral("sizeText"),
         game.sizeBytes == 0 ? QString() : QStringLiteral("\u00B7 ") + fileByteCountText(game.sizeBytes)},
        {QStringLiteral("playtimeText"),
         played >= 1 ? qtext(steam::formatMinutes(played)) + QStringLiteral(" played") : QString()},
        {QStringLiteral("twoWeekText"), played >= 1 ? twoWeeks : QString()},
    };

    QVariantList menu;
    for (const library::InspectorMenuItem& item : state_.menu) {
        menu.append(QVariantMap{{QStringLiteral("action"), qtext(item.action)},
                                {QStringLiteral("title"), qtext(item.title)},
                                {QStringLiteral("symbol"), qtext(item.symbol)}});
    }
    // Tests here are for presence, not for the number: a download at 0.0 still reaches the page as
    // 0, while no download progress becomes an invalid QVariant.
    const std::optional<double> fraction = game.downloadProgress();
    actions_ = {
        {QStringLiteral("action"), actionName(state_.action)},
        {QStringLiteral("downloadPercentText"),
         state_.downloadPercent ? qtext(text::formatInteger(*state_.downloadPercent)) + QLatin1Char('%') : QString()},
        {QStringLiteral("downloadFraction"), fraction ? QVariant(*fraction) : QVariant()},
        {QStringLiteral("downloadProgressText"), game.downloadProgressText().value_or(QString())},
        {QStringLiteral("optimizeOnPlay"), state_.optimizeOnPlay},
        {QStringLiteral("menu"), menu},
    };

    // The engine chip and cloud badge are filled for any game, but the backend chip may be absent
    // and is then an invalid QVariant.
    route_ = {
        {QStringLiteral("engineChip"), library::chipMap(state_.engineChip.label, state_.engineChip.tint)},
        {QStringLiteral("backendChip"),
         state_.backendChip ? QVariant(library::chipMap(state_.backendChip->label, state_.backendChip->tint))
                            : QVariant()},
        {QStringLiteral("reason"), qtext(state_.reason)},
        {QStringLiteral("detectedExecutable"), qtext(state_.detectedExecutable)},
        {QStringLiteral("cloudBadge"), library::chipMap(state_.cloudBadge.label, state_.cloudBadge.tint)},
    };
    notes_ = {
        {QStringLiteral("shown"), state_.showsNotes()},
        {QStringLiteral("compatibilityNote"), qtext(state_.compatibilityNote.value_or(std::string()))},
        {QStringLiteral("offlineNote"), qtext(state_.offlineNote.value_or(std::string()))},
        {QStringLiteral("divider"), state_.offlineNoteDivider},
    };

    const ResolvedSteamGameDetails details =
        ResolvedSteamGameDetails::resolve(appID, game.name.toStdString(), inputs_.account.steamAppInfo());
    const auto progress = account.steamAchievements().find(appID);
    // The info card is built even without an achievement record; a null pointer tells it there is
    // none.
    infoCard_ =
        library::infoCardMap(details, progress == account.steamAchievements().end() ? nullptr : &progress->second);

    // A fill-screen choice stored for the game wins over the optimizer's own setting. With the
    // optimizer at true, a stored false shows false and no stored choice shows true; that fallback
    // is why the constructor follows fillScreenChanged.
    const catalogue::PerGameOverride current = inputs_.gameOverride(appID);
    QVariantList menus;
    for (const MenuRow& row : kOverrideMenus) menus.append(overrideMenuMap(row, current));
    overrides_ = {
        {QStringLiteral("customized"), !current.isEmpty()},
        {QStringLiteral("menus"), menus},
        {QStringLiteral("fillScreen"), current.fillScreen.value_or(optimizer.fillScreen())},
        {QStringLiteral("launchArguments"), qtext(current.customLaunchArguments.value_or(std::string()))},
    };

    // The comparison needs both the optimizer's profile and the game's effective one. If either is
    // missing, the rows stay empty and shown is false.
    const std::optional<model::GameProfile>& baseline = optimizer.profile();
    const std::optional<model::GameProfile> effective = inputs_.queries.effectiveProfile(appID);
    QVariantList rows;
    if (baseline && effective) {
        for (const catalogue::ProfileDiffRow& row : catalogue::diff(*baseline, *effective, std::nullopt)) {
            rows.append(QVariantMap{{QStringLiteral("key"), qtext(row.key)},
                                    {QStringLiteral("baselineValue"), qtext(row.baselineValue)},
                                    {QStringLiteral("effectiveValue"), qtext(row.effectiveValue)},
                                    {QStringLiteral("isModified"), row.isModified}});
        }
    }
    profileDiff_ = {{QStringLiteral("shown"), baseline.has_value() && effective.has_value()},
                    {QStringLiteral("rows"), rows}};
    // Emitted after the last map is filled, so a listener never reads a mix of two games.
    emit changed();
}

// Runs an action by name, but only if the current menu lists it. A request from a menu drawn
// before the state changed is dropped, as is one made with no game selected.
void SteamGameInspector::runMenuAction(const QString& action) {
    if (!game_) return;
    const std::string name = action.toStdString();
    const auto offered = std::find_if(state_.menu.begin(), state_.menu.end(),
                                      [&](const library::InspectorMenuItem& item) { return item.action == name; });
    if (offered == state_.menu.end()) return;
    // The store's operations may publish and so refresh this inspector: act on a copy of the game.
    const SteamGame game = *game_;
    if (name == "playUnoptimized") {
        inputs_.play(game, false);
    } else if (name == "restoreBackup") {
        restoreBackup();
    } else if (name == "openStorePage") {
        inputs_.openInSteamStore(game.appID);
    } else if (name == "revealFolder") {
        inputs_.revealGameFolder(game);
    } else if (name == "revealConfig") {
        inputs_.revealGameSettingsFile(game);
    }
}

// Needs a selected game, which runMenuAction() has checked. The copy matters because
// setOptimizerGame() may publish, and the refresh that follows would replace game_.
void SteamGameInspector::restoreBackup() {
    const SteamGame game = *game_;
    // Has to precede the restore, since restoreLastSettings() takes no game and works from the
    // optimizer's own state.
    inputs_.library.setOptimizerGame(game);
    optimize::OptimizerModel* optimizer = &inputs_.optimizer;
    optimizer->restoreLastSettings();
    // Read only after the restore, so the banner carries the message the optimizer holds at that
    // point; an empty one shows no banner.
    if (!optimizer->message().empty()) inputs_.setBannerNotice(qtext(optimizer->message()));
}

// Reads the override from the store, applies the change and writes the whole value back, so the
// fields the change leaves alone survive. It starts from the stored value and not from the
// overrides_ map, which holds display values such as the fill-screen fallback.
void SteamGameInspector::editOverride(
    const std::function<catalogue::PerGameOverride(catalogue::PerGameOverride)>& change) {
    if (!game_) return;
    // Copied out first, because storing may trigger a refresh that replaces game_.
    const std::uint32_t appID = game_->appID;
    inputs_.storeOverride(appID, change(inputs_.gameOverride(appID)));
}

// A menu name missing from kOverrideMenus runs off the end of the loop and stores nothing.
void SteamGameInspector::chooseOverride(const QString& menu, const QString& value) {
    for (const MenuRow& row : kOverrideMenus) {
        if (menu != QLatin1String(row.name)) continue;
        const std::string chosen = value.toStdString();
        // Capturing by reference works because editOverride() calls the change before it returns;
        // a deferred call would find these locals gone.
        editOverride([&](catalogue::PerGameOverride entry) {
            return library::withMenuChoice(std::move(entry), row.menu, chosen);
        });
        return;
    }
}

// Writes to the selected game's override only; the optimizer's own fill-screen setting is not
// touched.
void SteamGameInspector::setOverrideFillScreen(bool fillScreen) {
    editOverride(
        [&](catalogue::PerGameOverride entry) { return library::withFillScreen(std::move(entry), fillScreen); });
}

// Passes the text on as typed, with no trimming or checking here, so how blank text is treated is
// up to withLaunchArguments().
void SteamGameInspector::setLaunchArguments(const QString& text) {
    editOverride([&](catalogue::PerGameOverride entry) {
        return library::withLaunchArguments(std::move(entry), text.toStdString());
    });
}

// Stores a default-constructed override instead of resetting field by field, so a field added to
// the type later is reset as well.
void SteamGameInspector::resetOverrides() {
    if (!game_) return;
    inputs_.storeOverride(game_->appID, catalogue::PerGameOverride{});
}

}  // namespace tolvane::app
