// Batches of files and folders turned into imported games off the GUI thread, one item at a time, their results
// applied here in order; and the entries' own roads: removal, reveal, eject and start.
#include "app/importing/ImportRunner.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <map>
#include <utility>

#include "app/crossover/Bottles.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/host/MachineFacts.h"
#include "app/import/ArchiveImport.h"
#include "app/import/ChooserFilters.h"
#include "app/import/ConsoleInspection.h"
#include "app/import/SystemImportRoads.h"
#include "app/importing/RequestSorting.h"
#include "app/kit/ImportKit.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/paths/Paths.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "app/zentaris/BootQuestions.h"

// The import roads log under the store's name, which the log filters already use.
Q_LOGGING_CATEGORY(importLog, "tolvane.store")

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

// The library's answers about the file, asked only when they are not known yet.
const emulation::ZentInspectAndPlan& answersOnce(FileAnswers& answers, const fs::path& item,
                                                 const std::function<emulation::ZentInspectAndPlan()>& ask) {
    // ask runs before anything is stored, so a throw from it leaves the answers as they were and
    // the next call asks again.
    const auto known = answers.find(item);
    if (known != answers.end()) return known->second;
    return answers.emplace(item, ask()).first->second;
}

// A request of files opened with the application, sorted, with what the library answered about them.
struct AnsweredRequest {
    SortedRequest sorted;
    FileAnswers answers;
};

}  // namespace

ImportRunner::ImportRunner(Sources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {}

void ImportRunner::setImportState(bool importing, const QString& statusMessage) {
    // An unchanged state emits no signal, so repeated progress lines cost the listeners nothing.
    // Otherwise both fields are set before the signal, and a listener reads a matching pair.
    if (isImportingGame_ == importing && importStatusMessage_ == statusMessage) return;
    isImportingGame_ = importing;
    importStatusMessage_ = statusMessage;
    emit importStateChanged();
}

// Returns a copy, which stays valid when the list is replaced afterwards, as removal and ejection
// do. The ID is compared without regard to case; an unknown one gives nullopt.
std::optional<ImportedGame> ImportRunner::listedGame(const QString& id) const {
    const std::vector<ImportedGame>& games = importedGames();
    const auto found = std::find_if(games.begin(), games.end(), [&](const ImportedGame& game) {
        return qtText(game.id.text()).compare(id, Qt::CaseInsensitive) == 0;
    });
    if (found == games.end()) return std::nullopt;
    return *found;
}

fs::path ImportRunner::defaultGameExtractRoot() const {
    // An unset isCrossOver counts as no. The answer decides in which drive_c unpacked games land.
    const bool crossOver = sources_.isCrossOver && sources_.isCrossOver();
    return gameExtractRoot(crossOver ? CrossOverEngine::bottleURL() / "drive_c" : Paths::driveC());
}

QStringList ImportRunner::addGameNameFilters() {
    QStringList filters;
    for (const std::string& filter : chooserNameFilters()) filters.push_back(qtText(filter));
    return filters;
}

void ImportRunner::importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported) {
    std::vector<fs::path> items;
    for (const QUrl& url : urls) {
        // URLs that are not local files are dropped without a message; if none is left,
        // importLocalGames returns at once.
        if (url.isLocalFile()) items.emplace_back(url.toLocalFile().toStdString());
    }
    std::function<void()> callback;
    // A value that is not callable leaves the callback empty, which finishImportBatch checks for
    // before calling.
    if (onImported.isCallable()) callback = [onImported]() mutable { onImported.call(); };
    importLocalGames(items, std::move(callback));
}

