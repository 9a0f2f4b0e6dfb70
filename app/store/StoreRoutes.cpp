// The store's direct launches: other stores' games and the bottle's standalone programs. Both open the same
// trackers as a Steam launch and close them when the program ends.
#include "app/store/TolvaneStore.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <atomic>

#include "app/artwork/ArtKeys.h"
#include "app/import/ImporterVocabulary.h"
#include "app/launch/DirectLaunch.h"
#include "app/library/LibraryRules.h"
#include "app/model/Background.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/store/ClassicGameWindow.h"
#include "app/text/QtText.h"
#include "core/exe/PeImage.h"

namespace tolvane::app {

namespace fs = std::filesystem;

// Gathers what is known about the game into facts, lets externalRoute choose, and handles the
// routes that need no Wine inside the switch. Only the wine route leaves the switch and reaches
// the code below it.
void TolvaneStore::launchExternalStoreGame(const stores::ExternalStoreGame& game) {
    const QString title = QString::fromStdString(game.title);
    const QString label = qtText(stores::displayName(game.store));
    const fs::path executable = game.executablePath.value_or(std::string());
    std::error_code error;
    launch::ExternalRouteFacts facts;
    // An application bundle is a folder: anything that exists there counts.
    facts.executableExists = !executable.empty() && fs::exists(executable, error);
    // Asked only of a path that exists, so a missing executable is never examined.
    facts.isNativeProgram = facts.executableExists && launch::isNativeProgram(executable);
    facts.crossOverInstalled = isCrossOverInstalled();
    const QUrl address(QString::fromStdString(game.launchURI.value_or(std::string())), QUrl::StrictMode);
    // A missing URI becomes an empty address, and the first test rules it out. The scheme is
    // checked as well because a relative text such as "games/5" is a valid QUrl but names no
    // program that could open it.
    facts.launchURIParses = game.launchURI && address.isValid() && !address.scheme().isEmpty();
    const std::vector<PCLauncherStatus>& launchers = launchers_.launchers();
    const auto launcher = std::find_if(launchers.begin(), launchers.end(), [&](const PCLauncherStatus& status) {
        return status.entry.id == qtText(stores::rawValue(game.store)) && status.isInstalled();
    });
    // The launcher must be both listed and installed. The launcher route dereferences this
    // iterator, so externalRoute may choose that route only when this fact is true.
    facts.launcherInstalled = launcher != launchers.end();

    switch (launch::externalRoute(game, facts)) {
    case launch::ExternalRoute::macPackage: setBannerNotice(launch::macOSProgramRefusal(title)); return;
    case launch::ExternalRoute::nativeProgram:
        // The countdown has to carry the title before the program runs, since
        // showStudioAfterDirectLaunch compares against it when the program ends.
        launchCountdown_.beginDirectLaunch(title, label, true);
        runNativeProgram(executable, executable.parent_path(), title,
                         [this, title, label] {
                             appModel_.note(QStringLiteral("Launched ") + title + QStringLiteral(" from ") + label +
                                            QLatin1Char('.'));
                         },
                         {});
        return;
    case launch::ExternalRoute::openFile:
        launchCountdown_.beginDirectLaunch(title, label, true);
        if (sources_.openUrl) sources_.openUrl(QUrl::fromLocalFile(QString::fromStdString(executable.string())));
        appModel_.note(QStringLiteral("Opened ") + title + QStringLiteral(" from ") + label + QLatin1Char('.'));
        return;
    case launch::ExternalRoute::uri:
        launchCountdown_.beginDirectLaunch(title, label, false);
        if (sources_.openUrl) sources_.openUrl(address);
        appModel_.note(QStringLiteral("Opening ") + title + QStringLiteral(" via ") + label + QStringLiteral("…"));
        return;
    case launch::ExternalRoute::launcher:
        // Neither this route nor the one for an address takes a direct launch token, as the store
        // does not learn when the game ends.
        if (sources_.openLauncher) sources_.openLauncher(*launcher, appModel_);
        return;
    case launch::ExternalRoute::none:
        setBannerNotice(QStringLiteral("Could not find a launch binary for ") + title + QStringLiteral(" (") + label +
                        QStringLiteral(")."));
        return;
    case launch::ExternalRoute::wine: break;
    }

    // The game's own bottle wins; the active CrossOver bottle is used only when the game names
    // none.
    const QString bottle =
        game.bottleName ? QString::fromStdString(*game.bottleName) : bottles_.activeCrossOverBottle();
    const QString executableName = QString::fromStdString(executable.filename().string());
    // The extension is tested first, so only an .exe has its header read. Anything else, a .bat
    // for example, is launched as not 32-bit.
    const bool is32Bit =
        importer::lowerExtension(executable.string()) == "exe" && exe::is32BitWindowsExecutable(executable);
    // The last argument keeps finishDirectLaunch from starting a save backup for store games;
    // launchStandalone passes true.
    const DirectLaunch launch = openDirectLaunch(executableName, title, executable, false);
    launchCountdown_.beginDirectLaunch(title, label + QStringLiteral(" · ") + bottle, false);
    appModel_.note(QStringLiteral("Launching ") + title + QStringLiteral(" via ") + label + QStringLiteral(" (") +
                   bottle + QStringLiteral(")…"));
    platform::SpawnRequest request;
    request.program = sources_.hostedWine ? sources_.hostedWine().string() : std::string();
    request.arguments = launch::wineArguments(executable.string(), is32Bit, title);
    // Set up before the program runs, so the wait is already in place when its window appears.
    if (is32Bit) awaitClassicGameWindow(fullScreen_, executableName, title);
    const launch::Environment base = sources_.launchEnvironment ? sources_.launchEnvironment() : launch::Environment();
    request.environment = is32Bit ? launch::classicDX9LaunchEnvironment(base) : base;
    // Assigned after the base environment is copied, so the chosen bottle replaces any value the
    // base held. WINEPREFIX must name the same bottle, as a folder inside the bottles folder.
    request.environment["CX_BOTTLE"] = bottle.toStdString();
    if (sources_.bottlesFolder) {
        request.environment["WINEPREFIX"] = (sources_.bottlesFolder() / bottle.toStdString()).string();
    }
    request.workingFolder = executable.parent_path();
    runDirectLaunch(std::move(request), launch);
}

void TolvaneStore::launchExternalStoreGameWithID(const QString& id) {
    const std::string key = id.toStdString();
    const std::vector<stores::ExternalStoreGame>& games = standalone_.externalStoreGames();
    const auto found = std::find_if(games.begin(), games.end(),
                                    [&key](const stores::ExternalStoreGame& game) { return game.id == key; });
    // An id that is no longer in the list does nothing.
    if (found != games.end()) launchExternalStoreGame(*found);
}

void TolvaneStore::launchStandaloneWithID(const QString& id) {
    const std::vector<WindowsProgram>& programs = standalone_.programs();
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [&id](const WindowsProgram& program) { return program.id == id; });
    if (found != programs.end()) launchStandalone(*found);
}

