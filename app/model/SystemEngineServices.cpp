/*
 * Fills one EngineServices value with lambdas that forward to the CrossOver driver and convert
 * between Qt and standard strings on the way. Nothing is looked up while the value is built: the
 * install check, the bottle and the games are asked for when a lambda is called. The lambdas
 * capture nothing, so copies of the value share no state.
 */
#include <QDesktopServices>
#include <QUrl>

#include "app/crossover/CrossOverEngine.h"
#include "app/crossover/CrossOverLayout.h"
#include "app/model/EngineServices.h"
#include "app/optimize/steam/BottleSteamLibrary.h"
#include "app/platform/process/Executable.h"

namespace tolvane::app {

namespace cx = CrossOverEngine;

// The CrossOver runtime driver answers every CrossOver question. The Whisky tool exists only on macOS: no
// Whisky service is bound here, so detection finds no Whisky tool (as it would on a Mac without Whisky).
EngineServices EngineServices::system() {
    EngineServices s;
    s.crossOverInstalled = [] { return platform::isExecutableFile(cx::crossOverLauncher(cx::crossOverRoot())); };
    s.steamExecutable = [] { return cx::steamExecutable(); };
    s.discoverBottleName = [] { return QString::fromStdString(cx::discoverBottleName()); };
    s.bottleFolder = [] { return cx::bottleURL(); };
    s.crossOverGames = [] {
        const std::filesystem::path home = cx::realUserHome();
        // The Whisky bottles folder is searched for games too, although no Whisky service is
        // bound.
        return optimize::steamGames({cx::bottleURL(), home, home / cx::layout::kWhiskyBottlesInHome});
    };
    s.processNames = [](const SteamGame& game) { return cx::processNames(game); };
    s.isAnyRunning = [](const std::vector<std::string>& names) { return cx::isGameRunning(names); };
    s.launchSteamGame = [](const SteamGame& game, const std::vector<std::string>& names, const QStringList& extraArgs,
                           std::function<void(const catalogue::LaunchPhase&)> onPhase,
                           std::function<void(const std::string&)> log) {
        // The argument list starts empty because each QString must be converted first; the loop
        // keeps the caller's order.
        cx::LaunchRequest request{game.appID, game.name.toStdString(), names, {}};
        for (const QString& argument : extraArgs) request.extraArgs.push_back(argument.toStdString());
        cx::launch(request, cx::LaunchCallbacks{std::move(onPhase), std::move(log), {}});
    };
    s.stopGame = [](const std::optional<SteamGame>& game) {
        // Without a game the identity stays empty, and the stop request is still passed on.
        std::optional<cx::GameProcessIdentity> identity;
        if (game) identity = cx::GameProcessIdentity::of(*game);
        return cx::stopGame(identity, {});
    };
    s.openSteam = [] { cx::openSteam(); };
    s.revealFolder = [](const std::filesystem::path& folder) {
        // fromLocalFile keeps a '#' in a folder name as part of the path; parsed as URL text it
        // would start a fragment.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
    };
    return s;
}

}  // namespace tolvane::app
