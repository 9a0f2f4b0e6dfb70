// The imported games' asset kits and Steam shortcuts, built off the GUI thread with the progress line while they
// run; their records go into the entries of their games.
#include <QString>

#include <algorithm>
#include <utility>

#include "app/bottlesteam/SteamFolders.h"
#include "app/import/ImportedGameFacts.h"
#include "app/importing/ImportRunner.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/kit/LocalGameTagLine.h"
#include "app/kit/SteamShortcutSync.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::app::importer {

namespace {

// A kit record built off the GUI thread for the listed game of that id.
struct KitRecord {
    // The key for finding the entry again: the list can gain, lose or reorder games while the work
    // runs, so a position in it would not hold.
    model::Uuid id;
    tolvane::kit::LocalGameMetadata metadata;
};

// Puts each record into the first entry of its id (a game no longer listed takes none); true when one went in.
bool putKitRecords(std::vector<ImportedGame>& games, const std::vector<KitRecord>& records) {
    bool put = false;
    for (const KitRecord& record : records) {
        // Looked up afresh for each record. If two records carried the same id, the later one
        // would overwrite the earlier in that entry.
        const auto entry =
            std::find_if(games.begin(), games.end(), [&](const ImportedGame& game) { return game.id == record.id; });
        if (entry == games.end()) continue;
        // The entry stores the record in its JSON form, so the typed record is converted here;
        // whatever the entry held before is replaced whole.
        entry->metadata = record.metadata.toJson();
        put = true;
    }
    // False tells the caller that the list is unchanged and need not be written.
    return put;
}

}  // namespace

// The worker gets copies of the game and of the chosen bottle's Steam and returns the record
// together with the outcome; the second function then updates the list, the progress line and the
// banner through the runner it is handed.
void ImportRunner::syncLocalGameToSteam(const QString& id) {
    const std::optional<ImportedGame> game = listedGame(id);
    if (!game) return;
    const QString title = qtText(game->title);
    setProgressLine(QStringLiteral("Building artwork & syncing ") + title + QStringLiteral(" to Steam\u2026"));
    struct Synced {
        tolvane::kit::LocalGameMetadata metadata;
        kit::SteamShortcutOutcome outcome;
    };
    inBackground(
        this,
        [game = *game, steam = kit::SteamInBottle::chosen()] {
            // A record the game already has is reused as it is, so a kit is built only when there
            // is none. The game is the copy taken at the start, so edits made to the entry
            // meanwhile are not seen here.
            std::optional<tolvane::kit::LocalGameMetadata> record = kit::kitRecord(game);
            tolvane::kit::LocalGameMetadata metadata = record ? std::move(*record) : kit::buildPack(game, false);
            // The sync reads the record, so it has to run before the record is moved into the
            // result.
            kit::SteamShortcutOutcome outcome = kit::syncToSteam(game, metadata, steam);
            return Synced{std::move(metadata), std::move(outcome)};
        },
        [gameID = game->id, title](ImportRunner& r, Synced synced) {
            const Actions& actions = r.sources_.actions;
            // Points into `synced`, which lives until this function returns; null means the sync
            // was refused.
            const auto* done = std::get_if<kit::SteamShortcutSynced>(&synced.outcome);
            // Must be set before the record is turned into JSON below, or the entry would be saved
            // without the shortcut's id.
            if (done != nullptr) synced.metadata.steamShortcutAppID = done->appID;
            // Runs after a refusal too, so a kit that was just built is kept and the next attempt
            // can reuse it.
            actions.updateImportedGame(gameID, [&](ImportedGame& entry) {
                json::JsonValue record = synced.metadata.toJson();
                // Returning false spares a save when nothing changed, as when a game with a kit is
                // synced again and gets the same shortcut id.
                if (entry.metadata == record) return false;
                entry.metadata = std::move(record);
                return true;
            });
            // An empty line ends the progress display. It is cleared before the outcome is looked
            // at, so the refusal's early return cannot leave it standing.
            r.setProgressLine(QString());
            if (done == nullptr) {
                actions.showBanner(kit::refusalBanner(std::get<kit::SteamShortcutRefused>(synced.outcome), title));
                return;
            }
            actions.showBanner(QStringLiteral("Synced \u201C") + title + QStringLiteral("\u201D to Steam (") +
                               QString::number(done->gridFilesWritten) +
                               QStringLiteral(" artwork files, icon & Notes)."));
            actions.note(QStringLiteral("Synced ") + title + QStringLiteral(" (AppID ") +
                         qtText(tolvane::text::formatInteger(done->appID)) + QStringLiteral(") to Steam userdata/") +
                         qtText(done->steamUserID) + QLatin1Char('.'));
        });
}

