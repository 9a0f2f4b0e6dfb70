// The store's import side: batches of files and folders turned into imported games off the GUI thread, one
// item at a time, their results applied here in order.
#include "app/store/TolvaneStore.h"

#include <QLoggingCategory>
#include <QPointer>

#include <utility>

#include "app/crossover/Bottles.h"
#include "app/import/ArchiveImport.h"
#include "app/import/ChooserFilters.h"
#include "app/import/ConsoleInspection.h"
#include "app/import/ImportBatch.h"
#include "app/import/RequestSorting.h"
#include "app/import/SystemImportRoads.h"
#include "app/kit/ImportKit.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/kit/LocalGameTagLine.h"
#include "app/kit/SteamShortcutSync.h"
#include "app/library/LibraryRules.h"
#include "app/optimize/steam/SteamFolders.h"
#include "app/paths/Paths.h"
#include "app/platform/discs/DiscImages.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "core/text/DecimalNumber.h"

Q_DECLARE_LOGGING_CATEGORY(storeLog)

namespace tolvane::app {

namespace fs = std::filesystem;

namespace {

// The entry of the list with the id (compared without regard to case); absent when there is none.
std::optional<importer::ImportedGame> gameWithID(const std::vector<importer::ImportedGame>& games, const QString& id) {
    const auto found = std::find_if(games.begin(), games.end(), [&](const importer::ImportedGame& game) {
        return qtText(game.id.text()).compare(id, Qt::CaseInsensitive) == 0;
    });
    if (found == games.end()) return std::nullopt;
    return *found;
}

// A kit record built off the GUI thread for the listed game of that id.
struct KitRecord {
    model::Uuid id;
    tolvane::kit::LocalGameMetadata metadata;
};

// Puts each record into the first entry of its id (a game no longer listed takes none); true when one went in.
bool putKitRecords(std::vector<importer::ImportedGame>& games, const std::vector<KitRecord>& records) {
    bool put = false;
    for (const KitRecord& record : records) {
        const auto entry = std::find_if(games.begin(), games.end(),
                                        [&](const importer::ImportedGame& game) { return game.id == record.id; });
        if (entry == games.end()) continue;
        // The record replaces the entry's whole metadata; nothing is merged. If two records carry
        // the same id, the later one stays.
        entry->metadata = record.metadata.toJson();
        put = true;
    }
    return put;
}

}  // namespace

// Flag and message change together under one signal, and a call that alters neither emits nothing.
// The flag is more than display: importLocalGames queues requests while it is true. Work that only
// wants to show a message must therefore pass the current flag on, or false when no batch runs, as
// the sync and rebuild methods do.
void TolvaneStore::setImportState(bool importing, const QString& statusMessage) {
    if (isImportingGame_ == importing && importStatusMessage_ == statusMessage) return;
    isImportingGame_ = importing;
    importStatusMessage_ = statusMessage;
    emit importStateChanged();
}

fs::path TolvaneStore::defaultGameExtractRoot() const {
    return importer::gameExtractRoot(appModel_.isCrossOver() ? CrossOverEngine::bottleURL() / "drive_c"
                                                             : Paths::driveC());
}

QStringList TolvaneStore::addGameNameFilters() {
    QStringList filters;
    for (const std::string& filter : importer::chooserNameFilters()) filters.push_back(qtText(filter));
    return filters;
}

void TolvaneStore::importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported) {
    std::vector<fs::path> items;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) items.emplace_back(url.toLocalFile().toStdString());
    }
    std::function<void()> callback;
    // A value that is not callable leaves the function empty, which finishImportBatch tests before
    // calling it.
    if (onImported.isCallable()) callback = [onImported]() mutable { onImported.call(); };
    importLocalGames(items, std::move(callback));
}

