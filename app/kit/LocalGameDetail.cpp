/*
 * Turns one entry of the imported games' list, its kit record and its profile progress into a
 * single map that a sheet can draw. A write to the id and a signal from the list or the profile
 * both end in the same derivation, which rebuilds the map from scratch. That derivation also sets
 * the two folder paths that the open calls read later, so those calls do nothing until a game is
 * inspected. When the id is not found, the derivation clears the id itself, and its callers
 * announce that change.
 */
#include "app/kit/LocalGameDetail.h"

#include <QDesktopServices>
#include <QImageReader>

#include "app/artwork/ArtKeys.h"
#include "app/import/ImportedGameFacts.h"
#include "app/import/ImportedGamesModel.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/kit/LocalGameSheetRules.h"
#include "app/kit/LocalGameTagLine.h"
#include "app/library/GameFactsVariants.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/text/QtText.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app {

namespace {

using library::qtext;

// The path when the file there loads as a picture, else empty.
QString loadablePicture(const std::optional<std::string>& path) {
    // canRead checks that the format is supported and the data looks valid without decoding the
    // whole picture, which keeps four such checks per derivation cheap.
    if (!path || path->empty()) return {};
    const QString file = qtText(*path);
    return QImageReader(file).canRead() ? file : QString();
}

QVariantList actionList(const std::vector<kit::SheetActionButton>& actions) {
    QVariantList list;
    for (const kit::SheetActionButton& action : actions) {
        list.push_back(QVariantMap{{QStringLiteral("action"), qtext(kit::sheetActionName(action.action))},
                                   {QStringLiteral("title"), qtext(action.title)},
                                   {QStringLiteral("symbol"), qtext(action.symbol)}});
    }
    return list;
}

}  // namespace

// An empty std::function tests false, so the default argument selects the desktop opener, and
// openFolder_ can be called later without a check.
LocalGameDetail::LocalGameDetail(ImportedGamesModel& importedGames, gamer::TolvaneProfileManager* profile,
                                 OpenFolder openFolder, QObject* parent)
    : QObject(parent),
      importedGames_(importedGames),
      profile_(profile),
      openFolder_(openFolder ? std::move(openFolder)
                             : OpenFolder([](const QUrl& url) { QDesktopServices::openUrl(url); })) {
    // A game that left the list ends the inspection.
    const auto follow = [this] {
        // With nothing inspected, refresh would take its clearing branch and emit changed for each
        // change in the list.
        if (gameID_.isEmpty()) return;
        refresh();
        // The id was non-empty above, so an empty one here means refresh did not find the game.
        // refresh does not emit gameIDChanged itself, so it has to happen here.
        if (gameID_.isEmpty()) emit gameIDChanged();
    };
    // Passing this as the context object drops the connections when the detail is destroyed, so
    // the lambda cannot run on a dead object.
    connect(&importedGames_, &QAbstractItemModel::modelReset, this, follow);
    connect(&importedGames_, &QAbstractItemModel::dataChanged, this, follow);
    if (gamer::TolvaneProfileManager* profile = profile_) {
        connect(profile, &gamer::TolvaneProfileManager::ledgerChanged, this, follow);
        connect(profile, &gamer::TolvaneProfileManager::vaultSaveRecordsChanged, this, follow);
    }
}

// Reuses the library's completion map for the counts and the bar, then adds the local keys. With 3
// of 12 achievements unlocked, the map is built from an unlocked count of 3 and a total of 12.
QVariantMap localProgressCard(const ledger::LocalGameProgressSummary& summary) {
    steam::SteamAchievementProgress completion;
    completion.unlockedCount = summary.unlockedCount();
    completion.totalCount = static_cast<std::int64_t>(summary.achievements.size());
    QVariantMap map = library::completionMap(completion, false);
    map.insert(QStringLiteral("percentText"), qtText(summary.formattedPercent()));
    map.insert(QStringLiteral("vaultBackupPath"), qtText(summary.vaultBackupPath.value_or(std::string())));
    // The presence of a backup path picks the text, not the file count, so a backup of 0 files
    // still reads as active.
    map.insert(QStringLiteral("vaultText"),
               summary.vaultBackupPath ? qtText(kit::vaultBackupText(summary.saveFileCount, summary.saveTotalBytes))
                                       : qtext(kit::kNoVaultBackupText));
    QVariantList tiles;
    for (const ledger::LocalGameAchievement& achievement : summary.achievements) {
        tiles.push_back(QVariantMap{
            {QStringLiteral("id"), qtText(achievement.id)},
            {QStringLiteral("title"), qtText(achievement.title)},
            {QStringLiteral("symbol"), achievement.unlocked ? qtText(achievement.symbol) : QStringLiteral("lock.fill")},
            {QStringLiteral("xpText"), QStringLiteral("+") + qtext(text::formatInteger(achievement.xpReward))},
            {QStringLiteral("unlocked"), achievement.unlocked},
            {QStringLiteral("evidenceNote"), qtText(achievement.evidenceNote)}});
    }
    map.insert(QStringLiteral("achievements"), tiles);
    return map;
}

