// The store's direct launches: other stores' games and the bottle's standalone programs. Both open the same
// trackers as a Steam launch and close them when the program ends.
#include "app/store/TolvaneStore.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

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

void TolvaneStore::launchExternalStoreGame(const stores::ExternalStoreGame& game) {
    const QString title = QString::fromStdString(game.title);
    const QString label = qtText(stores::displayName(game.store));
    const fs::path executable = game.executablePath.value_or(std::string());
    std::error_code error;
    launch::ExternalRouteFacts facts;
    // An application bundle is a folder: anything that exists there counts.
    facts.executableExists = !executable.empty() && fs::exists(executable, error);
    facts.isNativeProgram = facts.executableExists && launch::isNativeProgram(executable);
    facts.crossOverInstalled = isCrossOverInstalled();
    const QUrl address(QString::fromStdString(game.launchURI.value_or(std::string())), QUrl::StrictMode);
    facts.launchURIParses = game.launchURI && address.isValid() && !address.scheme().isEmpty();
    const std::vector<PCLauncherStatus>& launchers = launchers_.launchers();
    const auto launcher = std::find_if(launchers.begin(), launchers.end(), [&](const PCLauncherStatus& status) {
        return status.entry.id == qtText(stores::rawValue(game.store)) && status.isInstalled();
    });
    facts.launcherInstalled = launcher != launchers.end();

    switch (launch::externalRoute(game, facts)) {
    case launch::ExternalRoute::macPackage: setBannerNotice(launch::macOSProgramRefusal(title)); return;
    case launch::ExternalRoute::nativeProgram: {
        launchCountdown_.beginDirectLaunch(title, label, true);
        platform::SpawnRequest request;
        request.program = executable.string();
        request.environment = sources_.launchEnvironment ? sources_.launchEnvironment() : launch::Environment();
        request.workingFolder = executable.parent_path();
        if (!sources_.runProgram) return;
        const QPointer<TolvaneStore> store(this);
        sources_.runProgram(request, [store, title](const platform::ProcessEnd& end) {
            if (end.started()) return;
            postToOwner(store, [title, end](TolvaneStore& s) {
                s.setBannerNotice(QStringLiteral("Could not open ") + title + QStringLiteral(": ") +
                                  QString::fromStdString(end.startError));
            });
        });
        appModel_.note(QStringLiteral("Launched ") + title + QStringLiteral(" from ") + label + QLatin1Char('.'));
        return;
    }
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
        if (sources_.openLauncher) sources_.openLauncher(*launcher, appModel_);
        return;
    case launch::ExternalRoute::none:
        setBannerNotice(QStringLiteral("Could not find a launch binary for ") + title + QStringLiteral(" (") + label +
                        QStringLiteral(")."));
        return;
    case launch::ExternalRoute::wine: break;
    }

    const QString bottle =
        game.bottleName ? QString::fromStdString(*game.bottleName) : bottles_.activeCrossOverBottle();
    const QString executableName = QString::fromStdString(executable.filename().string());
    const bool is32Bit =
        importer::lowerExtension(executable.string()) == "exe" && exe::is32BitWindowsExecutable(executable);
    const std::uint64_t token = openDirectLaunch(executableName, title, executable);
    launchCountdown_.beginDirectLaunch(title, label + QStringLiteral(" · ") + bottle, false);
    appModel_.note(QStringLiteral("Launching ") + title + QStringLiteral(" via ") + label + QStringLiteral(" (") +
                   bottle + QStringLiteral(")…"));
    platform::SpawnRequest request;
    request.program = sources_.hostedWine ? sources_.hostedWine().string() : std::string();
    request.arguments = launch::wineArguments(executable.string(), is32Bit, title);
    if (is32Bit) awaitClassicGameWindow(fullScreen_, executableName, title);
    const launch::Environment base = sources_.launchEnvironment ? sources_.launchEnvironment() : launch::Environment();
    request.environment = is32Bit ? launch::classicDX9LaunchEnvironment(base) : base;
    request.environment["CX_BOTTLE"] = bottle.toStdString();
    if (sources_.bottlesFolder) {
        request.environment["WINEPREFIX"] = (sources_.bottlesFolder() / bottle.toStdString()).string();
    }
    request.workingFolder = executable.parent_path();
    runDirectLaunch(std::move(request), token, executableName, title,
                    artwork::localArtKey(QString::fromStdString(executable.string())));
}

