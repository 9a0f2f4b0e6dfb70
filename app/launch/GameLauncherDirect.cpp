// The direct launches: other stores' games and the bottle's standalone programs. Both open the same trackers as a
// Steam launch and close them when the program ends.
#include <QPointer>

#include <algorithm>
#include <atomic>

#include "app/artwork/ArtKeys.h"
#include "app/bottlescan/StandalonePrograms.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/crossover/EngineBottles.h"
#include "app/engine/AppModel.h"
#include "app/import/ImporterVocabulary.h"
#include "app/launch/ClassicGameWindow.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/text/QtText.h"
#include "app/threads/Background.h"
#include "core/exe/PeImage.h"

namespace tolvane::app::launch {

namespace fs = std::filesystem;

// Gathers what is known about the game into ExternalRouteFacts, lets externalRoute choose, and
// acts on the choice in the switch. Every route but wine returns from there; only wine goes on to
// openDirectLaunch, and so only that route sets a running name and opens a playtime session.
void GameLauncher::launchExternalStoreGame(const stores::ExternalStoreGame& game) {
    AppModel& appModel = sources_.appModel;
    LaunchCountdownController& countdown = sources_.countdown;
    const Machine& machine = sources_.machine;
    const QString title = QString::fromStdString(game.title);
    const QString label = qtText(stores::displayName(game.store));
    // A game without an executable path gives an empty path here, which the facts below treat as a
    // missing executable.
    const fs::path executable = game.executablePath.value_or(std::string());
    std::error_code error;
    ExternalRouteFacts facts;
    // An application bundle is a folder: anything that exists there counts.
    facts.executableExists = !executable.empty() && fs::exists(executable, error);
    facts.isNativeProgram = facts.executableExists && isNativeProgram(executable);
    facts.crossOverInstalled = machine.crossOverInstalled && machine.crossOverInstalled();
    // StrictMode rejects malformed addresses instead of repairing them. A scheme is required as
    // well, because a relative address is valid to QUrl: "game/42" parses, but has no scheme and
    // so does not count as a launch address.
    const QUrl address(QString::fromStdString(game.launchURI.value_or(std::string())), QUrl::StrictMode);
    facts.launchURIParses = game.launchURI && address.isValid() && !address.scheme().isEmpty();
    const std::vector<PCLauncherStatus>& launchers = sources_.launchers.launchers();
    // The launcher route dereferences this iterator, so that route may only be chosen when
    // launcherInstalled is true. An entry that is listed but not installed does not match.
    const auto launcher = std::find_if(launchers.begin(), launchers.end(), [&](const PCLauncherStatus& status) {
        return status.entry.id == qtText(stores::rawValue(game.store)) && status.isInstalled();
    });
    facts.launcherInstalled = launcher != launchers.end();

    switch (externalRoute(game, facts)) {
    case ExternalRoute::macPackage: showBanner(macOSProgramRefusal(title)); return;
    case ExternalRoute::nativeProgram:
        countdown.beginDirectLaunch(title, label, true);
        // The started callback runs before runNativeProgram returns. The empty last argument means
        // there is nothing to close at the end, as this route opens no session.
        runNativeProgram(executable, executable.parent_path(), title,
                         [&appModel, title, label] {
                             appModel.note(QStringLiteral("Launched ") + title + QStringLiteral(" from ") + label +
                                           QLatin1Char('.'));
                         },
                         {});
        return;
    // The file is handed to the system, which gives no process to follow. No token is taken and no
    // end is awaited, so nothing here brings Tolvane forward again later.
    case ExternalRoute::openFile:
        countdown.beginDirectLaunch(title, label, true);
        if (machine.openUrl) machine.openUrl(QUrl::fromLocalFile(QString::fromStdString(executable.string())));
        appModel.note(QStringLiteral("Opened ") + title + QStringLiteral(" from ") + label + QLatin1Char('.'));
        return;
    case ExternalRoute::uri:
        countdown.beginDirectLaunch(title, label, false);
        if (machine.openUrl) machine.openUrl(address);
        appModel.note(QStringLiteral("Opening ") + title + QStringLiteral(" via ") + label + QStringLiteral("…"));
        return;
    case ExternalRoute::launcher:
        if (machine.openLauncher) machine.openLauncher(*launcher, appModel);
        return;
    case ExternalRoute::none:
        showBanner(QStringLiteral("Could not find a launch binary for ") + title + QStringLiteral(" (") + label +
                   QStringLiteral(")."));
        return;
    case ExternalRoute::wine: break;
    }

    // The game's own bottle wins; the active CrossOver bottle is only the fallback.
    const QString bottle =
        game.bottleName ? QString::fromStdString(*game.bottleName) : sources_.bottles.activeCrossOverBottle();
    const QString executableName = QString::fromStdString(executable.filename().string());
    // The extension is tested first, so a batch file, for example, is never read as a PE image and
    // counts as not 32-bit.
    const bool is32Bit =
        importer::lowerExtension(executable.string()) == "exe" && exe::is32BitWindowsExecutable(executable);
    // The false means that finishDirectLaunch does not back up saves for games of other stores.
    const DirectLaunch launch = openDirectLaunch(executableName, title, executable, false);
    countdown.beginDirectLaunch(title, label + QStringLiteral(" · ") + bottle, false);
    appModel.note(QStringLiteral("Launching ") + title + QStringLiteral(" via ") + label + QStringLiteral(" (") +
                  bottle + QStringLiteral(")…"));
    platform::SpawnRequest request =
        wineRequest(wineArguments(executable.string(), is32Bit, title), is32Bit, executable.parent_path());
    if (is32Bit) awaitClassicGameWindow(sources_.fullScreen, executableName, title);
    // This has to follow wineRequest, which fills the environment from the machine's launch
    // environment. The assignments replace any bottle set there, so that the game runs in its own
    // one. With bottles in /Bottles and the bottle named Games, WINEPREFIX becomes /Bottles/Games.
    request.environment["CX_BOTTLE"] = bottle.toStdString();
    if (machine.bottlesFolder) {
        request.environment["WINEPREFIX"] = (machine.bottlesFolder() / bottle.toStdString()).string();
    }
    runDirectLaunch(std::move(request), launch);
}

// Looks the game up in the current list by exact ID. An ID that is no longer listed, for instance
// after a rescan, does nothing and shows no banner.
void GameLauncher::launchExternalStoreGameWithID(const QString& id) {
    const std::string key = id.toStdString();
    const std::vector<stores::ExternalStoreGame>& games = sources_.standalone.externalStoreGames();
    const auto found = std::find_if(games.begin(), games.end(),
                                    [&key](const stores::ExternalStoreGame& game) { return game.id == key; });
    if (found != games.end()) launchExternalStoreGame(*found);
}

void GameLauncher::launchStandaloneWithID(const QString& id) {
    const std::vector<WindowsProgram>& programs = sources_.standalone.programs();
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [&id](const WindowsProgram& program) { return program.id == id; });
    if (found != programs.end()) launchStandalone(*found);
}