void ImportRunner::importLocalGames(const std::vector<fs::path>& items, std::function<void()> onImported) {
    if (items.empty()) return;
    // One batch runs at a time, because batchOnImported_ holds a single callback and the status
    // line a single message. Later requests wait unsorted with their own callbacks until
    // finishImportBatch takes them up.
    if (isImportingGame_) {
        pendingImports_.push_back({items, std::move(onImported)});
        return;
    }
    const model::HostSnapshot& host = sources_.host.hostSnapshot();
    // The one inspection of each file: the import of a console game and its boot take its answers.
    FileAnswers answers;
    const SortedRequest sorted = sortImportRequest(items, [&](const fs::path& item) {
        return answersOnce(answers, item,
                           [&] {
                               return sources_.zentaris.inspectAndPlan(
                                   qtText(item.string()), static_cast<int>(host.memoryGB), host.isAppleSilicon());
                           })
            .plan;
    });
    if (!sorted.direct.empty()) {
        const fs::path& first = sorted.direct.front();
        // A core file starts without full screen and is not listed as a game; openInEmulationHost
        // makes the second distinction itself.
        openInEmulationHost(first, !isCoreFile(first), answersAbout(answers, first));
    }
    if (sorted.imports.empty()) return;
    // Stored only once a batch is certain. A request that holds nothing to import starts no batch,
    // and its callback is not kept.
    batchOnImported_ = std::move(onImported);
    runImportBatch(sorted.imports, std::move(answers));
}

// Entry point for files the system hands to the application. Sorting and inspection run in the
// background; the second function then opens the first direct file, lists the further ones and
// passes the rest to importLocalGames.
void ImportRunner::handleIncomingExternalFiles(const QList<QUrl>& urls, bool enterFullScreenForConsole) {
    std::vector<fs::path> items;
    for (const QUrl& url : urls) {
        qCInfo(importLog).noquote() << "opened with the application:" << url.toString();
        if (url.isLocalFile()) items.emplace_back(url.toLocalFile().toStdString());
    }
    if (items.empty()) return;
    const model::HostSnapshot& host = sources_.host.hostSnapshot();
    // A disc image's content is read to tell a console disc from a PC one, and every file for the host is read
    // once for its import and its boot: never on the GUI thread.
    inBackground(
        this,
        [items, library = &sources_.zentaris.library(),
         memoryGB = emulation::plannedMemory(static_cast<int>(host.memoryGB)), appleSilicon = host.isAppleSilicon()] {
            AnsweredRequest request;
            // The spelled-out return type keeps this a reference into request.answers; a deduced
            // one would copy the whole answer on each call.
            const auto ask = [&](const fs::path& item) -> const emulation::ZentInspectAndPlan& {
                return answersOnce(request.answers, item, [&] {
                    return emulation::askInspectAndPlan(*library, item.string(), memoryGB, appleSilicon);
                });
            };
            request.sorted = sortIncomingFiles(items, [&](const fs::path& item) {
                // A recognised console file counts here only if its content identified it, not
                // just its name.
                const std::optional<ConsoleInspection> inspection = consoleInspectionOf(item, ask(item));
                return inspection && inspection->detectedByMagic;
            });
            for (const fs::path& item : request.sorted.direct) {
                // Fills in answers that sorting did not need, so that the boot and the listing
                // find them ready. Those already known are not asked for again.
                if (!isCoreFile(item)) ask(item);
            }
            return request;
        },
        [enterFullScreenForConsole](ImportRunner& r, const AnsweredRequest& request) {
            const Actions& actions = r.sources_.actions;
            const SortedRequest& sorted = request.sorted;
            if (!sorted.direct.empty()) {
                const fs::path& first = sorted.direct.front();
                // Decided once, so that the boot request and the window agree on full screen.
                const bool fullScreen = enterFullScreenForConsole && !isCoreFile(first);
                r.openInEmulationHost(first, fullScreen, answersAbout(request.answers, first));
                if (fullScreen) actions.enterFullScreen();
                actions.showTransientBanner(
                    QStringLiteral("Opened ") + qtText(first.filename().string()) + QStringLiteral(" in Zovavov."),
                    3.5);
                // The host plays one game; the other games opened with it are listed to play later.
                for (auto further = std::next(sorted.direct.begin()); further != sorted.direct.end(); ++further) {
                    if (!isCoreFile(*further))
                        r.importForEmulationHost(*further, answersAbout(request.answers, *further));
                }
            }
            if (sorted.imports.empty()) return;
            // With a direct file the consoles page is already showing, and switching to the
            // library would hide the game just opened.
            if (sorted.direct.empty()) actions.showLibrary();
            r.importLocalGames(sorted.imports);
        });
}