void TolvaneStore::launchExternalStoreGameWithID(const QString& id) {
    const std::string key = id.toStdString();
    const std::vector<stores::ExternalStoreGame>& games = standalone_.externalStoreGames();
    const auto found = std::find_if(games.begin(), games.end(),
                                    [&key](const stores::ExternalStoreGame& game) { return game.id == key; });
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
    if (!bottle) return;
    const fs::path executable = program.path.toStdString();
    const bool is32Bit = exe::is32BitWindowsExecutable(executable);
    const QString executableName = QString::fromStdString(executable.filename().string());
    const std::uint64_t token = openDirectLaunch(executableName, program.name, executable);
    launchCountdown_.beginDirectLaunch(program.name, program.engineLabel, false);
    appModel_.note(QStringLiteral("Launching standalone program ") + program.name +
                   (is32Bit ? QStringLiteral(" (32-bit DX9 Cinema Full Screen)") : QString()) + QStringLiteral("…"));
    if (is32Bit) awaitClassicGameWindow(fullScreen_, executableName, program.name);
    const QString sessionKey = artwork::localArtKey(QString::fromStdString(executable.string()));
    if (!appModel_.isCrossOver()) {
        inBackground(
            this,
            [run = sources_.runInWhisky, bottle = *bottle, path = program.path] {
                if (run) run(bottle, path);
                return true;
            },
            [token, executableName, title = program.name, sessionKey](TolvaneStore& store, bool) {
                store.finishDirectLaunch(token, executableName, title, sessionKey, std::nullopt);
            });
        return;
    }
    platform::SpawnRequest request;
    request.program = sources_.hostedWine ? sources_.hostedWine().string() : std::string();
    request.arguments = launch::wineArguments(executable.string(), is32Bit, program.name);
    const launch::Environment base = sources_.launchEnvironment ? sources_.launchEnvironment() : launch::Environment();
    request.environment = is32Bit ? launch::classicDX9LaunchEnvironment(base) : base;
    request.workingFolder = executable.parent_path();
    runDirectLaunch(std::move(request), token, executableName, program.name, sessionKey);
}

std::uint64_t TolvaneStore::openDirectLaunch(const QString& executableName, const QString& title,
                                             const fs::path& executable) {
    setActiveDirectExecutable(executableName);
    appModel_.setRunningName(title);
    const QString key = artwork::localArtKey(QString::fromStdString(executable.string()));
    playtime_.beginSession(key.toStdString());
    beginVerifiedSession(title, QString::fromStdString(executable.string()));
    return ++directLaunchToken_;
}

void TolvaneStore::runDirectLaunch(platform::SpawnRequest request, std::uint64_t token, const QString& executableName,
                                   const QString& title, const QString& sessionKey) {
    if (!sources_.runProgram) return;
    const QPointer<TolvaneStore> store(this);
    sources_.runProgram(request, [store, token, executableName, title, sessionKey](const platform::ProcessEnd& end) {
        const std::optional<std::string> startError =
            end.started() ? std::nullopt : std::optional<std::string>(end.startError);
        postToOwner(store, [token, executableName, title, sessionKey, startError](TolvaneStore& s) {
            s.finishDirectLaunch(token, executableName, title, sessionKey, startError);
        });
    });
}

void TolvaneStore::finishDirectLaunch(std::uint64_t token, const QString& executableName, const QString& title,
                                      const QString& sessionKey, const std::optional<std::string>& startError) {
    // A later direct launch (even of a program with the same file name) owns the session and what is shown.
    if (token == directLaunchToken_) {
        if (playtime_.activeSessionKey() == sessionKey.toStdString()) playtime_.endActiveSession(false);
        if (profileManager_) profileManager_->endVerifiedSessionIfNeeded();
        if (activeDirectExecutable_ == executableName) {
            setActiveDirectExecutable(std::nullopt);
            if (appModel_.running() == title) appModel_.setRunningName(std::nullopt);
            fullScreen_.exitGameCinemaFullScreen();
        }
    }
    if (startError) {
        setBannerNotice(QStringLiteral("Failed to launch ") + title + QStringLiteral(": ") +
                        QString::fromStdString(*startError));
    }
}

}  // namespace tolvane::app