// Opens the trackers first, then starts the program through the Whisky tool or CrossOver's Wine.
// Both ways end in finishDirectLaunch, which closes what openDirectLaunch opened.
void GameLauncher::launchStandalone(const WindowsProgram& program) {
    AppModel& appModel = sources_.appModel;
    // A program runs in the bottle it was found in, not in the one that holds Steam.
    const std::optional<QString> bottle = program.bottle.isEmpty() ? appModel.bottleName() : program.bottle;
    // Leaving here is harmless to the trackers, because nothing has been opened yet.
    if (!bottle) return;
    const fs::path executable = program.path.toStdString();
    const bool is32Bit = exe::is32BitWindowsExecutable(executable);
    const QString executableName = QString::fromStdString(executable.filename().string());
    // The true makes finishDirectLaunch back up the saves once the program has ended, also after a
    // failed start.
    const DirectLaunch launch = openDirectLaunch(executableName, program.name, executable, true);
    sources_.countdown.beginDirectLaunch(program.name, program.engineLabel, false);
    appModel.note(QStringLiteral("Launching standalone program ") + program.name +
                  (is32Bit ? QStringLiteral(" (32-bit DX9 Cinema Full Screen)") : QString()) + QStringLiteral("…"));
    if (is32Bit) awaitClassicGameWindow(sources_.fullScreen, executableName, program.name);
    if (!appModel.isCrossOver()) {
        runDirectLaunchInWhisky(*bottle, program.path, launch);
        return;
    }
    runDirectLaunch(
        wineRequest(wineArguments(executable.string(), is32Bit, program.name), is32Bit, executable.parent_path()),
        launch);
}

