// The launch of imported games, by kind: programs of this system run directly, console games in the emulation host,
// Windows games and installers through CrossOver's Wine or the Whisky tool. macOS programs and packages are refused
// with a banner.
#include <QPointer>

#include "app/bottlesteam/SteamFolders.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/engine/AppModel.h"
#include "app/host/MachineFacts.h"
#include "app/import/DiscsAtLaunch.h"
#include "app/import/ImporterVocabulary.h"
#include "app/launch/ClassicGameWindow.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "core/exe/PeImage.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::launch {

namespace fs = std::filesystem;
using importer::ImportedGame;
using importer::ImportedGameKind;

namespace {

// The most error output of a Windows launch kept in memory; its last lines are logged.
constexpr std::size_t kErrorTailBytes = 16384;

QString fileName(const fs::path& path) { return qtText(path.filename().string()); }

// The recorded working folder wins; without one the program starts in the folder that holds it.
fs::path workingFolderOf(const ImportedGame& game, const fs::path& target) {
    return game.workingDirectory ? fs::path(*game.workingDirectory) : target.parent_path();
}

}  // namespace

// Clears the line only while it still shows the given text. Another task may have written its own
// progress since, and that must stay.
void GameLauncher::clearProgressLine(const QString& line) const {
    const Actions& actions = sources_.actions;
    if (actions.progressLine && actions.setProgressLine && actions.progressLine() == line) {
        actions.setProgressLine(QString());
    }
}

// Sends each kind to its own path. Only the two Windows kinds leave the switch, and they need a
// bottle and a target that can be found before they start.
void GameLauncher::launchImportedGame(const ImportedGame& game) {
    const QString title = qtText(game.title);
    switch (game.kind) {
    case ImportedGameKind::macApp: launchNativeImportedGame(game); return;
    case ImportedGameKind::macInstaller: showBanner(macOSProgramRefusal(title)); return;
    case ImportedGameKind::consoleGame: launchConsoleImportedGame(game); return;
    case ImportedGameKind::windowsGame:
    case ImportedGameKind::windowsInstaller: break;
    }
    // Checked before any disc work, so that no image is mounted for a game that could not be run
    // afterwards.
    if (!sources_.appModel.bottleName()) {
        showBanner(qtText(text::platformWording(
            "Install CrossOver or Whisky first so Tolvane can run Windows games and installers.")));
        return;
    }
    const fs::path target = game.targetPath;
    // A remount is tried only if the target is missing while its recorded image is still there and
    // disc tools are available. In any other case launchWhenFound decides, and reports a target
    // that is still missing.
    if (!bottlesteam::existsAt(target) && game.sourceImagePath && bottlesteam::existsAt(*game.sourceImagePath) &&
        sources_.machine.discTools) {
        remountThenLaunch(game, target, workingFolderOf(game, target));
        return;
    }
    launchWhenFound(game, target, workingFolderOf(game, target));
}

// Mounts the image in the background, moves the game's paths to the new mount and launches it from
// there. The game must have a sourceImagePath, since it is dereferenced at once;
// launchImportedGame has checked that.
void GameLauncher::remountThenLaunch(const ImportedGame& game, const fs::path& target, const fs::path& workingFolder) {
    const fs::path image = *game.sourceImagePath;
    const QString progress = QStringLiteral("Remounting ") + fileName(image) + QStringLiteral("…");
    if (sources_.actions.setProgressLine) sources_.actions.setProgressLine(progress);
    inBackground(
        this, [image, tools = sources_.machine.discTools()] { return platform::discs::mountDiscImage(image, tools); },
        [game, target, workingFolder, progress](GameLauncher& launcher, const platform::discs::MountOutcome& outcome) {
            // Done before the outcome is looked at, so the line goes away after a failed mount
            // too.
            launcher.clearProgressLine(progress);
            if (!outcome.mount) {
                launcher.showBanner(QStringLiteral("Could not remount disc image: ") +
                                    qtText(importer::GameImportError::mountFailed(outcome.failure).description()));
                return;
            }
            ImportedGame moved = game;
            moved.mountPoint = outcome.mount->mountPoint.string();
            fs::path newTarget = target;
            fs::path newFolder = workingFolder;
            // A volume may come back at another mount point, so the old target is translated to
            // the new one. Without a recorded mount point, or when no translation is found, the
            // old paths are kept and launchWhenFound checks them again.
            if (game.mountPoint) {
                if (const auto onNewMount =
                        importer::targetOnNewMount(*game.mountPoint, outcome.mount->mountPoint, target.string())) {
                    newTarget = *onNewMount;
                    // The recorded working folder lay with the old target, so it is replaced by
                    // the new target's folder.
                    newFolder = onNewMount->parent_path();
                }
            }
            moved.targetPath = newTarget.string();
            moved.workingDirectory = newFolder.string();
            // Stores the new paths, so that the next launch finds the target without a remount
            // while the disc stays mounted there.
            if (launcher.sources_.actions.updateImportedGame) {
                launcher.sources_.actions.updateImportedGame(game.id, [&moved](ImportedGame& entry) {
                    entry.mountPoint = moved.mountPoint;
                    entry.targetPath = moved.targetPath;
                    entry.workingDirectory = moved.workingDirectory;
                    return true;
                });
            }
            // The moved copy is launched, because the captured game still carries the old paths.
            launcher.launchWhenFound(moved, newTarget, newFolder);
        });
}

