// The store's import side: batches of files and folders turned into imported games off the GUI thread, one
// item at a time, their results applied here in order.
#include "app/store/TolvaneStore.h"

#include <QPointer>

#include "app/crossover/Bottles.h"
#include "app/import/ImportBatch.h"
#include "app/import/SystemImportRoads.h"
#include "app/model/Background.h"
#include "app/paths/Paths.h"
#include "app/platform/discs/DiscImages.h"
#include "core/paths/DriveCPath.h"

namespace tolvane::app {

namespace fs = std::filesystem;

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// The entry of the list with the id (compared without regard to case); absent when there is none.
std::optional<importer::ImportedGame> gameWithID(const std::vector<importer::ImportedGame>& games, const QString& id) {
    const auto found = std::find_if(games.begin(), games.end(), [&](const importer::ImportedGame& game) {
        return text(game.id.text()).compare(id, Qt::CaseInsensitive) == 0;
    });
    if (found == games.end()) return std::nullopt;
    return *found;
}

}  // namespace

void TolvaneStore::setImportState(bool importing, const QString& statusMessage) {
    if (isImportingGame_ == importing && importStatusMessage_ == statusMessage) return;
    isImportingGame_ = importing;
    importStatusMessage_ = statusMessage;
    emit importStateChanged();
}

fs::path TolvaneStore::defaultGameExtractRoot() const {
    const fs::path driveC = appModel_.isCrossOver() ? CrossOverEngine::bottleURL() / "drive_c" : Paths::driveC();
    return paths::resolveInDriveC(driveC, "GOG Games").value_or(driveC / "GOG Games");
}

void TolvaneStore::importLocalGames(const QStringList& paths) {
    if (paths.isEmpty() || isImportingGame_) return;
    std::vector<fs::path> items;
    for (const QString& path : paths) items.emplace_back(path.toStdString());
    setImportState(true, QStringLiteral("Preparing import\u2026"));
    const fs::path extractRoot = defaultGameExtractRoot();
    const auto tally = std::make_shared<importer::ImportBatchTally>();
    const QPointer<TolvaneStore> store(this);
    backgroundPool().start([store, items = std::move(items), extractRoot, tally] {
        importer::SystemImportRoads roads = importer::SystemImportRoads::system();
        importer::ImportBatchEvents events;
        events.progress = [store](const std::string& line) {
            postToOwner(store, [line](TolvaneStore& s) { s.setImportState(true, text(line)); });
        };
        events.imported = [store, tally](importer::ImportResult result) {
            postToOwner(store, [tally, result = std::move(result)](TolvaneStore& s) mutable {
                s.appModel_.note(text(tally->count(result)));
                s.setImportedGames(importer::withGameFirst(s.importedGames(), std::move(result.game)));
            });
        };
        events.failed = [store, tally](std::string description) {
            postToOwner(store, [tally, description = std::move(description)](TolvaneStore& s) {
                s.appModel_.note(text(tally->fail(description)));
            });
        };
        importer::runImportBatch(items, extractRoot, roads, events);
        postToOwner(store, [tally](TolvaneStore& s) {
            s.setImportState(false, QString());
            if (const std::optional<std::string> banner = tally->closingBanner()) s.setBannerNotice(text(*banner));
            if (tally->imported == 0) return;
            emit s.gamesImported();
            s.refreshEverything(false);
        });
    });
}

void TolvaneStore::removeImportedGame(const QString& id) {
    const std::optional<importer::ImportedGame> removed = gameWithID(importedGames(), id);
    if (!removed) return;
    std::vector<importer::ImportedGame> games = importedGames();
    std::erase_if(games, [&](const importer::ImportedGame& game) { return game.id == removed->id; });
    setImportedGames(std::move(games));
    setBannerNotice(QStringLiteral("Removed \u201C") + text(removed->title) +
                    QStringLiteral("\u201D from Tolvane Library (original files untouched)."));
}

void TolvaneStore::revealImportedGame(const QString& id) {
    const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id);
    if (!game || !sources_.reveal) return;
    sources_.reveal(game->sourceImagePath.value_or(game->targetPath));
}

void TolvaneStore::ejectDisc(const QString& id) {
    const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id);
    if (!game || !game->mountPoint) return;
    const fs::path mountPoint = *game->mountPoint;
    inBackground(
        this,
        [mountPoint, tools = sources_.discTools ? sources_.discTools() : platform::discs::DiscTools::system()] {
            return platform::discs::detachMountPoint(mountPoint, tools);
        },
        [mountPoint, gameID = game->id, title = text(game->title)](TolvaneStore& s, bool detached) {
            if (!detached) {
                s.setBannerNotice(QStringLiteral("Could not eject ") + text(mountPoint.filename().string()) +
                                  QStringLiteral(" \u2014 close any running installer using it first."));
                return;
            }
            s.updateImportedGame(gameID, [](importer::ImportedGame& entry) {
                entry.mountPoint.reset();
                return true;
            });
            s.setBannerNotice(QStringLiteral("Ejected disc image for ") + title + QLatin1Char('.'));
        });
}

void TolvaneStore::launchImportedGameWithID(const QString& id) {
    if (const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id)) launchImportedGame(*game);
}

void TolvaneStore::registerImportedGame(importer::ImportedGame game) {
    setImportedGames(importer::withGameFirst(importedGames(), std::move(game)));
}

}  // namespace tolvane::app
