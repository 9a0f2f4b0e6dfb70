// The store's launch of imported games, by kind: programs of this system run directly, console games in the
// emulation host, Windows games and installers through CrossOver's Wine or the Whisky tool. macOS programs and
// packages are refused with a banner.
#include "app/store/TolvaneStore.h"

#include <QPointer>

#include <algorithm>

#include "app/artwork/ArtKeys.h"
#include "app/import/DiscsAtLaunch.h"
#include "app/import/ImporterVocabulary.h"
#include "app/launch/DirectLaunch.h"
#include "app/library/LibraryRules.h"
#include "app/model/Background.h"
#include "app/optimize/steam/SteamFolders.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/store/ClassicGameWindow.h"
#include "app/text/QtText.h"
#include "core/exe/PeImage.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace fs = std::filesystem;
using importer::ImportedGame;
using importer::ImportedGameKind;

namespace {

// The most error output of a Windows launch kept in memory; its last lines are logged.
constexpr std::size_t kErrorTailBytes = 16384;

QString fileName(const fs::path& path) { return qtText(path.filename().string()); }

// Without a saved working directory, the program starts in the folder that holds it.
fs::path workingFolderOf(const ImportedGame& game, const fs::path& target) {
    return game.workingDirectory ? fs::path(*game.workingDirectory) : target.parent_path();
}

}  // namespace

// Sorts by kind first, so only the two Windows kinds reach the code below the switch. These need a
// bottle, and then go to launchWhenFound, by way of a remount if their disc image is no longer
// mounted.
void TolvaneStore::launchImportedGame(const ImportedGame& game) {
    const QString title = qtText(game.title);
    switch (game.kind) {
    case ImportedGameKind::macApp: launchNativeImportedGame(game); return;
    case ImportedGameKind::macInstaller: setBannerNotice(launch::macOSProgramRefusal(title)); return;
    case ImportedGameKind::consoleGame: launchConsoleImportedGame(game); return;
    case ImportedGameKind::windowsGame:
    case ImportedGameKind::windowsInstaller: break;
    }
    if (!appModel_.bottleName()) {
        setBannerNotice(
            QStringLiteral("Install CrossOver or Whisky first so Tolvane can run Windows games and installers."));
        return;
    }
    const fs::path target = game.targetPath;
    // A remount is tried only when the target is missing, its image is still on disk and disc
    // tools are available. In other cases launchWhenFound decides, and shows the banner if the
    // file is not there.
    if (!optimize::existsAt(target) && game.sourceImagePath && optimize::existsAt(*game.sourceImagePath) &&
        sources_.discTools) {
        remountThenLaunch(game, target, workingFolderOf(game, target));
        return;
    }
    launchWhenFound(game, target, workingFolderOf(game, target));
}

// Needs game.sourceImagePath to be set, which the caller has checked. The mount runs in the
// background, and the callback receives the store as s and continues the launch from there.
void TolvaneStore::remountThenLaunch(const ImportedGame& game, const fs::path& target, const fs::path& workingFolder) {
    const fs::path image = *game.sourceImagePath;
    const QString progress = QStringLiteral("Remounting ") + fileName(image) + QStringLiteral("…");
    setImportState(isImportingGame_, progress);
    inBackground(
        this, [image, tools = sources_.discTools()] { return platform::discs::mountDiscImage(image, tools); },
        [game, target, workingFolder, progress](TolvaneStore& s, const platform::discs::MountOutcome& outcome) {
            // Clears the status only if it still shows this mount's line; otherwise the text of
            // another import would be wiped.
            if (s.importStatusMessage_ == progress) s.setImportState(s.isImportingGame_, QString());
            if (!outcome.mount) {
                s.setBannerNotice(QStringLiteral("Could not remount disc image: ") +
                                  qtText(importer::GameImportError::mountFailed(outcome.failure).description()));
                return;
            }
            ImportedGame moved = game;
            moved.mountPoint = outcome.mount->mountPoint.string();
            fs::path newTarget = target;
            fs::path newFolder = workingFolder;
            // A remounted image can appear at a different mount point. If the old one is known and
            // the target can be carried over, target and working folder both change, and the
            // folder becomes the new target's parent even if another was saved. Otherwise the old
            // paths stay, and launchWhenFound checks them again.
            if (game.mountPoint) {
                if (const auto onNewMount =
                        importer::targetOnNewMount(*game.mountPoint, outcome.mount->mountPoint, target.string())) {
                    newTarget = *onNewMount;
                    newFolder = onNewMount->parent_path();
                }
            }
            moved.targetPath = newTarget.string();
            moved.workingDirectory = newFolder.string();
            // Saves the new paths so that the next launch starts from them. If the game was
            // removed from the list during the mount, nothing is saved, but the launch goes on
            // with moved.
            s.updateImportedGame(game.id, [&moved](ImportedGame& entry) {
                entry.mountPoint = moved.mountPoint;
                entry.targetPath = moved.targetPath;
                entry.workingDirectory = moved.workingDirectory;
                return true;
            });
            s.launchWhenFound(moved, newTarget, newFolder);
        });
}