void ImportRunner::openInEmulationHost(const fs::path& item, bool enterFullScreen,
                                       std::optional<emulation::ZentInspectAndPlan> answers) {
    // The import gets a copy of the answers, and the boot below moves the original away, so this
    // call has to come first. The import runs in the background and the boot does not wait for it.
    if (!isCoreFile(item)) importForEmulationHost(item, answers);
    sources_.actions.showConsoles();
    bootInEmulationHost(item, enterFullScreen, std::move(answers));
}

void ImportRunner::bootInEmulationHost(const fs::path& item, bool enterFullScreen,
                                       std::optional<emulation::ZentInspectAndPlan> answers) {
    const model::HostSnapshot& host = sources_.host.hostSnapshot();
    const QString path = qtText(item.string());
    const int memoryGB = static_cast<int>(host.memoryGB);
    // Answers gathered earlier travel along with the path. Without them, as for a core file, only
    // the path and the machine's facts are passed.
    if (answers) {
        sources_.zentaris.openInspectedFile(path, memoryGB, host.isAppleSilicon(), enterFullScreen,
                                            std::move(*answers));
    } else {
        sources_.zentaris.openFile(path, memoryGB, host.isAppleSilicon(), enterFullScreen);
    }
}

// Lists a game that is being opened directly, beside any batch and without taking part in its
// tally. A failure is only logged, since the game itself is booted separately.
void ImportRunner::importForEmulationHost(const fs::path& item, std::optional<emulation::ZentInspectAndPlan> answers) {
    const fs::path extractRoot = defaultGameExtractRoot();
    // A QPointer becomes null when its object is destroyed, which can happen while the worker is
    // still running; a plain pointer would dangle.
    const QPointer<ImportRunner> runner(this);
    // Its progress shows while no batch reports its own.
    const auto showProgress = [runner](const std::string& line) {
        postToOwner(runner, [line](ImportRunner& r) {
            // Passes false on purpose: the line is shown, but isImportingGame_ stays clear, so a
            // batch requested meanwhile starts at once and is not queued.
            if (!r.isImportingGame_) r.setImportState(false, qtText(line));
        });
    };
    inBackground(
        this,
        [item, extractRoot, showProgress, answers = std::move(answers)]() -> std::optional<ImportResult> {
            SystemImportRoads roads = SystemImportRoads::system();
            // A failed import becomes nullopt, which the second function takes as nothing to
            // register.
            try {
                return importItem(item, extractRoot, showProgress, roads, answers);
            } catch (const std::exception& error) {
                qCInfo(importLog).noquote() << "not listed:" << qtText(item.string()) << "-" << error.what();
                return std::nullopt;
            }
        },
        [](ImportRunner& r, std::optional<ImportResult> result) {
            // Clears the line this import showed, unless a batch has started since, whose own
            // message would be wiped.
            if (!r.isImportingGame_) r.setImportState(false, QString());
            if (result) r.registerImportedGame(std::move(result->game));
        });
}