void TolvaneStore::launchStandalone(const WindowsProgram& program) {
    const std::optional<QString>& bottle = appModel_.bottleName();
    // Leaves before openDirectLaunch, so no session or running name is left behind without a
    // program.
    if (!bottle) return;
    const fs::path executable = program.path.toStdString();
    const bool is32Bit = exe::is32BitWindowsExecutable(executable);
    const QString executableName = QString::fromStdString(executable.filename().string());
    const DirectLaunch launch = openDirectLaunch(executableName, program.name, executable, true);
    launchCountdown_.beginDirectLaunch(program.name, program.engineLabel, false);
    appModel_.note(QStringLiteral("Launching standalone program ") + program.name +
                   (is32Bit ? QStringLiteral(" (32-bit DX9 Cinema Full Screen)") : QString()) + QStringLiteral("…"));
    if (is32Bit) awaitClassicGameWindow(fullScreen_, executableName, program.name);
    // Whisky takes only the bottle and the program path, so no request or environment is built for
    // it. The trackers are already open by now, and runDirectLaunchInWhisky closes them through
    // finishDirectLaunch.
    if (!appModel_.isCrossOver()) {
        runDirectLaunchInWhisky(*bottle, program.path, launch);
        return;
    }
    platform::SpawnRequest request;
    request.program = sources_.hostedWine ? sources_.hostedWine().string() : std::string();
    request.arguments = launch::wineArguments(executable.string(), is32Bit, program.name);
    const launch::Environment base = sources_.launchEnvironment ? sources_.launchEnvironment() : launch::Environment();
    request.environment = is32Bit ? launch::classicDX9LaunchEnvironment(base) : base;
    request.workingFolder = executable.parent_path();
    runDirectLaunch(std::move(request), launch);
}