// Builds the part that the Wine launches share. Each machine hook may be unset, which leaves the
// program or the base environment empty. The bottle is not a parameter, so a caller that needs a
// particular one sets its variables on the returned request.
platform::SpawnRequest GameLauncher::wineRequest(std::vector<std::string> arguments, bool is32Bit,
                                                 const fs::path& workingFolder) const {
    const Machine& machine = sources_.machine;
    platform::SpawnRequest request;
    request.program = machine.hostedWine ? machine.hostedWine().string() : std::string();
    request.arguments = std::move(arguments);
    const Environment base = machine.launchEnvironment ? machine.launchEnvironment() : Environment();
    request.environment = is32Bit ? classicDX9LaunchEnvironment(base) : base;
    request.workingFolder = workingFolder;
    return request;
}

// Marks the program as the active one and opens its sessions before it is started. The returned
// DirectLaunch must travel with the program to finishDirectLaunch, which uses it to tell whether
// those sessions are still this launch's own. If the counter stands at 4, this launch gets 5; a
// later one gets 6, and the end of launch 5 then leaves the newer sessions alone.
GameLauncher::DirectLaunch GameLauncher::openDirectLaunch(const QString& executableName, const QString& title,
                                                          const fs::path& executable, bool backsUpSaves) {
    setActiveDirectExecutable(executableName);
    // A launch that is no tool run is stopped by its own means.
    toolRunStop_ = std::stop_source(std::nostopstate);
    sources_.appModel.setRunningName(title);
    const QString key = artwork::localArtKey(QString::fromStdString(executable.string()));
    // The session starts as not yet seen. The run methods call noteGameSeen once the program
    // counts as running, and finishDirectLaunch compares this same key before ending the session.
    sources_.playtime.beginSession(key.toStdString(), PlaytimeTracker::GameRuns::notYetSeen);
    if (sources_.actions.beginVerifiedSession) {
        sources_.actions.beginVerifiedSession(title, QString::fromStdString(executable.string()));
    }
    return {++directLaunchToken_, executableName, title, key, backsUpSaves};
}

// Starts the program and returns without waiting for its end. With reportsExit the end goes to
// finishWindowsImportedGame, which also looks at the error output and exit status; otherwise only
// a start failure is told to the user.
void GameLauncher::runDirectLaunch(platform::SpawnRequest request, const DirectLaunch& launch, bool reportsExit) {
    if (!sources_.machine.runProgram) return;
    // A start failure is reported before runProgram returns; until the end the program is one of ours.
    const auto failed = std::make_shared<std::atomic<bool>>(false);
    // The launcher may be gone by the time the program ends, so the callback holds a guarded
    // pointer and copies of everything else.
    const QPointer<GameLauncher> self(this);
    sources_.machine.runProgram(request, [self, failed, launch, reportsExit](const platform::ProcessEnd& end) {
        if (!end.started()) failed->store(true);
        postToOwner(self, [launch, end, reportsExit](GameLauncher& launcher) {
            if (reportsExit) return launcher.finishWindowsImportedGame(launch, end);
            // The exit status is ignored on this path: a program that ran and ended with status 3
            // finishes like one that ended with 0.
            launcher.finishDirectLaunch(launch,
                                        end.started() ? std::nullopt : std::optional<std::string>(end.startError));
        });
    });
    if (!failed->load()) sources_.playtime.noteGameSeen(launch.sessionKey.toStdString());
}

// Runs the program through the Whisky tool on a background pool and finishes the launch when the
// tool returns. The result arrives only then, so the game is noted as seen at once.
void GameLauncher::runDirectLaunchInWhisky(const QString& bottle, const QString& program, const DirectLaunch& launch) {
    sources_.playtime.noteGameSeen(launch.sessionKey.toStdString());
    // openDirectLaunch left a source without a stop state, whose token could never be stopped. A
    // real one must be in place before its token is taken below.
    toolRunStop_ = std::stop_source();
    inBackground(
        gameWaitPool(), this,
        [run = sources_.machine.runInWhisky, bottle, program,
         stop = toolRunStop_.get_token()]() -> std::optional<whisky::ToolRun> {
            if (!run) return whisky::ToolRun{};
            return run(bottle, program, stop);
        },
        [launch](GameLauncher& launcher, const std::optional<whisky::ToolRun>& ended) {
            // A program the user stopped has neither failed nor ended on its own, whatever its status.
            const bool stillRunning = launcher.activeDirectExecutable() == launch.executableName;
            const std::optional<QString> failure = stillRunning ? whisky::failureOf(ended) : std::nullopt;
            const std::optional<QString> endLine = whisky::endedWithStatusLine(launch.title, ended);
            if (endLine && stillRunning) launcher.sources_.appModel.note(*endLine);
            launcher.finishDirectLaunch(launch,
                                        failure ? std::optional<std::string>(failure->toStdString()) : std::nullopt);
        });
}