void ImportRunner::runImportBatch(std::vector<fs::path> items, FileAnswers answers) {
    // Set before the worker starts, so that a request arriving from here on is queued behind this
    // batch.
    setImportState(true, QStringLiteral("Preparing import\u2026"));
    const fs::path extractRoot = defaultGameExtractRoot();
    // Shared because the posted steps outlive this function. The worker only passes the pointer
    // on; counting happens in those steps, and finishImportBatch reads the totals.
    const auto tally = std::make_shared<ImportBatchTally>();
    const QPointer<ImportRunner> runner(this);
    std::optional<fs::path> steamExecutable;
    // Asked for here, as is the chosen Steam in the capture below, so that the worker does not
    // reach into sources_.
    if (sources_.steamExecutable) steamExecutable = sources_.steamExecutable();
    backgroundPool().start([runner, items = std::move(items), answers = std::move(answers), extractRoot, tally,
                            steamExecutable, steam = kit::SteamInBottle::chosen()]() mutable {
        SystemImportRoads roads = SystemImportRoads::system();
        ImportBatchEvents events;
        events.progress = [runner](const std::string& line) {
            postToOwner(runner, [line](ImportRunner& r) { r.setImportState(true, qtText(line)); });
        };
        // The references point to the task's own copies, which last until it ends. What is posted
        // to the runner holds values instead, because it may run after that.
        events.imported = [runner, tally, &steamExecutable, &steam](ImportResult result) {
            // The title is copied out for the message while result is still whole; it is moved
            // away further down.
            postToOwner(runner, [title = qtText(result.game.title)](ImportRunner& r) {
                r.setImportState(true, QStringLiteral("Extracting icon, images & metadata from ") + title +
                                           QStringLiteral("\u2026"));
            });
            // Building the kit is slow work and stays on the worker. It comes before the post, so
            // the game enters the list with its kit already adopted.
            kit::adoptImportKit(result, kit::buildImportKit(result.game, steamExecutable, steam));
            postToOwner(runner, [tally, result = std::move(result)](ImportRunner& r) mutable {
                // The tally reads the result before the next line moves the game out of it.
                r.sources_.actions.note(qtText(tally->count(result)));
                r.sources_.actions.setImportedGames(withGameFirst(r.importedGames(), std::move(result.game)));
            });
        };
        // One failed item adds a note and a count to the tally.
        events.failed = [runner, tally](std::string description) {
            postToOwner(runner, [tally, description = std::move(description)](ImportRunner& r) {
                r.sources_.actions.note(qtText(tally->fail(description)));
            });
        };
        // Qualified because the member of the same name hides the free function here.
        importer::runImportBatch(items, extractRoot, roads, events, answers);
        // Posted after the steps of all items, so the tally is complete when it is read. The
        // answers can be moved now that the batch is done with them.
        postToOwner(runner,
                    [tally, answers = std::move(answers)](ImportRunner& r) { r.finishImportBatch(*tally, answers); });
    });
}

void ImportRunner::finishImportBatch(const ImportBatchTally& tally, const FileAnswers& answers) {
    // Cleared first, so that an import requested by the calls below starts its own batch and does
    // not wait in the queue.
    setImportState(false, QString());
    const Actions& actions = sources_.actions;
    if (const std::optional<std::string> banner = tally.closingBanner()) actions.showBanner(qtText(*banner));
    // Only the first console game of a batch is booted; the others are just listed.
    if (tally.firstConsoleGame) {
        actions.showConsoles();
        // A file asked about before the batch boots from those answers; a game found inside an archive or a
        // folder is planned now, as its own file.
        const fs::path target = tally.firstConsoleGame->targetPath;
        bootInEmulationHost(target, true, answersAbout(answers, target));
    }
    // The member is emptied before the call, because the callback may start a new batch that
    // stores its own there. A batch that imported nothing drops its callback uncalled.
    std::function<void()> onImported = std::exchange(batchOnImported_, {});
    if (tally.imported > 0) {
        if (onImported) onImported();
        emit gamesImported();
        actions.rescan();
    }
    // What arrived meanwhile runs now, each request as it would have on its own, until one starts a batch again.
    while (!pendingImports_.empty() && !isImportingGame_) {
        // Taken off the queue before it runs. If the first request holds only files for the host
        // and the next two hold archives, the first opens, the second starts a batch and ends the
        // loop, and the third waits for that batch to finish.
        PendingImport next = std::move(pendingImports_.front());
        pendingImports_.erase(pendingImports_.begin());
        importLocalGames(next.items, std::move(next.onImported));
    }
}

