/*
 * Binds the start-up routine's services to the real store, optimizer, CrossOver engine and
 * standard output. Each service is a small function that reads or acts when called, so nothing is
 * sampled while the set is built. Work that ends later is turned into a completion by waiting for
 * a signal of the store or the optimizer. The functions hold references to both objects, which
 * must therefore outlive the returned services.
 */
#include "app/shell/startup/StudioStartup.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/crossover/Bottles.h"
#include "app/crossover/GameProcesses.h"
#include "app/crossover/GameWindows.h"
#include "app/crossover/steam/ChosenBottleSteam.h"
#include "app/engine/AppModel.h"
#include "app/platform/windows/SystemWindowService.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "core/patchers/FileSystem.h"

namespace tolvane::app::startup {

namespace {

// The whole file as UTF-8 text; nothing when it cannot be read or is not UTF-8.
std::optional<std::string> readUtf8File(const std::filesystem::path& path) {
    // A failed read becomes an absent value, which the bottle report takes as default flags, so an
    // unreadable configuration does not stop the verification.
    try {
        return patchers::localFileSystem().readText(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Calls `done` once, at the first emission of `signal` after which `finished` holds.
template <typename Sender, typename Signal>
void callWhenFinished(Sender* sender, Signal signal, std::function<bool()> finished, std::function<void()> done) {
    // The handler has to disconnect itself, yet its handle exists only after connect returns; the
    // shared holder is captured first and filled afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sender, signal, sender,
                                   [connection, finished = std::move(finished), done = std::move(done)](auto&&...) {
                                       if (!finished()) return;
                                       // Disconnected before the completion runs, so a signal
                                       // emitted from inside it cannot call it a second time.
                                       QObject::disconnect(*connection);
                                       done();
                                   });
}

}  // namespace

// Reads the flag that finishTour writes when the user leaves the tour.
bool tutorialCompleted() { return Defaults::read(prefs::kTutorialCompleted); }

StartupServices studioStartupServices(TolvaneStore& store) {
    StartupServices services;
    optimize::OptimizerModel& optimizer = *store.optimizer();

    services.selectRemotePage = [&store] { store.setSelectedSection(StudioSection::remote); };
    // The bootstrap ends with its first full rescan.
    services.bootstrap = [&store](std::function<void()> done) {
        // Subscribed before the bootstrap starts, so that a rescan ending during the call is not
        // missed. The condition always holds, as the first refresh signal is the one awaited.
        callWhenFinished(
            &store, &TolvaneStore::refreshFinished, [] { return true; }, std::move(done));
        store.bootstrap();
    };
    services.showTutorial = [&store] { store.setShowTutorial(true); };

    // A reload asked for while a game scan runs returns at once, without waiting for that scan.
    services.reloadGames = [&optimizer](std::function<void()> done) {
        if (optimizer.isLoadingGames()) return done();
        optimizer.loadGames(true);
        // The reload may have ended within the call, and then no further change of the loading
        // flag would arrive to wait for. Otherwise the signal, which also fires when loading
        // begins, counts only once loading is over.
        if (!optimizer.isLoadingGames()) return done();
        callWhenFinished(
            &optimizer, &optimize::OptimizerModel::loadingGamesChanged,
            [&optimizer] { return !optimizer.isLoadingGames(); }, std::move(done));
    };
    services.runBenchmark = [&optimizer] { optimizer.runBenchmark(); };
    services.isMeasuring = [&optimizer] { return optimizer.state().isMeasuring(); };
    services.launchWithTunedProfile = [&store] { store.gameLauncher()->launchSelectedWithTunedProfile(); };

    services.applyGraphicsSettings = [&store] {
        store.applyGraphicsSettingsToBottle(model::GraphicsBackendID::d3dMetal);
    };
    services.readBottleConfig = [] { return readUtf8File(CrossOverEngine::bottleConfigURL()); };
    // Without CrossOver the games are those of the Wine bottle the detection chose.
    services.bottleName = [&store] {
        const AppModel& appModel = *store.appModel();
        // The detected name is used only when there is one; in other cases the engine looks for a
        // bottle itself.
        if (!appModel.isCrossOver() && appModel.bottleName()) return appModel.bottleName()->toStdString();
        return CrossOverEngine::discoverBottleName();
    };
    // Read afresh from the bottle: Steam may have signed in since the store's last rescan.
    services.signedInSteamAccount = []() -> std::optional<std::string> {
        const auto account = CrossOverEngine::signedInSteamAccount();
        if (!account) return std::nullopt;
        return account->personaName;
    };
    services.games = [&store] { return store.steamLibrary()->games(); };
    services.play = [&store](const SteamGame& game) { store.play(game, false); };
    services.isGameRunning = [](const SteamGame& game) { return CrossOverEngine::isGameRunning(game); };
    services.onScreenWineWindowCount = [] {
        return CrossOverEngine::onScreenWineWindows(*platform::systemWindowService()).size();
    };
    services.launchPhaseLabel = [&optimizer] { return optimizer.launchPhase().label(); };
    services.stopGame = [](const SteamGame& game) {
        return CrossOverEngine::stopGame(CrossOverEngine::GameProcessIdentity::of(game), {});
    };

    services.printLine = [](const std::string& line) {
        // Written by length, so the text is never read as a format string.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    // Standard output may be buffered when it is a pipe or a file, so lines can stay unseen until
    // this runs.
    services.flush = [] { std::fflush(stdout); };
    // This asks the event loop to end and then returns, so the caller's code goes on running after
    // it.
    services.exitProcess = [](int status) { QCoreApplication::exit(status); };
    return services;
}

}  // namespace tolvane::app::startup