// Marks the program as running, opens the playtime and verified sessions, and returns the record
// that finishDirectLaunch later compares with the store's state. The playtime session starts as
// not yet seen; the two run methods mark it seen.
TolvaneStore::DirectLaunch TolvaneStore::openDirectLaunch(const QString& executableName, const QString& title,
                                                          const fs::path& executable, bool backsUpSaves) {
    setActiveDirectExecutable(executableName);
    appModel_.setRunningName(title);
    const QString key = artwork::localArtKey(QString::fromStdString(executable.string()));
    playtime_.beginSession(key.toStdString(), launch::PlaytimeTracker::GameRuns::notYetSeen);
    beginVerifiedSession(title, QString::fromStdString(executable.string()));
    // Each launch takes a new token. If the counter stood at 7 this one gets 8, and a program
    // still carrying 7 no longer counts as the latest when it ends.
    return {++directLaunchToken_, executableName, title, key, backsUpSaves};
}

// Starts the program and returns without waiting for it. The end arrives later through the
// callback, which hands the closing work to the store with postToOwner.
void TolvaneStore::runDirectLaunch(platform::SpawnRequest request, const DirectLaunch& launch, bool reportsExit) {
    if (!sources_.runProgram) return;
    // A start failure is reported before runProgram returns; until the end the program is one of ours.
    const auto failed = std::make_shared<std::atomic<bool>>(false);
    // QPointer turns null when the store is destroyed, which a program that runs longer than the
    // app's store would otherwise leave as a dangling pointer.
    const QPointer<TolvaneStore> store(this);
    // The launch record is captured by copy because the callback can run long after this method
    // and its caller have returned.
    sources_.runProgram(request, [store, failed, launch, reportsExit](const platform::ProcessEnd& end) {
        if (!end.started()) failed->store(true);
        postToOwner(store, [launch, end, reportsExit](TolvaneStore& s) {
            // With reportsExit the whole end goes to finishWindowsImportedGame. Otherwise
            // finishDirectLaunch gets only a start error, or nothing when the program did start.
            if (reportsExit) return s.finishWindowsImportedGame(launch, end);
            s.finishDirectLaunch(launch, end.started() ? std::nullopt : std::optional<std::string>(end.startError));
        });
    });
    // Read after runProgram returns, when a failed start has already set the flag, so a program
    // that never ran is not marked as seen.
    if (!failed->load()) playtime_.noteGameSeen(launch.sessionKey.toStdString());
}

void TolvaneStore::runDirectLaunchInWhisky(const QString& bottle, const QString& program, const DirectLaunch& launch) {
    // There is no start report on this path, so the game counts as seen at once.
    playtime_.noteGameSeen(launch.sessionKey.toStdString());
    inBackground(
        gameWaitPool(), this,
        [run = sources_.runInWhisky, bottle, program] {
            // The worker uses its own copy of the callback and does not touch the store. The
            // returned bool carries no meaning, and the end is passed on without a start error.
            if (run) run(bottle, program);
            return true;
        },
        [launch](TolvaneStore& store, bool) { store.finishDirectLaunch(launch, std::nullopt); });
}