// The last check that the target exists, reached directly or after a remount. A Windows game then
// gets its companion disc prepared in the background if disc tools are available; an installer is
// started straight away.
void GameLauncher::launchWhenFound(const ImportedGame& game, const fs::path& target, const fs::path& workingFolder) {
    const Machine& machine = sources_.machine;
    if (!bottlesteam::existsAt(target)) {
        showBanner(QStringLiteral("File not found: ") + fileName(target) +
                   QStringLiteral(". Check that its drive or disc image is available."));
        return;
    }
    if (game.kind != ImportedGameKind::windowsGame || !machine.discTools) {
        launchWindowsImportedGame(game, target, workingFolder);
        return;
    }
    // The progress line of a mount, shown while it runs and cleared after it when still shown.
    const auto progress = std::make_shared<QString>();
    const QPointer<GameLauncher> self(this);
    inBackground(
        this,
        [self, progress, ownImage = game.sourceImagePath, title = game.title,
         downloads = machine.downloadsFolder ? machine.downloadsFolder() : fs::path(), tools = machine.discTools(),
         link = machine.linkBottleDrive] {
            return importer::prepareCompanionDisc(
                ownImage, title, downloads, tools,
                [self, progress](const fs::path& image) {
                    postToOwner(self, [progress, line = QStringLiteral("Mounting disc ") + fileName(image) +
                                                        QStringLiteral("…")](GameLauncher& launcher) {
                        *progress = line;
                        if (launcher.sources_.actions.setProgressLine) launcher.sources_.actions.setProgressLine(line);
                    });
                },
                [link](const fs::path& volume) {
                    if (link) link(volume);
                });
        },
        [game, target, workingFolder, progress](GameLauncher& launcher,
                                                const std::optional<importer::CompanionDisc>& disc) {
            // An empty text means that no mount was announced, so there is no line to clear.
            if (!progress->isEmpty()) launcher.clearProgressLine(*progress);
            // Having no companion disc is no error: the game is launched either way.
            if (disc) {
                if (launcher.sources_.actions.updateImportedGame) {
                    launcher.sources_.actions.updateImportedGame(game.id, [&disc](ImportedGame& entry) {
                        // Compared before the fields are overwritten. The result is false when the
                        // entry already held this image and mount point, so an unchanged entry is
                        // not reported as changed.
                        const bool same = entry.sourceImagePath == disc->image.string() &&
                                          entry.mountPoint == disc->mountPoint.string();
                        entry.sourceImagePath = disc->image.string();
                        entry.mountPoint = disc->mountPoint.string();
                        return !same;
                    });
                }
                // A disc that was already attached is used without a note.
                if (disc->attachedNow) {
                    launcher.sources_.appModel.note(QStringLiteral("Attached companion disc ") + fileName(disc->image) +
                                                    QStringLiteral(" at ") + qtText(disc->mountPoint.string()) +
                                                    QLatin1Char('.'));
                }
            }
            // The captured game still has its old disc fields. That does no harm, as the launch
            // reads only its kind and title and takes the paths as arguments.
            launcher.launchWindowsImportedGame(game, target, workingFolder);
        });
}

// Runs a program of this system directly. It opens no playtime session; the verified session is
// opened once the program has started and closed at its end, together with a save backup.
void GameLauncher::launchNativeImportedGame(const ImportedGame& game) {
    const QString title = qtText(game.title);
    const fs::path target = game.targetPath;
    if (!bottlesteam::existsAt(target)) {
        showBanner(QStringLiteral("App not found at ") + fileName(target) +
                   QStringLiteral(". Re-connect its drive or remove and re-add it."));
        return;
    }
    // Comes after the existence check, so a missing bundle is reported as not found and only a
    // present one is refused.
    if (importer::lowerExtension(target.string()) == "app") {
        showBanner(macOSProgramRefusal(title));
        return;
    }
    sources_.countdown.beginDirectLaunch(title, qtText(text::platformWording("macOS")), true);
    runNativeProgram(
        target, workingFolderOf(game, target), title,
        [this, title, target] {
            if (sources_.actions.beginVerifiedSession)
                sources_.actions.beginVerifiedSession(title, qtText(target.string()));
            sources_.appModel.note(QStringLiteral("Launched native ") + qtText(text::platformWording("macOS")) +
                                   QStringLiteral(" app ") + title + QLatin1Char('.'));
        },
        [](GameLauncher& launcher) {
            const Actions& actions = launcher.sources_.actions;
            if (actions.endVerifiedSession) actions.endVerifiedSession();
            if (actions.backupSavesAfterRun) actions.backupSavesAfterRun();
        });
}