// Has the last existence check before a Windows launch. For games it also looks for a companion
// disc in the background, and the launch waits for that to end, whether or not a disc was found.
void TolvaneStore::launchWhenFound(const ImportedGame& game, const fs::path& target, const fs::path& workingFolder) {
    if (!optimize::existsAt(target)) {
        setBannerNotice(QStringLiteral("File not found: ") + fileName(target) +
                        QStringLiteral(". Check that its drive or disc image is available."));
        return;
    }
    // Installers, and games when there are no disc tools, skip the companion disc and launch at
    // once.
    if (game.kind != ImportedGameKind::windowsGame || !sources_.discTools) {
        launchWindowsImportedGame(game, target, workingFolder);
        return;
    }
    // The progress line of a mount, shown while it runs and cleared after it when still shown.
    const auto progress = std::make_shared<QString>();
    // The weak pointer lets the mount callback, which runs during the background work, refer to a
    // store that may be destroyed meanwhile.
    const QPointer<TolvaneStore> store(this);
    inBackground(
        this,
        [store, progress, ownImage = game.sourceImagePath, title = game.title,
         downloads = sources_.downloadsFolder ? sources_.downloadsFolder() : fs::path(), tools = sources_.discTools(),
         link = sources_.linkBottleDrive] {
            return importer::prepareCompanionDisc(
                ownImage, title, downloads, tools,
                [store, progress](const fs::path& image) {
                    // The status line is posted to the store instead of being set from the
                    // background work. progress is written in the same posted step, so it holds
                    // exactly the line that was shown.
                    postToOwner(store, [progress, line = QStringLiteral("Mounting disc ") + fileName(image) +
                                                         QStringLiteral("…")](TolvaneStore& s) {
                        *progress = line;
                        s.setImportState(s.isImportingGame_, line);
                    });
                },
                [link](const fs::path& volume) {
                    if (link) link(volume);
                });
        },
        [game, target, workingFolder, progress](TolvaneStore& s, const std::optional<importer::CompanionDisc>& disc) {
            // An empty progress means that no mount line was ever shown, so there is nothing to
            // clear. If the status has changed since, it belongs to something else and stays.
            if (!progress->isEmpty() && s.importStatusMessage_ == *progress) {
                s.setImportState(s.isImportingGame_, QString());
            }
            if (disc) {
                s.updateImportedGame(game.id, [&disc](ImportedGame& entry) {
                    // The comparison must come before the two assignments, which would make it
                    // true in every case. Returning false for an unchanged disc keeps
                    // updateImportedGame from storing the list again.
                    const bool same =
                        entry.sourceImagePath == disc->image.string() && entry.mountPoint == disc->mountPoint.string();
                    entry.sourceImagePath = disc->image.string();
                    entry.mountPoint = disc->mountPoint.string();
                    return !same;
                });
                // A disc that was already attached is used without a note.
                if (disc->attachedNow) {
                    s.appModel_.note(QStringLiteral("Attached companion disc ") + fileName(disc->image) +
                                     QStringLiteral(" at ") + qtText(disc->mountPoint.string()) + QLatin1Char('.'));
                }
            }
            s.launchWindowsImportedGame(game, target, workingFolder);
        });
}

// Edits a copy of the list and stores it whole through setImportedGames. An unknown id, or a
// change that returns false, leaves the stored list untouched. The reference passed to change
// points into that copy and must not be kept.
void TolvaneStore::updateImportedGame(const model::Uuid& id, const std::function<bool(ImportedGame&)>& change) {
    std::vector<ImportedGame> games = importedGames();
    const auto entry =
        std::find_if(games.begin(), games.end(), [&](const ImportedGame& game) { return game.id == id; });
    if (entry == games.end() || !change(*entry)) return;
    setImportedGames(std::move(games));
}

void TolvaneStore::launchNativeImportedGame(const ImportedGame& game) {
    const QString title = qtText(game.title);
    const fs::path target = game.targetPath;
    if (!optimize::existsAt(target)) {
        setBannerNotice(QStringLiteral("App not found at ") + fileName(target) +
                        QStringLiteral(". Re-connect its drive or remove and re-add it."));
        return;
    }
    // The macApp kind covers both app bundles, which are refused here, and other executables,
    // which are run directly.
    if (importer::lowerExtension(target.string()) == "app") {
        setBannerNotice(launch::macOSProgramRefusal(title));
        return;
    }
    launchCountdown_.beginDirectLaunch(title, qtText(text::platformWording("macOS")), true);
    // The first callback opens the verified session and logs the launch; the second closes the
    // session again and needs the profile manager to do so.
    runNativeProgram(
        target, workingFolderOf(game, target), title,
        [this, title, target] {
            beginVerifiedSession(title, qtText(target.string()));
            appModel_.note(QStringLiteral("Launched native ") + qtText(text::platformWording("macOS")) +
                           QStringLiteral(" app ") + title + QLatin1Char('.'));
        },
        [](TolvaneStore& s) {
            if (!s.profileManager_) return;
            s.profileManager_->endVerifiedSessionIfNeeded();
            // Comes after the session has been ended, and only when the user's automatic save
            // backup is on.
            if (s.profileManager_->autoBackupSaves()) s.backupSavesInBackground();
        });
}