void ImportRunner::registerImportedGame(ImportedGame game) {
    // The entry is listed at once, without its kit; game is copied because the background step
    // still needs it.
    sources_.actions.setImportedGames(withGameFirst(importedGames(), game));
    // Its kit follows in the background; the entry of its target (whichever it is by then) takes the record.
    inBackground(
        this, [game] { return kit::buildPack(game, false); },
        [targetPath = game.targetPath](ImportRunner& r, const tolvane::kit::LocalGameMetadata& metadata) {
            // The list is read afresh, since it may have changed while the kit was being built. If
            // the entry was removed meanwhile, the kit is dropped and the game does not come back.
            std::vector<ImportedGame> games = r.importedGames();
            const auto entry = std::find_if(games.begin(), games.end(), [&](const ImportedGame& listed) {
                return listed.targetPath == targetPath;
            });
            if (entry == games.end()) return;
            entry->metadata = metadata.toJson();
            r.sources_.actions.setImportedGames(std::move(games));
        });
}

// Changes the list alone: files stay on disk, and a mounted image stays mounted. An unknown ID
// does nothing and shows no banner.
void ImportRunner::removeImportedGame(const QString& id) {
    const std::optional<ImportedGame> removed = listedGame(id);
    if (!removed) return;
    std::vector<ImportedGame> games = importedGames();
    std::erase_if(games, [&](const ImportedGame& game) { return game.id == removed->id; });
    sources_.actions.setImportedGames(std::move(games));
    sources_.actions.showBanner(QStringLiteral("Removed \u201C") + qtText(removed->title) +
                                QStringLiteral("\u201D from Tolvane Library (original files untouched)."));
}

void ImportRunner::revealImportedGame(const QString& id) {
    const std::optional<ImportedGame> game = listedGame(id);
    if (!game || !sources_.reveal) return;
    // For a disc the image file is shown, because the target lies inside the mount and is gone
    // once it is ejected.
    sources_.reveal(game->sourceImagePath.value_or(game->targetPath));
}

// Detaching runs in the background, and the entry keeps its mount point until that has succeeded,
// so a failed eject can be tried again.
void ImportRunner::ejectDisc(const QString& id) {
    const std::optional<ImportedGame> game = listedGame(id);
    if (!game || !game->mountPoint) return;
    // Copied out, along with ID and title below, so that neither function depends on the entry
    // still being listed.
    const fs::path mountPoint = *game->mountPoint;
    inBackground(
        this,
        [mountPoint, tools = sources_.discTools ? sources_.discTools() : platform::discs::DiscTools::system()] {
            return platform::discs::detachMountPoint(mountPoint, tools);
        },
        [mountPoint, gameID = game->id, title = qtText(game->title)](ImportRunner& r, bool detached) {
            const Actions& actions = r.sources_.actions;
            if (!detached) {
                actions.showBanner(QStringLiteral("Could not eject ") + qtText(mountPoint.filename().string()) +
                                   QStringLiteral(" \u2014 close any running installer using it first."));
                return;
            }
            // Works by ID on the entry as it is now; writing back the copy taken earlier would
            // undo changes made during the eject.
            actions.updateImportedGame(gameID, [](ImportedGame& entry) {
                entry.mountPoint.reset();
                return true;
            });
            actions.showBanner(QStringLiteral("Ejected disc image for ") + title + QLatin1Char('.'));
        });
}

void ImportRunner::launchImportedGameWithID(const QString& id) {
    // Passes the listed entry as it stands at this moment; an ID that is no longer listed is
    // ignored.
    if (const std::optional<ImportedGame> game = listedGame(id)) sources_.actions.launchImportedGame(*game);
}

}  // namespace tolvane::app::importer