// Entry point for every batch. While one runs, the request waits whole, callback included, and
// finishImportBatch hands it back to this method later. Otherwise the items are sorted into those
// that open directly in the emulation host and those that need importing. The callback is kept
// only if there is something to import.
void TolvaneStore::importLocalGames(const std::vector<fs::path>& items, std::function<void()> onImported) {
    if (items.empty()) return;
    if (isImportingGame_) {
        pendingImports_.push_back({items, std::move(onImported)});
        return;
    }
    const model::HostSnapshot& host = machine_.hostSnapshot();
    const importer::SortedRequest sorted = importer::sortImportRequest(items, [&](const fs::path& item) {
        return zentaris_.resolveBootloader(qtText(item.string()), static_cast<int>(host.memoryGB),
                                           host.isAppleSilicon());
    });
    if (!sorted.direct.empty()) {
        const fs::path& first = sorted.direct.front();
        // A core file is opened without full screen; a game gets it.
        openInEmulationHost(first, !importer::isCoreFile(first));
    }
    if (sorted.imports.empty()) return;
    // One field is enough for the callback because this line is reached only while no batch runs.
    // It has to be set before the batch starts, since finishImportBatch takes it from there.
    batchOnImported_ = std::move(onImported);
    runImportBatch(sorted.imports);
}

void TolvaneStore::handleIncomingExternalFiles(const QList<QUrl>& urls, bool enterFullScreenForConsole) {
    std::vector<fs::path> items;
    for (const QUrl& url : urls) {
        qCInfo(storeLog).noquote() << "opened with the application:" << url.toString();
        if (url.isLocalFile()) items.emplace_back(url.toLocalFile().toStdString());
    }
    if (items.empty()) return;
    // A disc image's content is read to tell a console disc from a PC one: never on the GUI thread.
    inBackground(
        this,
        [items] {
            return importer::sortIncomingFiles(items, [](const fs::path& item) {
                const std::optional<importer::ConsoleInspection> inspection = importer::inspectConsoleTarget(item);
                // Only a console disc recognised by its content counts as direct here. An item
                // without an inspection result, or one whose result did not come from its content,
                // is left to the import side.
                return inspection && inspection->detectedByMagic;
            });
        },
        [enterFullScreenForConsole](TolvaneStore& s, const importer::SortedRequest& sorted) {
            if (!sorted.direct.empty()) {
                const fs::path& first = sorted.direct.front();
                const bool fullScreen = enterFullScreenForConsole && !importer::isCoreFile(first);
                s.openInEmulationHost(first, fullScreen);
                if (fullScreen) s.fullScreen_.ensureTolvaneFullScreen();
                s.showTransientBanner(
                    QStringLiteral("Opened ") + qtText(first.filename().string()) + QStringLiteral(" in Zovavov."),
                    3.5);
                // The host plays one game; the other games opened with it are listed to play later.
                for (auto further = std::next(sorted.direct.begin()); further != sorted.direct.end(); ++further) {
                    if (!importer::isCoreFile(*further)) s.importForEmulationHost(*further);
                }
            }
            if (sorted.imports.empty()) return;
            // Opening a game has already switched to the consoles section, so the library is
            // selected only when nothing was opened; otherwise the user would be moved away from
            // the game just started.
            if (sorted.direct.empty()) s.setSelectedSection(StudioSection::library);
            // Going through importLocalGames rather than runImportBatch keeps the one-batch rule:
            // if an import began while the files were being inspected, these items join the queue.
            s.importLocalGames(sorted.imports);
        });
}

// Listing the game and opening it are independent. The import runs in the background and the host
// gets the file at once, so the game opens even if listing it fails. A core file is opened but
// never listed.
void TolvaneStore::openInEmulationHost(const fs::path& item, bool enterFullScreen) {
    if (!importer::isCoreFile(item)) importForEmulationHost(item);
    setSelectedSection(StudioSection::consoles);
    const model::HostSnapshot& host = machine_.hostSnapshot();
    zentaris_.openFile(qtText(item.string()), static_cast<int>(host.memoryGB), host.isAppleSilicon(), enterFullScreen);
}

