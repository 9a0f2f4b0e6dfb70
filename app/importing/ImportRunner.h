#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/import/ImportBatch.h"
#include "app/import/ImportedGame.h"
#include "app/platform/discs/DiscImages.h"
#include "app/zentaris/ZentarisRecords.h"
#include "core/model/Uuid.h"

namespace tolvane::app {
class MachineFacts;
namespace emulation {
class ZentarisEngine;
}
}  // namespace tolvane::app

namespace tolvane::app::importer {

// Every road an imported game takes in and out of the list: batches of files and folders imported off the GUI
// thread, files opened with the application, the emulation host's own games, the games' asset kits and Steam
// shortcuts, the disc eject, the reveal and the removal. It owns the import progress line the views show, which
// a launch's disc mount writes too. It lives on the GUI thread.
class ImportRunner : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isImportingGame READ isImportingGame NOTIFY importStateChanged)
    Q_PROPERTY(QString importStatusMessage READ importStatusMessage NOTIFY importStateChanged)
    Q_PROPERTY(QStringList addGameNameFilters READ addGameNameFilters CONSTANT)

public:
    // What the imports do to the state their owner keeps and shows.
    struct Actions {
        std::function<void(const QString&)> showBanner;
        std::function<void(const QString& message, double seconds)> showTransientBanner;
        // A line of the activity log.
        std::function<void(const QString&)> note;
        std::function<void()> showConsoles;
        std::function<void()> showLibrary;
        // The application's full screen, for a console game opened with the application.
        std::function<void()> enterFullScreen;
        // A rescan the user did not ask for.
        std::function<void()> rescan;
        // Every change of the list is followed by a write of the whole new list.
        std::function<void(std::vector<ImportedGame>)> setImportedGames;
        // Changes the entry with the id and saves the list when the change says it changed something.
        std::function<void(const model::Uuid&, const std::function<bool(ImportedGame&)>&)> updateImportedGame;
        // Starts an imported game by its kind and returns at once.
        std::function<void(const ImportedGame&)> launchImportedGame;
    };

    // The list and the models the imports read and drive; each outlives the runner.
    struct Sources {
        std::function<const std::vector<ImportedGame>&()> importedGames;
        const MachineFacts& host;
        emulation::ZentarisEngine& zentaris;
        // Whether CrossOver is the engine now: archives are then unpacked into its chosen bottle.
        std::function<bool()> isCrossOver;
        // Steam's executable in the chosen bottle (the file may not exist); none given: no Steam there.
        std::function<std::filesystem::path()> steamExecutable;
        // Shows a file (selected in its folder) or a folder in the desktop's file manager; returns at once.
        std::function<void(const std::filesystem::path&)> reveal;
        // The tools that detach disc images; none given: the system's.
        std::function<platform::discs::DiscTools()> discTools;
        Actions actions;
    };

    explicit ImportRunner(Sources sources, QObject* parent = nullptr);

    bool isImportingGame() const { return isImportingGame_; }
    // The progress line of the running import; empty when none runs.
    QString importStatusMessage() const { return importStatusMessage_; }
    // Another road's progress line (a launch's disc mount), shown while the import flag stays as it is.
    void setProgressLine(const QString& line) { setImportState(isImportingGame_, line); }
    // The add panel's file filters: the supported extensions in any letter case, then all files.
    static QStringList addGameNameFilters();
    // Where archives are unpacked: "GOG Games" in the drive C of the chosen CrossOver bottle, or of our own.
    std::filesystem::path defaultGameExtractRoot() const;

    // A request of files and folders, sorted in the given order: core files and recognised console games go to the
    // emulation host (only the first of them is opened, a game imported first), everything else is imported as
    // one batch off the GUI thread, one item after another, each new game given its asset kit (a Windows game
    // added to the bottle's Steam too), put first in the list (replacing an entry of the same target) and saved. The
    // batch ends with one banner and, when a game was added, `onImported`, gamesImported() and a rescan; its first
    // console game is then opened. A request while a batch runs waits for it, and requests run in arrival order.
    void importLocalGames(const std::vector<std::filesystem::path>& items, std::function<void()> onImported = {});
    // The views' drop and add panel: the local files of the URLs, and a function called once the batch added a game.
    void importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported);
    // Files opened with the application, in arrival order, sorted off the GUI thread: the first console file is
    // opened in the emulation host (a game imported first; full screen when asked), the others are imported, the
    // further console files too.
    void handleIncomingExternalFiles(const QList<QUrl>& urls, bool enterFullScreenForConsole);
    // A game the emulation host unpacked itself: put first in the list, replacing an entry of the same target; its
    // asset kit is built in the background and kept by the entry of that target.
    void registerImportedGame(ImportedGame game);

    // Removes the entry from the list only: its files, disc image and artwork stay.
    void removeImportedGame(const QString& id);
    // Detaches the game's disc image (off the GUI thread) and forgets its mount point; a busy volume stays.
    void ejectDisc(const QString& id);
    // Shows the game in the file manager: its disc image when it came from one, else its target; whether or not
    // the file still exists. An id the list does not hold is ignored.
    void revealImportedGame(const QString& id);
    // The views' Start: the listed game with the id; an id the list does not hold starts nothing.
    void launchImportedGameWithID(const QString& id);

    // Adds the game to the bottle's Steam as a non-Steam shortcut (building its asset kit first when it has none)
    // off the GUI thread, with the progress line while it runs; then keeps the kit record with the shortcut's id in
    // the game's entry, and a banner and a log line say how it went. An id the list does not hold is ignored.
    void syncLocalGameToSteam(const QString& id);
    // Builds the game's asset kit anew (its art searched again) off the GUI thread, with the progress line while
    // it runs; the new record replaces the game's, then a banner and a log line. An unknown id is ignored.
    void rebuildLocalGameBundle(const QString& id);
    // Builds anew the asset kit of every imported Windows game and installer and adds each to the bottle's Steam,
    // one after another off the GUI thread, with the progress line while they run; the records (with the shortcut
    // ids) are kept and one banner counts the games synced. Without such a game, a banner asks to import one.
    void syncAllLocalGamesToSteam();
    // Builds, off the GUI thread and one after another, the asset kit of every imported game that has none and
    // whose target exists (a game on a drive that is not connected waits); the records go in by id and the list is
    // saved once. Runs after each rescan's results are published and says nothing.
    void enrichMissingLocalGameMetadataIfNeeded();