// Opens the game in the emulation host instead of starting a program. There is no process end to
// wait for, so no token is taken and no direct session is opened.
void GameLauncher::launchConsoleImportedGame(const ImportedGame& game) {
    const fs::path target = game.targetPath;
    if (!bottlesteam::existsAt(target)) {
        showBanner(QStringLiteral("Console game not found at ") + fileName(target) +
                   QStringLiteral(". Re-connect its drive or re-import it."));
        return;
    }
    if (sources_.actions.showConsoles) sources_.actions.showConsoles();
    const model::HostSnapshot& host = sources_.host.hostSnapshot();
    // The host's memory and processor kind are read at each launch and passed on with the file.
    sources_.zentaris.openFile(qtText(target.string()), static_cast<int>(host.memoryGB), host.isAppleSilicon(), true);
    sources_.fullScreen.ensureTolvaneFullScreen();
    sources_.appModel.note(QStringLiteral("Launching ") + qtText(game.title) + QStringLiteral(" (") +
                           qtText(game.consoleSystemName.value_or("Zovavov")) + QStringLiteral(") in Full Screen."));
}

// Opens the trackers, sets up what the user sees, then hands the program to the Whisky tool or to
// CrossOver's Wine. Both the direct path and the companion disc path end here, with a target that
// was found to exist.
void GameLauncher::launchWindowsImportedGame(const ImportedGame& game, const fs::path& target,
                                             const fs::path& workingFolder) {
    AppModel& appModel = sources_.appModel;
    cinema::GameFullScreenController& fullScreen = sources_.fullScreen;
    const QString title = qtText(game.title);
    const QString executableName = fileName(target);
    // An installer is never treated as a classic game, even if its executable is 32-bit, so it
    // gets neither the cinema mode nor the 32-bit launch environment.
    const bool is32Bit = game.kind == ImportedGameKind::windowsGame && exe::is32BitWindowsExecutable(target);
    const bool crossOver = appModel.isCrossOver();
    const DirectLaunch launch = openDirectLaunch(executableName, title, target, true);
    const QString engine = crossOver ? QStringLiteral("CrossOver") : qtText(text::platformWording("Whisky"));
    sources_.countdown.beginDirectLaunch(title, engine, false);
    // A classic game's window is awaited for the cinema mode; any other launch gets the start-up hint.
    const bool awaited = is32Bit && awaitClassicGameWindow(fullScreen, executableName, title);
    if (!awaited && fullScreen.showStartupShortcutHint()) fullScreen.showShortcutToast(title);
    appModel.note(QStringLiteral("Launching ") + title + QStringLiteral(" (") + executableName + QLatin1Char(')') +
                  (awaited ? QStringLiteral(" in Cinema Full Screen") : QString()) + QStringLiteral("…"));
    if (game.kind == ImportedGameKind::windowsInstaller) {
        showBanner(QStringLiteral("Running ") + title + QStringLiteral(" installer in ") + engine +
                   QStringLiteral(" — click Rescan once setup finishes."));
    }
    if (!crossOver) {
        // The bottle was checked in launchImportedGame, but disc work may have run in the
        // background since then, so the name is read again and may be empty.
        runDirectLaunchInWhisky(appModel.bottleName().value_or(QString()), qtText(target.string()), launch);
        return;
    }
    platform::SpawnRequest request =
        wineRequest(importedGameWineArguments(target.string(), is32Bit, title), is32Bit, workingFolder);
    // Without this limit set, finishWindowsImportedGame would have no requested error tail to log.
    request.errorTailBytes = kErrorTailBytes;
    // The true sends the end to finishWindowsImportedGame instead of straight to
    // finishDirectLaunch.
    runDirectLaunch(std::move(request), launch, true);
}

// Closes the launch first, which also shows the banner for a failed start; there is then no output
// or status to report. For a program that did run, the error output and the exit status are
// handled separately.
void GameLauncher::finishWindowsImportedGame(const DirectLaunch& launch, const platform::ProcessEnd& end) {
    finishDirectLaunch(launch, end.started() ? std::nullopt : std::optional<std::string>(end.startError));
    if (!end.started()) return;
    const QString lastLines = lastErrorLines(end.errorTail);
    // Logged whatever the status, since a game that ended with 0 may still have written errors.
    if (!lastLines.isEmpty()) {
        sources_.appModel.note(QStringLiteral("CrossOver (") + launch.title + QStringLiteral("):\n") + lastLines);
    }
    // A status of 3 gives a banner with "exited with status 3"; a status of 0 gives none.
    if (end.status != 0) {
        showBanner(launch.title + QStringLiteral(" exited with status ") + QString::number(end.status) +
                   QStringLiteral(". Open Diagnostics for Wine logs."));
    }
}

}  // namespace tolvane::app::launch
