#pragma once

#include <filesystem>
#include <map>

#include "app/bottlescan/StandalonePrograms.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/crossover/EngineBottles.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/engine/AppModel.h"
#include "app/engine/EngineServices.h"
#include "app/host/MachineFacts.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/launch/PlaytimeFile.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/launchers/PCLaunchers.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"

namespace tolvane::app::launch::testing {

// The models of a launcher's own, apart from the Steam library, the application model and the optimizer; the play
// time is kept in the folder.
struct LauncherModels {
    explicit LauncherModels(const std::filesystem::path& folder,
                            PlaytimeTracker::Clock clock = std::chrono::system_clock::now)
        : playtime(folder / kPlaytimeFile, std::move(clock)) {}

    GameLauncher::Sources sources(SteamLibrary& library, AppModel& appModel, optimize::OptimizerModel& optimizer,
                                  GameLauncher::Machine machine = {}, GameLauncher::Actions actions = {}) {
        return GameLauncher::Sources{.library = library,
                                     .appModel = appModel,
                                     .optimizer = optimizer,
                                     .host = host,
                                     .countdown = countdown,
                                     .fullScreen = fullScreen,
                                     .playtime = playtime,
                                     .bottles = bottles,
                                     .launchers = launchers,
                                     .standalone = standalone,
                                     .zentaris = zentaris,
                                     .pictureMode = pictureMode,
                                     .gameOverrides = gameOverrides,
                                     .machine = std::move(machine),
                                     .actions = std::move(actions)};
    }

    MachineFacts host;
    LaunchCountdownController countdown{LaunchCountdownController::Sources{}};
    cinema::GameFullScreenController fullScreen{cinema::CinemaServices::withoutDesktop()};
    PlaytimeTracker playtime;
    EngineBottles bottles;
    PCLaunchers launchers;
    StandalonePrograms standalone;
    emulation::ZentarisEngine zentaris{
        emulation::ZentarisEngineSetup{.downloadTimeouts = {}, .loadCatalogAtStart = false}};
    catalogue::PictureQualityMode pictureMode = catalogue::PictureQualityMode::maximumVisuals;
    std::map<std::uint32_t, catalogue::PerGameOverride> gameOverrides;
};

// A launcher over the Steam library and the optimizer it is given and models of its own: no engine services, no
// machine and no actions, so only Steam games start, through the optimizer's runtime.
struct OwnLauncher : LauncherModels {
    OwnLauncher(SteamLibrary& library, optimize::OptimizerModel& optimizer, const std::filesystem::path& folder)
        : LauncherModels(folder),
          appModel(library, EngineServices{}),
          launcher(sources(library, appModel, optimizer)) {}

    AppModel appModel;
    GameLauncher launcher;
};

}  // namespace tolvane::app::launch::testing