// Starts a program outside Wine without a DirectLaunch. After a successful start, started runs
// before this method returns and ended runs on the launcher after the program's end. After a
// failed start neither is called; a banner is shown instead.
void GameLauncher::runNativeProgram(const fs::path& program, const fs::path& workingFolder, const QString& title,
                                    const std::function<void()>& started, std::function<void(GameLauncher&)> ended) {
    const Machine& machine = sources_.machine;
    if (!machine.runProgram) return;
    platform::SpawnRequest request;
    request.program = program.string();
    request.environment = machine.nativeEnvironment ? machine.nativeEnvironment() : Environment();
    request.workingFolder = workingFolder;
    // Taking a new token makes this the latest direct launch, so the end of an earlier one no
    // longer brings Tolvane forward over this program.
    const std::uint64_t token = ++directLaunchToken_;
    // A start failure is reported before runProgram returns; the program's later end comes from the reaper.
    const auto failed = std::make_shared<std::atomic<bool>>(false);
    const QPointer<GameLauncher> self(this);
    machine.runProgram(request,
                       [self, failed, title, token, ended = std::move(ended)](const platform::ProcessEnd& end) {
                           if (end.started()) {
                               postToOwner(self, [title, token, ended](GameLauncher& launcher) {
                                   // The caller's closing work comes first, so its sessions are
                                   // closed before Tolvane is brought forward.
                                   if (ended) ended(launcher);
                                   launcher.showStudioAfterDirectLaunch(token, title);
                               });
                               return;
                           }
                           // Set directly and not in the posted work, because the check after
                           // runProgram reads it as soon as that call returns.
                           failed->store(true);
                           postToOwner(self, [title, token, end](GameLauncher& launcher) {
                               launcher.showBanner(QStringLiteral("Could not open ") + title + QStringLiteral(": ") +
                                                   QString::fromStdString(end.startError));
                               launcher.showStudioAfterDirectLaunch(token, title);
                           });
                       });
    if (!failed->load() && started) started();
}

// Brings Tolvane forward only while this launch is still what the user sees. The token alone is
// not enough: the file and address routes of launchExternalStoreGame start a countdown without
// taking a token, and then only the title shows that another game has taken over.
void GameLauncher::showStudioAfterDirectLaunch(std::uint64_t token, const QString& title) {
    if (token != directLaunchToken_ || sources_.countdown.gameTitle() != title) return;
    // Ends the countdown too.
    sources_.fullScreen.bringTolvaneForward();
}

// Closes a direct launch, whether it ran, failed to start or was stopped. Sessions are touched
// only by the latest launch, the shown state only if its executable is also still the active one,
// while the save backup and the failure banner do not depend on either.
void GameLauncher::finishDirectLaunch(const DirectLaunch& launch, const std::optional<std::string>& startError) {
    const Actions& actions = sources_.actions;
    // A later direct launch (even of a program with the same file name) owns the session and what is shown.
    const bool latest = launch.token == directLaunchToken_;
    if (latest) {
        PlaytimeTracker& playtime = sources_.playtime;
        // The key is compared because the active session may already be a different one, which
        // must go on counting.
        if (playtime.activeSessionKey() == launch.sessionKey.toStdString()) playtime.endActiveSession(false);
        if (actions.endVerifiedSession) actions.endVerifiedSession();
    }
    // Whatever the outcome: a program that could not start may still have left its saves from an earlier run.
    if (launch.backsUpSaves && actions.backupSavesAfterRun) actions.backupSavesAfterRun();
    if (latest && activeDirectExecutable_ == launch.executableName) {
        setActiveDirectExecutable(std::nullopt);
        // The tool run is over, so a later stop must not reach its old stop state.
        toolRunStop_ = std::stop_source(std::nostopstate);
        if (sources_.appModel.running() == launch.title) sources_.appModel.setRunningName(std::nullopt);
        sources_.fullScreen.exitGameCinemaFullScreen();
        showStudioAfterDirectLaunch(launch.token, launch.title);
    }
    // Outside the checks above on purpose of order: a failed start is reported even if another
    // launch has begun since, and after Tolvane has been brought forward.
    if (startError) {
        showBanner(QStringLiteral("Failed to launch ") + launch.title + QStringLiteral(": ") +
                   QString::fromStdString(*startError));
    }
}

}  // namespace tolvane::app::launch