signals:
    void importStateChanged();
    // An import batch added at least one game.
    void gamesImported();

private:
    void setImportState(bool importing, const QString& statusMessage);
    const std::vector<ImportedGame>& importedGames() const { return sources_.importedGames(); }
    // The entry of the list with the id (compared without regard to case); absent when there is none.
    std::optional<ImportedGame> listedGame(const QString& id) const;
    // The first file of a request that goes to the emulation host: a game is imported off the GUI thread and
    // registered when that succeeds (a failure only skips the entry); the file is opened at once. The library's
    // answers about the file, when it was asked already, serve both instead of asking again.
    void openInEmulationHost(const std::filesystem::path& item, bool enterFullScreen,
                             std::optional<emulation::ZentInspectAndPlan> answers);
    void importForEmulationHost(const std::filesystem::path& item,
                                std::optional<emulation::ZentInspectAndPlan> answers);
    // Opens the file in the emulation host, from the library's answers about it when it was asked already.
    void bootInEmulationHost(const std::filesystem::path& item, bool enterFullScreen,
                             std::optional<emulation::ZentInspectAndPlan> answers);
    void runImportBatch(std::vector<std::filesystem::path> items, FileAnswers answers);
    void finishImportBatch(const ImportBatchTally& tally, const FileAnswers& answers);

    Sources sources_;
    bool isImportingGame_ = false;
    QString importStatusMessage_;
    // The running batch's function to call once it added a game.
    std::function<void()> batchOnImported_;
    // Requests that arrived while a batch ran, in arrival order, with their functions.
    struct PendingImport {
        std::vector<std::filesystem::path> items;
        std::function<void()> onImported;
    };
    std::vector<PendingImport> pendingImports_;
};

}  // namespace tolvane::app::importer