// Imports a single item outside the batch machinery: it does not set the importing flag, wait in
// the queue or touch a tally. It can therefore overlap a running batch, which is why its messages
// give way to the batch's.
void TolvaneStore::importForEmulationHost(const fs::path& item) {
    const fs::path extractRoot = defaultGameExtractRoot();
    const QPointer<TolvaneStore> store(this);
    // Its progress shows while no batch reports its own.
    const auto showProgress = [store](const std::string& line) {
        postToOwner(store, [line](TolvaneStore& s) {
            // The flag is checked when the line arrives on the store's thread, not when the worker
            // sends it, because a batch may have started in between. Passing false shows the text
            // without making later requests queue.
            if (!s.isImportingGame_) s.setImportState(false, qtText(line));
        });
    };
    inBackground(
        this,
        [item, extractRoot, showProgress]() -> std::optional<importer::ImportResult> {
            importer::SystemImportRoads roads = importer::SystemImportRoads::system();
            try {
                // An exception ends here as an empty result, so a failed import is logged and
                // leaves the list as it was.
                return importer::importItem(item, extractRoot, showProgress, roads);
            } catch (const std::exception& error) {
                qCInfo(storeLog).noquote() << "not listed:" << qtText(item.string()) << "-" << error.what();
                return std::nullopt;
            }
        },
        [](TolvaneStore& s, std::optional<importer::ImportResult> result) {
            // Clears the progress line on success and failure alike, but not while a batch is
            // showing its own.
            if (!s.isImportingGame_) s.setImportState(false, QString());
            if (result) s.registerImportedGame(std::move(result->game));
        });
}

// Runs the whole batch as one job on the pool. The worker does the slow part of each item and
// posts every result to the store, which alone changes the list, the notes and the tally. It holds
// the store only through a QPointer, since the store may be destroyed before the job ends.
void TolvaneStore::runImportBatch(std::vector<fs::path> items) {
    // Set before the job is started, so a request made right after this call already finds the
    // flag true and queues instead of starting a second batch.
    setImportState(true, QStringLiteral("Preparing import\u2026"));
    const fs::path extractRoot = defaultGameExtractRoot();
    // Shared by the worker's callbacks and the closing step, yet used only inside the posted
    // functions. That keeps it on one thread and without a lock; calling count or fail directly
    // from the worker would break this.
    const auto tally = std::make_shared<importer::ImportBatchTally>();
    const QPointer<TolvaneStore> store(this);
    std::optional<fs::path> steamExecutable;
    // Asked here, before the job starts, so the worker never reads the store's members; it gets
    // the answer as a copy.
    if (sources_.steamExecutable) steamExecutable = sources_.steamExecutable();
    backgroundPool().start(
        [store, items = std::move(items), extractRoot, tally, steamExecutable, steam = kit::SteamInBottle::chosen()] {
            importer::SystemImportRoads roads = importer::SystemImportRoads::system();
            importer::ImportBatchEvents events;
            events.progress = [store](const std::string& line) {
                postToOwner(store, [line](TolvaneStore& s) { s.setImportState(true, qtText(line)); });
            };
            // The two references point at the job's own captures, so this callback must not be
            // used after the job has returned.
            events.imported = [store, tally, &steamExecutable, &steam](importer::ImportResult result) {
                postToOwner(store, [title = qtText(result.game.title)](TolvaneStore& s) {
                    s.setImportState(true, QStringLiteral("Extracting icon, images & metadata from ") + title +
                                               QStringLiteral("\u2026"));
                });
                // The kit is built on the worker before the game is posted, so the game enters the
                // list with its record already in place and needs no second update.
                kit::adoptImportKit(result, kit::buildImportKit(result.game, steamExecutable, steam));
                postToOwner(store, [tally, result = std::move(result)](TolvaneStore& s) mutable {
                    // The tally has to read the result before the next line moves the game out of
                    // it.
                    s.appModel_.note(qtText(tally->count(result)));
                    s.setImportedGames(importer::withGameFirst(s.importedGames(), std::move(result.game)));
                });
            };
            events.failed = [store, tally](std::string description) {
                postToOwner(store, [tally, description = std::move(description)](TolvaneStore& s) {
                    s.appModel_.note(qtText(tally->fail(description)));
                });
            };
            importer::runImportBatch(items, extractRoot, roads, events);
            // Posted after the last item, so the tally holds every success and failure by the time
            // the batch is closed.
            postToOwner(store, [tally](TolvaneStore& s) { s.finishImportBatch(*tally); });
        });
}

