/*
 * Binds each engine service to the real drivers and to the desktop. The lambdas capture nothing
 * from system(), so the returned set can be copied and outlive the call. Most of their work is
 * translation between the standard strings and paths of the service interface and the Qt strings
 * of the Whisky driver. Calls that need the configured Whisky tool ask for it anew each time
 * instead of keeping one.
 */
#include <QDesktopServices>
#include <QUrl>

#include "app/bottlesteam/BottleSteamLibrary.h"
#include "app/crossover/CrossOverEngine.h"
#include "app/engine/EngineServices.h"
#include "app/paths/CrossOverLayout.h"
#include "app/paths/Paths.h"
#include "app/platform/process/Executable.h"
#include "app/whisky/Whisky.h"

namespace tolvane::app {

namespace cx = CrossOverEngine;

// The CrossOver runtime driver answers every CrossOver question, the Whisky driver every Whisky one (its tool
// exists only where the user's setting or macOS puts it; elsewhere detection finds none).
EngineServices EngineServices::system() {
    EngineServices s;
    s.crossOverInstalled = [] { return platform::isExecutableFile(cx::crossOverLauncher(cx::crossOverRoot())); };
    s.steamExecutable = [] { return cx::steamExecutable(); };
    s.discoverBottleName = [] { return QString::fromStdString(cx::discoverBottleName()); };
    s.bottleFolder = [] { return cx::bottleURL(); };
    s.crossOverGames = [] {
        const std::filesystem::path home = cx::realUserHome();
        return bottlesteam::steamGames({cx::bottleURL(), home, home / cx::layout::kWhiskyBottlesInHome});
    };
    s.processNames = [](const SteamGame& game) { return cx::processNames(game); };
    s.isAnyRunning = [](const std::vector<std::string>& names) { return cx::isGameRunning(names); };
    s.launchSteamGame =
        [](const SteamGame& game, const std::vector<std::string>& names, const std::vector<std::string>& extraArgs,
           std::function<void(const catalogue::LaunchPhase&)> onPhase, std::function<void(const std::string&)> log) {
            cx::LaunchRequest request{game.appID, game.name.toStdString(), names, extraArgs};
            cx::launch(request, cx::LaunchCallbacks{std::move(onPhase), std::move(log), {}});
        };
    s.stopGame = [](const std::optional<SteamGame>& game) {
        // No game still reaches cx::stopGame, as an absent identity, rather than ending the call
        // here.
        std::optional<cx::GameProcessIdentity> identity;
        if (game) identity = cx::GameProcessIdentity::of(*game);
        return cx::stopGame(identity, {});
    };
    s.openSteam = [] { cx::openSteam(); };
    using whisky::Whisky;
    s.whiskyTool = [] { return std::filesystem::path(Whisky::configured().toolPath().toStdString()); };
    s.whiskyBottles = [] {
        std::vector<WhiskyBottle> bottles;
        for (const whisky::Bottle& bottle : Whisky::configured().bottles()) {
            bottles.push_back({bottle.name, bottle.path.toStdString()});
        }
        return bottles;
    };
    s.whiskyRun = [](const QStringList& arguments, std::optional<double> timeoutSeconds) {
        return Whisky::configured().run(arguments, timeoutSeconds);
    };
    s.whiskyRunIn = [](const QString& bottle, const QString& executable, const QStringList& arguments) {
        // Only the output of the run is passed on. An absent run stays absent, which callers can
        // tell from a run that printed nothing.
        std::optional<whisky::ToolRun> ended = Whisky::configured().run(bottle, executable, arguments);
        return ended ? std::optional<QString>(std::move(ended->output)) : std::nullopt;
    };
    s.whiskySteamInstalled = [](const WhiskyBottle& bottle) {
        // Turns the service's bottle back into the driver's own type, the reverse of the
        // conversion in whiskyBottles.
        return Whisky::steamInstalled({bottle.name, QString::fromStdString(bottle.path.string())});
    };
    s.whiskyGames = [](const QString& bottle) { return Whisky::configured().games(bottle); };
    s.whiskyLaunch = [](std::uint32_t appID, const QString& bottle) {
        // The inner lambda borrows appID and bottle by reference, so it may be called only until
        // this call returns; it must not be stored for later.
        return whisky::keepingLaunchLog(Paths::lastLaunchLog(), [&](const auto& output) {
            return Whisky::configured().launch(appID, bottle, output);
        });
    };
    s.revealFolder = [](const std::filesystem::path& folder) {
        // fromLocalFile takes the text as a path, so a "#" or "?" in a folder name is not read as
        // a fragment or query.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
    };
    return s;
}

}  // namespace tolvane::app