// Unlike the sync of a single game, this builds each kit anew even when the entry has a record.
// Results are gathered in one value and reach the list in a single write at the end.
void ImportRunner::syncAllLocalGamesToSteam() {
    std::vector<ImportedGame> windowsGames;
    for (const ImportedGame& game : importedGames()) {
        // The kind of the game decides, not its files; the games are copied because the worker
        // must not read the live list.
        if (importer::importedKindFacts(game.kind).offersSteamSync) windowsGames.push_back(game);
    }
    if (windowsGames.empty()) {
        sources_.actions.showBanner(QStringLiteral("Import a Windows .iso, .exe, .msi, or game folder first."));
        return;
    }
    // Taken before the vector is moved into the worker, and used again as the second number of the
    // closing banner.
    const QString total = QString::number(windowsGames.size());
    setProgressLine(QStringLiteral("Generating artwork & syncing ") + total +
                    QStringLiteral(" local games to Steam\u2026"));
    struct SyncedAll {
        std::vector<KitRecord> records;
        int synced = 0;
        bool steamRunning = false;
        QString firstFileProblem;  // the banner of the first game whose sync a shortcuts file stopped
    };
    inBackground(
        this,
        [windowsGames = std::move(windowsGames), steam = kit::SteamInBottle::chosen()] {
            SyncedAll all;
            for (const ImportedGame& game : windowsGames) {
                tolvane::kit::LocalGameMetadata metadata = kit::buildPack(game, false);
                const kit::SteamShortcutOutcome outcome = kit::syncToSteam(game, metadata, steam);
                if (const auto* done = std::get_if<kit::SteamShortcutSynced>(&outcome)) {
                    metadata.steamShortcutAppID = done->appID;
                    ++all.synced;
                } else {
                    const auto& refused = std::get<kit::SteamShortcutRefused>(outcome);
                    // Stays true once one game was refused for this reason, whatever happens to
                    // the games after it.
                    all.steamRunning |= refused.reason == kit::SteamShortcutRefusal::steamRunning;
                    // These two reasons get their text into the closing banner. A refusal for any
                    // other reason, a running Steam aside, shows only as a lower count.
                    const bool fileProblem = refused.reason == kit::SteamShortcutRefusal::unreadableFile ||
                                             refused.reason == kit::SteamShortcutRefusal::writeFailed;
                    // Only the first problem is kept, so the banner stays short however many games
                    // meet the same one.
                    if (fileProblem && all.firstFileProblem.isEmpty()) {
                        all.firstFileProblem = kit::refusalBanner(refused, qtText(game.title));
                    }
                }
                // Refused games hand in their records as well; theirs just get no shortcut id from
                // this run.
                all.records.push_back({game.id, std::move(metadata)});
            }
            return all;
        },
        [total](ImportRunner& r, const SyncedAll& all) {
            // A fresh copy of the list as it is now. Writing back one taken at the start would
            // undo every change made while the kits were built.
            std::vector<ImportedGame> games = r.importedGames();
            if (putKitRecords(games, all.records)) r.sources_.actions.setImportedGames(std::move(games));
            r.setProgressLine(QString());
            // Steam writes its own copy of the shortcuts back when it quits, so nothing was written while it ran.
            r.sources_.actions.showBanner(
                QStringLiteral("Generated icons, images & info and synced ") + QString::number(all.synced) +
                QLatin1Char('/') + total + QStringLiteral(" games to Steam.") +
                (all.steamRunning ? QStringLiteral(" Steam is running in the bottle. Quit Steam, then sync again.")
                                  : QString()) +
                (all.firstFileProblem.isEmpty() ? QString() : QLatin1Char(' ') + all.firstFileProblem));
        });
}

// Entries with a record are skipped, so once every kit is stored a further call ends before any
// background work starts.
void ImportRunner::enrichMissingLocalGameMetadataIfNeeded() {
    std::vector<ImportedGame> missing;
    for (const ImportedGame& game : importedGames()) {
        // The record is tested first, so the disk is asked only about games that lack one.
        if (!game.metadata && bottlesteam::existsAt(game.targetPath)) missing.push_back(game);
    }
    if (missing.empty()) return;
    inBackground(
        this,
        [missing = std::move(missing)] {
            std::vector<KitRecord> built;
            for (const ImportedGame& game : missing) built.push_back({game.id, kit::buildPack(game, false)});
            return built;
        },
        [](ImportRunner& r, const std::vector<KitRecord>& built) {
            // Read again at the end, so a game removed in the meantime is not brought back; its
            // record is dropped.
            std::vector<ImportedGame> games = r.importedGames();
            if (putKitRecords(games, built)) r.sources_.actions.setImportedGames(std::move(games));
        });
}

void ImportRunner::rebuildLocalGameBundle(const QString& id) {
    const std::optional<ImportedGame> game = listedGame(id);
    if (!game) return;
    const QString title = qtText(game->title);
    setProgressLine(QStringLiteral("Extracting icons, images & info from ") + title + QStringLiteral("\u2026"));
    inBackground(
        this, [game = *game] { return kit::buildPack(game, true); },
        [gameID = game->id, title](ImportRunner& r, const tolvane::kit::LocalGameMetadata& metadata) {
            const Actions& actions = r.sources_.actions;
            actions.updateImportedGame(gameID, [&](ImportedGame& entry) {
                entry.metadata = metadata.toJson();
                // Always reports a change, so the list is saved even when the new record equals
                // the old one.
                return true;
            });
            r.setProgressLine(QString());
            actions.showBanner(QStringLiteral("Generated icons, Hero, Box Art & info for \u201C") + title +
                               QStringLiteral("\u201D (") + kit::compactTagLine(metadata) + QStringLiteral(")."));
            // The log line ends in "ok" when the record carries no note about the source of its
            // art.
            actions.note(QStringLiteral("Built local game asset pack for ") + title + QStringLiteral(": ") +
                         qtText(metadata.artSourceNote.value_or("ok")) + QLatin1Char('.'));
        });
}

}  // namespace tolvane::app::importer