// Closes the batch in a fixed order: flag down, banner, first console game opened, callback,
// signal and refresh, then the queue. The flag comes first because both the callback and the
// queued requests go through importLocalGames, which would only queue them again while it is true.
void TolvaneStore::finishImportBatch(const importer::ImportBatchTally& tally) {
    setImportState(false, QString());
    if (const std::optional<std::string> banner = tally.closingBanner()) setBannerNotice(qtText(*banner));
    if (tally.firstConsoleGame) {
        setSelectedSection(StudioSection::consoles);
        const model::HostSnapshot& host = machine_.hostSnapshot();
        zentaris_.openFile(qtText(tally.firstConsoleGame->targetPath), static_cast<int>(host.memoryGB),
                           host.isAppleSilicon(), true);
    }
    // The callback leaves the field before it is called. It may start a new batch that stores its
    // own callback there, and clearing the field afterwards would lose that one.
    std::function<void()> onImported = std::exchange(batchOnImported_, {});
    // A batch in which every item failed drops its callback uncalled, and neither signals nor
    // refreshes.
    if (tally.imported > 0) {
        if (onImported) onImported();
        emit gamesImported();
        refreshEverything(false);
    }
    // What arrived meanwhile runs now, each request as it would have on its own, until one starts a batch again.
    while (!pendingImports_.empty() && !isImportingGame_) {
        PendingImport next = std::move(pendingImports_.front());
        // The request is taken off the queue before it runs, so the batch it may start does not
        // find it there again when it closes. Taking from the front keeps the order of arrival.
        pendingImports_.erase(pendingImports_.begin());
        importLocalGames(next.items, std::move(next.onImported));
    }
}

void TolvaneStore::removeImportedGame(const QString& id) {
    const std::optional<importer::ImportedGame> removed = gameWithID(importedGames(), id);
    if (!removed) return;
    std::vector<importer::ImportedGame> games = importedGames();
    // The text id found one entry; its exact id now removes every entry that shares it. Only the
    // list changes, nothing on disk.
    std::erase_if(games, [&](const importer::ImportedGame& game) { return game.id == removed->id; });
    setImportedGames(std::move(games));
    setBannerNotice(QStringLiteral("Removed \u201C") + qtText(removed->title) +
                    QStringLiteral("\u201D from Tolvane Library (original files untouched)."));
}

void TolvaneStore::revealImportedGame(const QString& id) {
    const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id);
    if (!game || !sources_.reveal) return;
    // A game that came from an image is shown at that image; without one, its target is shown.
    sources_.reveal(game->sourceImagePath.value_or(game->targetPath));
}