// Ids match without regard to case, and the first match wins. The game is returned as a copy, so
// the caller's value does not depend on the list staying unchanged.
std::optional<importer::ImportedGame> LocalGameDetail::inspectedGame() const {
    for (const importer::ImportedGame& game : std::as_const(importedGames_).games()) {
        if (qtText(game.id.text()).compare(gameID_, Qt::CaseInsensitive) == 0) return game;
    }
    return std::nullopt;
}

// The derivation runs before gameIDChanged, so whoever handles that signal already reads the new
// facts. For an unknown id, refresh has emptied gameID_ by then, and the signal announces the
// empty id. The early return compares exactly, so the same id in another case derives again.
void LocalGameDetail::setGameID(const QString& id) {
    if (id == gameID_) return;
    gameID_ = id;
    refresh();
    emit gameIDChanged();
}

void LocalGameDetail::refresh() {
    const std::optional<importer::ImportedGame> game = gameID_.isEmpty() ? std::nullopt : inspectedGame();
    if (!game) {
        // Both folder paths go together with the id, otherwise the open calls would still show the
        // previous game's folders. revision_ is kept, so the next game inspected gets a number not
        // used before.
        gameID_.clear();
        assetsFolder_.clear();
        progressBackupPath_.clear();
        facts_.clear();
        emit changed();
        return;
    }
    const std::optional<tolvane::kit::LocalGameMetadata> metadata = kit::kitRecord(*game);
    gamer::TolvaneProfileManager* profile = profile_;
    // Cleared first because the block below is skipped without a profile, and a path from an
    // earlier derivation must not survive.
    progressBackupPath_ = QString();
    // Stays an invalid QVariant without a profile, which is the null the sheet recognises as no
    // progress card.
    QVariant progress;
    if (profile != nullptr) {
        const ledger::LocalGameProgressSummary summary = profile->localGameProgress(*game);
        progressBackupPath_ = qtText(summary.vaultBackupPath.value_or(std::string()));
        progress = localProgressCard(summary);
    }
    const QString tagLine = metadata ? kit::compactTagLine(*metadata) : QString();
    assetsFolder_ = metadata ? qtText(metadata->assetsDirectoryPath) : QString();
    ++revision_;
    // The whole map is replaced, so no key of the previously inspected game can linger. Facts that
    // rest on the kit become empty values rather than missing keys when there is no record.
    facts_ = {
        {QStringLiteral("revision"), revision_},
        {QStringLiteral("id"), qtText(game->id.text())},
        {QStringLiteral("title"), qtText(game->title)},
        {QStringLiteral("kind"), qtext(importer::rawValue(game->kind))},
        {QStringLiteral("artKey"), artwork::localArtKey(qtText(game->targetPath))},
        {QStringLiteral("targetPath"), qtText(game->targetPath)},
        {QStringLiteral("workingDirectory"), qtText(game->workingDirectory.value_or(std::string()))},
        {QStringLiteral("fallbackSymbol"), qtext(importer::importedKindFacts(game->kind).fallbackSymbol)},
        {QStringLiteral("hasMetadata"), metadata.has_value()},
        {QStringLiteral("heroPath"), metadata ? loadablePicture(metadata->heroPath) : QString()},
        {QStringLiteral("iconPath"), metadata ? loadablePicture(metadata->iconPath) : QString()},
        {QStringLiteral("logoPath"), metadata ? loadablePicture(metadata->logoPath) : QString()},
        {QStringLiteral("posterPath"), metadata ? loadablePicture(metadata->posterPath) : QString()},
        {QStringLiteral("tagLine"), tagLine},
        {QStringLiteral("pills"), library::pillList(kit::localPlayModePills(game->title, metadata))},
        {QStringLiteral("actions"), actionList(kit::sheetActions(game->kind, metadata.has_value()))},
        {QStringLiteral("infoRows"),
         metadata ? library::factList(kit::extractedInfoRows(*game, *metadata)) : QVariantList()},
        {QStringLiteral("progress"), progress},
    };
    // Emitted last, once the facts and both folder paths agree with each other.
    emit changed();
}

// The path is the one stored by the last refresh. It is empty without a game, a profile or a
// backup, and the call then does nothing.
void LocalGameDetail::openSaveVault() {
    if (progressBackupPath_.isEmpty()) return;
    openFolder_(QUrl::fromLocalFile(progressBackupPath_));
}

void LocalGameDetail::openAssetsFolder() {
    if (assetsFolder_.isEmpty()) return;
    openFolder_(QUrl::fromLocalFile(assetsFolder_));
}

}  // namespace tolvane::app