// The existence check comes first, so a missing file leaves the selected section and the
// full-screen state as they were.
void TolvaneStore::launchConsoleImportedGame(const ImportedGame& game) {
    const fs::path target = game.targetPath;
    if (!optimize::existsAt(target)) {
        setBannerNotice(QStringLiteral("Console game not found at ") + fileName(target) +
                        QStringLiteral(". Re-connect its drive or re-import it."));
        return;
    }
    setSelectedSection(StudioSection::consoles);
    zentaris_.openFile(qtText(target.string()), static_cast<int>(machine_.hostSnapshot().memoryGB),
                       machine_.hostSnapshot().isAppleSilicon(), true);
    fullScreen_.ensureTolvaneFullScreen();
    appModel_.note(QStringLiteral("Launching ") + qtText(game.title) + QStringLiteral(" (") +
                   qtText(game.consoleSystemName.value_or("Zovavov")) + QStringLiteral(") in Full Screen."));
}

// Opens the launch record, starts the countdown and sets up full screen before anything is
// spawned, then takes one of two routes: the Whisky tool, or CrossOver's Wine through a spawn
// request built here. The same launch value goes along on either route. Callers have already
// checked that the target exists.
void TolvaneStore::launchWindowsImportedGame(const ImportedGame& game, const fs::path& target,
                                             const fs::path& workingFolder) {
    const QString title = qtText(game.title);
    const QString executableName = fileName(target);
    // Installers never count as 32-bit here, whatever their executable says, so they get neither
    // the awaited window nor the classic environment. The executable is examined only for games.
    const bool is32Bit = game.kind == ImportedGameKind::windowsGame && exe::is32BitWindowsExecutable(target);
    const bool crossOver = appModel_.isCrossOver();
    const DirectLaunch launch = openDirectLaunch(executableName, title, target, true);
    const QString engine = crossOver ? QStringLiteral("CrossOver") : qtText(text::platformWording("Whisky"));
    launchCountdown_.beginDirectLaunch(title, engine, false);
    // A classic game's window is awaited for the cinema mode; any other launch gets the start-up hint.
    const bool awaited = is32Bit && awaitClassicGameWindow(fullScreen_, executableName, title);
    if (!awaited && fullScreen_.showStartupShortcutHint()) fullScreen_.showShortcutToast(title);
    appModel_.note(QStringLiteral("Launching ") + title + QStringLiteral(" (") + executableName + QLatin1Char(')') +
                   (awaited ? QStringLiteral(" in Cinema Full Screen") : QString()) + QStringLiteral("…"));
    if (game.kind == ImportedGameKind::windowsInstaller) {
        setBannerNotice(QStringLiteral("Running ") + title + QStringLiteral(" installer in ") + engine +
                        QStringLiteral(" — click Rescan once setup finishes."));
    }
    // This route returns early: the arguments, environment and error tail below apply to CrossOver
    // only.
    if (!crossOver) {
        runDirectLaunchInWhisky(appModel_.bottleName().value_or(QString()), qtText(target.string()), launch);
        return;
    }
    platform::SpawnRequest request;
    request.program = sources_.hostedWine ? sources_.hostedWine().string() : std::string();
    request.arguments = launch::importedGameWineArguments(target.string(), is32Bit, title);
    const launch::Environment base = sources_.launchEnvironment ? sources_.launchEnvironment() : launch::Environment();
    // The classic environment is built on top of the base one, so both kinds of game start from
    // the same launch settings.
    request.environment = is32Bit ? launch::classicDX9LaunchEnvironment(base) : base;
    request.workingFolder = workingFolder;
    request.errorTailBytes = kErrorTailBytes;
    runDirectLaunch(std::move(request), launch, true);
}

// Closes the launch record first, with the start error if the process never ran and with no error
// otherwise. A program that ran and then failed is therefore finished normally and reported by the
// banner below.
void TolvaneStore::finishWindowsImportedGame(const DirectLaunch& launch, const platform::ProcessEnd& end) {
    finishDirectLaunch(launch, end.started() ? std::nullopt : std::optional<std::string>(end.startError));
    if (!end.started()) return;
    const QString lastLines = launch::lastErrorLines(end.errorTail);
    // Error output is logged whatever the exit status, so a run that ends with 0 can still leave
    // Wine's last lines in the log.
    if (!lastLines.isEmpty())
        appModel_.note(QStringLiteral("CrossOver (") + launch.title + QStringLiteral("):\n") + lastLines);
    // Only a non-zero status raises a banner: a status of 3 shows "exited with status 3", while 0
    // ends quietly.
    if (end.status != 0) {
        setBannerNotice(launch.title + QStringLiteral(" exited with status ") + QString::number(end.status) +
                        QStringLiteral(". Open Diagnostics for Wine logs."));
    }
}

}  // namespace tolvane::app