// Does nothing for a game without a recorded mount point. Detaching runs in the background, and
// the mount point is cleared from the entry only once it has succeeded, so a refused eject can be
// tried again.
void TolvaneStore::ejectDisc(const QString& id) {
    const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id);
    if (!game || !game->mountPoint) return;
    const fs::path mountPoint = *game->mountPoint;
    inBackground(
        this,
        [mountPoint, tools = sources_.discTools ? sources_.discTools() : platform::discs::DiscTools::system()] {
            return platform::discs::detachMountPoint(mountPoint, tools);
        },
        [mountPoint, gameID = game->id, title = qtText(game->title)](TolvaneStore& s, bool detached) {
            if (!detached) {
                s.setBannerNotice(QStringLiteral("Could not eject ") + qtText(mountPoint.filename().string()) +
                                  QStringLiteral(" \u2014 close any running installer using it first."));
                return;
            }
            // Looks the entry up again by id, because the list may have changed during the detach.
            // The function's return value says whether it changed the entry.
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

// Lists the game at once and adds its artwork and details later, so a slow kit does not delay its
// appearance. Batch imports do not come this way; their kit is built before listing.
void TolvaneStore::registerImportedGame(importer::ImportedGame game) {
    setImportedGames(importer::withGameFirst(importedGames(), game));
    // Its kit follows in the background; the entry of its target (whichever it is by then) takes the record.
    inBackground(
        this, [game] { return kit::buildPack(game, false); },
        [targetPath = game.targetPath](TolvaneStore& s, const tolvane::kit::LocalGameMetadata& metadata) {
            // Starts from the list as it is now, not as it was when the build began; writing back
            // an older copy would undo changes made meanwhile. If the target is no longer listed,
            // the record is dropped.
            std::vector<importer::ImportedGame> games = s.importedGames();
            const auto entry = std::find_if(games.begin(), games.end(), [&](const importer::ImportedGame& listed) {
                return listed.targetPath == targetPath;
            });
            if (entry == games.end()) return;
            entry->metadata = metadata.toJson();
            s.setImportedGames(std::move(games));
        });
}

void TolvaneStore::syncLocalGameToSteam(const QString& id) {
    const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id);
    if (!game) return;
    const QString title = qtText(game->title);
    // Passing the present flag on changes the message alone. A literal true would make imports
    // queue with no batch to release them, and false would let a second batch start beside a
    // running one.
    setImportState(isImportingGame_,
                   QStringLiteral("Building artwork & syncing ") + title + QStringLiteral(" to Steam\u2026"));
    struct Synced {
        tolvane::kit::LocalGameMetadata metadata;
        kit::SteamShortcutOutcome outcome;
    };
    inBackground(
        this,
        [game = *game, steam = kit::SteamInBottle::chosen()] {
            // A record the game already has is reused, and a pack is built only when there is
            // none. syncAllLocalGamesToSteam, by contrast, builds one for each game.
            std::optional<tolvane::kit::LocalGameMetadata> record = kit::kitRecord(game);
            tolvane::kit::LocalGameMetadata metadata = record ? std::move(*record) : kit::buildPack(game, false);
            kit::SteamShortcutOutcome outcome = kit::syncToSteam(game, metadata, steam);
            return Synced{std::move(metadata), std::move(outcome)};
        },
        [gameID = game->id, title](TolvaneStore& s, Synced synced) {
            const auto* done = std::get_if<kit::SteamShortcutSynced>(&synced.outcome);
            // The AppID is known only after the sync, so it is added to the record before the
            // record is stored. After a refusal the record is still stored, without a new AppID.
            if (done != nullptr) synced.metadata.steamShortcutAppID = done->appID;
            s.updateImportedGame(gameID, [&](importer::ImportedGame& entry) {
                json::JsonValue record = synced.metadata.toJson();
                // Reports no change when the stored record is already the same, as on a repeated
                // sync that yields the same AppID.
                if (entry.metadata == record) return false;
                entry.metadata = std::move(record);
                return true;
            });
            // Reads the flag afresh, since a batch may have started or ended while the sync ran.
            s.setImportState(s.isImportingGame_, QString());
            if (done == nullptr) {
                s.setBannerNotice(kit::refusalBanner(std::get<kit::SteamShortcutRefused>(synced.outcome), title));
                return;
            }
            s.setBannerNotice(QStringLiteral("Synced \u201C") + title + QStringLiteral("\u201D to Steam (") +
                              QString::number(done->gridFilesWritten) +
                              QStringLiteral(" artwork files, icon & Notes)."));
            s.appModel_.note(QStringLiteral("Synced ") + title + QStringLiteral(" (AppID ") +
                             qtText(tolvane::text::formatInteger(done->appID)) +
                             QStringLiteral(") to Steam userdata/") + qtText(done->steamUserID) + QLatin1Char('.'));
        });
}

void TolvaneStore::syncAllLocalGamesToSteam() {
    std::vector<importer::ImportedGame> windowsGames;
    for (const importer::ImportedGame& game : importedGames()) {
        if (library::importedKindFacts(game.kind).offersSteamSync) windowsGames.push_back(game);
    }
    if (windowsGames.empty()) {
        setBannerNotice(QStringLiteral("Import a Windows .iso, .exe, .msi, or game folder first."));
        return;
    }
    // Taken before the list is moved into the job below, after which its size could no longer be
    // relied on.
    const QString total = QString::number(windowsGames.size());
    setImportState(isImportingGame_, QStringLiteral("Generating artwork & syncing ") + total +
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
            for (const importer::ImportedGame& game : windowsGames) {
                tolvane::kit::LocalGameMetadata metadata = kit::buildPack(game, false);
                const kit::SteamShortcutOutcome outcome = kit::syncToSteam(game, metadata, steam);
                if (const auto* done = std::get_if<kit::SteamShortcutSynced>(&outcome)) {
                    metadata.steamShortcutAppID = done->appID;
                    ++all.synced;
                } else {
                    const auto& refused = std::get<kit::SteamShortcutRefused>(outcome);
                    // One refusal because Steam was running is enough to add the advice to the
                    // closing banner, whatever happened to the other games.
                    all.steamRunning |= refused.reason == kit::SteamShortcutRefusal::steamRunning;
                    const bool fileProblem = refused.reason == kit::SteamShortcutRefusal::unreadableFile ||
                                             refused.reason == kit::SteamShortcutRefusal::writeFailed;
                    // Later file problems are not reported, which keeps the banner to one such
                    // message however many games fail.
                    if (fileProblem && all.firstFileProblem.isEmpty()) {
                        all.firstFileProblem = kit::refusalBanner(refused, qtText(game.title));
                    }
                }
                // Refused games keep their freshly built record too; only the count tells them
                // apart. With five games of which two are refused, five records are stored and the
                // banner reads 3/5.
                all.records.push_back({game.id, std::move(metadata)});
            }
            return all;
        },
        [total](TolvaneStore& s, const SyncedAll& all) {
            std::vector<importer::ImportedGame> games = s.importedGames();
            // All records go in with a single list update instead of one per game.
            if (putKitRecords(games, all.records)) s.setImportedGames(std::move(games));
            s.setImportState(s.isImportingGame_, QString());
            // Steam writes its own copy of the shortcuts back when it quits, so nothing was written while it ran.
            s.setBannerNotice(
                QStringLiteral("Generated icons, images & info and synced ") + QString::number(all.synced) +
                QLatin1Char('/') + total + QStringLiteral(" games to Steam.") +
                (all.steamRunning ? QStringLiteral(" Steam is running in the bottle. Quit Steam, then sync again.")
                                  : QString()) +
                (all.firstFileProblem.isEmpty() ? QString() : QLatin1Char(' ') + all.firstFileProblem));
        });
}