// started is called here, before the method returns, unless the start failed. ended is posted to
// the store after the program has run, and is skipped when it could not start. Either may be
// empty.
void TolvaneStore::runNativeProgram(const fs::path& program, const fs::path& workingFolder, const QString& title,
                                    const std::function<void()>& started, std::function<void(TolvaneStore&)> ended) {
    if (!sources_.runProgram) return;
    platform::SpawnRequest request;
    request.program = program.string();
    request.environment = sources_.nativeEnvironment ? sources_.nativeEnvironment() : launch::Environment();
    request.workingFolder = workingFolder;
    // Native programs do not go through openDirectLaunch, so they take their token here and open
    // no play session.
    const std::uint64_t token = ++directLaunchToken_;
    // A start failure is reported before runProgram returns; the program's later end comes from the reaper.
    const auto failed = std::make_shared<std::atomic<bool>>(false);
    const QPointer<TolvaneStore> store(this);
    sources_.runProgram(request,
                        [store, failed, title, token, ended = std::move(ended)](const platform::ProcessEnd& end) {
                            if (end.started()) {
                                postToOwner(store, [title, token, ended](TolvaneStore& s) {
                                    // Runs before the studio is shown: if ended starts another
                                    // direct launch, the token moves on and the studio stays back.
                                    if (ended) ended(s);
                                    s.showStudioAfterDirectLaunch(token, title);
                                });
                                return;
                            }
                            failed->store(true);
                            postToOwner(store, [title, token, end](TolvaneStore& s) {
                                s.setBannerNotice(QStringLiteral("Could not open ") + title + QStringLiteral(": ") +
                                                  QString::fromStdString(end.startError));
                                s.showStudioAfterDirectLaunch(token, title);
                            });
                        });
    if (!failed->load() && started) started();
}

void TolvaneStore::showStudioAfterDirectLaunch(std::uint64_t token, const QString& title) {
    // Both tests are needed. A later launch with a token changes the first, while the openFile and
    // uri routes begin a countdown without taking a token and are noticed only by their title.
    if (token != directLaunchToken_ || launchCountdown_.gameTitle() != title) return;
    // Ends the countdown too.
    fullScreen_.bringTolvaneForward();
}

// Closes what openDirectLaunch opened. Work that belongs to the current session or display is done
// only for the latest launch; the save backup and the failure banner do not depend on that.
void TolvaneStore::finishDirectLaunch(const DirectLaunch& launch, const std::optional<std::string>& startError) {
    // A later direct launch (even of a program with the same file name) owns the session and what is shown.
    const bool latest = launch.token == directLaunchToken_;
    if (latest) {
        // The key is compared too, so a session that has since been opened for something else
        // keeps running.
        if (playtime_.activeSessionKey() == launch.sessionKey.toStdString()) playtime_.endActiveSession(false);
        if (profileManager_) profileManager_->endVerifiedSessionIfNeeded();
    }
    // Whatever the outcome: a program that could not start may still have left its saves from an earlier run.
    if (launch.backsUpSaves && profileManager_ && profileManager_->autoBackupSaves()) backupSavesInBackground();
    if (latest && activeDirectExecutable_ == launch.executableName) {
        setActiveDirectExecutable(std::nullopt);
        // The name is cleared only while it is still this program's, since something else may have
        // set it.
        if (appModel_.running() == launch.title) appModel_.setRunningName(std::nullopt);
        fullScreen_.exitGameCinemaFullScreen();
        showStudioAfterDirectLaunch(launch.token, launch.title);
    }
    if (startError) {
        setBannerNotice(QStringLiteral("Failed to launch ") + launch.title + QStringLiteral(": ") +
                        QString::fromStdString(*startError));
    }
}

}  // namespace tolvane::app