void TolvaneStore::enrichMissingLocalGameMetadataIfNeeded() {
    std::vector<importer::ImportedGame> missing;
    for (const importer::ImportedGame& game : importedGames()) {
        // A game whose target cannot be found now, say on a drive that is not connected, is passed
        // over. It still has no record, so a later call picks it up once the target is back.
        if (!game.metadata && optimize::existsAt(game.targetPath)) missing.push_back(game);
    }
    if (missing.empty()) return;
    inBackground(
        this,
        [missing = std::move(missing)] {
            std::vector<KitRecord> built;
            for (const importer::ImportedGame& game : missing) built.push_back({game.id, kit::buildPack(game, false)});
            return built;
        },
        [](TolvaneStore& s, const std::vector<KitRecord>& built) {
            std::vector<importer::ImportedGame> games = s.importedGames();
            if (putKitRecords(games, built)) s.setImportedGames(std::move(games));
        });
}

void TolvaneStore::rebuildLocalGameBundle(const QString& id) {
    const std::optional<importer::ImportedGame> game = gameWithID(importedGames(), id);
    if (!game) return;
    const QString title = qtText(game->title);
    setImportState(isImportingGame_,
                   QStringLiteral("Extracting icons, images & info from ") + title + QStringLiteral("\u2026"));
    inBackground(
        this, [game = *game] { return kit::buildPack(game, true); },
        [gameID = game->id, title](TolvaneStore& s, const tolvane::kit::LocalGameMetadata& metadata) {
            s.updateImportedGame(gameID, [&](importer::ImportedGame& entry) {
                entry.metadata = metadata.toJson();
                return true;
            });
            s.setImportState(s.isImportingGame_, QString());
            s.setBannerNotice(QStringLiteral("Generated icons, Hero, Box Art & info for \u201C") + title +
                              QStringLiteral("\u201D (") + kit::compactTagLine(metadata) + QStringLiteral(")."));
            s.appModel_.note(QStringLiteral("Built local game asset pack for ") + title + QStringLiteral(": ") +
                             qtText(metadata.artSourceNote.value_or("ok")) + QLatin1Char('.'));
        });
}

}  // namespace tolvane::app
