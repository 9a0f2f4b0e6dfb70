#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/bottlescan/WindowsProgram.h"
#include "app/import/ImportedGame.h"
#include "app/launch/DirectLaunch.h"
#include "app/launch/StopError.h"
#include "app/launchers/PCLaunchers.h"
#include "app/library/SteamGame.h"
#include "app/optimize/LaunchError.h"
#include "app/platform/discs/DiscImages.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/whisky/Whisky.h"
#include "core/catalogue/LaunchPlan.h"
#include "core/catalogue/PerGameOverride.h"
#include "core/catalogue/PictureQualityMode.h"
#include "core/model/EngineIdentity.h"
#include "core/model/Uuid.h"
#include "core/offline/OfflineRules.h"
#include "core/steam/SteamAction.h"
#include "core/stores/ExternalStoreGame.h"

namespace tolvane::app {
class AppModel;
class EngineBottles;
class MachineFacts;
class SteamLibrary;
class StandalonePrograms;
namespace cinema {
class GameFullScreenController;
}
namespace emulation {
class ZentarisEngine;
}
namespace optimize {
class OptimizerModel;
}
}  // namespace tolvane::app

namespace tolvane::app::launch {

class LaunchCountdownController;
class PlaytimeTracker;

// Every road a game takes to start and to stop: Steam games from the pages, the menu, the setup tour, the start-up
// automation and a companion device (through the optimizer, with the tuned profile written first, or the
// application model), other stores' games, the bottle's standalone programs and imported games by kind. A Steam
// game passes one guard and one refusal whichever source asks; each road opens the same trackers (play time, the
// countdown, the verified session) and closes them when its program ends. It lives on the GUI thread.
class GameLauncher : public QObject {
    Q_OBJECT

public:
    // What a launch starts and asks of the machine. A missing one starts nothing (or answers no).
    struct Machine {
        // Whether the machine is online, and the offline catalogue's verdict for a game. None given: online.
        std::function<bool()> isOnline;
        std::function<std::optional<offline::OfflineVerdict>(std::uint32_t appID)> offlineVerdict;
        // Whether our Steam already runs in the chosen bottle; asked only while CrossOver is the engine.
        std::function<bool()> isSteamRunning;
        std::function<bool()> crossOverInstalled;
        std::function<std::filesystem::path()> hostedWine;
        std::function<Environment()> launchEnvironment;
        std::function<Environment()> nativeEnvironment;
        std::function<std::filesystem::path()> bottlesFolder;
        std::function<bool(const QUrl&)> openUrl;
        // Hands the bottle's Steam a steam:// action; false when Steam could not be asked.
        std::function<bool(const steam::SteamAction&)> openSteamAction;
        std::function<void(const PCLauncherStatus&, AppModel&)> openLauncher;
        // Blocks until the Whisky tool returns.
        // Returns when the program has ended, with the tool's run (absent when the tool could not run). A stop asked
        // through the token ends that run's program, and only it.
        std::function<std::optional<whisky::ToolRun>(const QString& bottle, const QString& executable,
                                                     std::stop_token stop)>
            runInWhisky;
        // True when one of the executables was asked to end.
        std::function<bool(const std::vector<std::string>& executables)> stopPrograms;
        // Brings the first Wine window that carries one of the names to the front; false when none was found.
        std::function<bool(const std::vector<std::string>& names)> bringWindowForward;
        // `ended` is called from any thread once the program has ended (or could not start).
        std::function<void(const platform::SpawnRequest&, std::function<void(const platform::ProcessEnd&)> ended)>
            runProgram;
        // No tools given: no disc is mounted at launch.
        std::function<platform::discs::DiscTools()> discTools;
        std::function<std::filesystem::path()> downloadsFolder;
        std::function<void(const std::filesystem::path& volume)> linkBottleDrive;
        // How long after a stop the last run's figures are read.
        std::chrono::milliseconds telemetryAfterStop{1500};
    };

    // What the launches do to the state their owner keeps.
    struct Actions {
        std::function<void(const QString&)> showBanner;
        std::function<void(std::optional<model::GraphicsBackendID>)> applyGraphicsToBottle;
        std::function<void(const QString& title, const QString& launchedFile)> beginVerifiedSession;
        // The gamer profile's verified play session ends; none given: no session is measured.
        std::function<void()> endVerifiedSession;
        // After a run: the vault pass over the imported games, when the profile backs saves up after each run.
        std::function<void()> backupSavesAfterRun;
        std::function<void()> refreshTelemetry;
        std::function<void()> showConsoles;
        // The import progress line a disc mount shows while it runs.
        std::function<QString()> progressLine;
        std::function<void(const QString&)> setProgressLine;
        // Changes the imported game with the id; the change says whether it changed something.
        std::function<void(const model::Uuid&, const std::function<bool(importer::ImportedGame&)>&)> updateImportedGame;
    };

    // The models the launches read and drive; each outlives the launcher.
    struct Sources {
        SteamLibrary& library;
        AppModel& appModel;
        optimize::OptimizerModel& optimizer;
        const MachineFacts& host;
        LaunchCountdownController& countdown;
        cinema::GameFullScreenController& fullScreen;
        PlaytimeTracker& playtime;
        const EngineBottles& bottles;
        const PCLaunchers& launchers;
        const StandalonePrograms& standalone;
        emulation::ZentarisEngine& zentaris;
        const catalogue::PictureQualityMode& pictureMode;
        const std::map<std::uint32_t, catalogue::PerGameOverride>& gameOverrides;
        Machine machine;
        Actions actions;
    };

    explicit GameLauncher(Sources sources, QObject* parent = nullptr);

    // The launch plan of a game from the tuned profile, the picture mode, the fill-screen choice and the game's
    // override; none without a tuned profile.
    std::optional<catalogue::ResolvedLaunchPlan> resolvedLaunchPlan(std::uint32_t appID) const;
    std::optional<model::GameProfile> effectiveProfile(std::uint32_t appID) const;

    // Starts a Steam game of the chosen bottle: refused while a launch is under way (or waits for its start),
    // while the game is still downloading, or offline for an online-only game; otherwise it selects the game,
    // asks off the GUI thread whether Steam runs, then opens the play-time session and the countdown and launches
    // through the optimizer (optimised, when a profile and a settings target exist) or the application model.
    void play(const SteamGame& game, bool optimizeFirst);
    // The selected game, when it may launch.
    void playSelectedGame(bool optimizeFirst);
    // The library's first game of the id (a whole number in the 32-bit unsigned range); anything else is ignored.
    void playGameValue(const QVariant& appID, bool optimizeFirst);
    // The setup tour's launch of the game it chose: the optimizer's own tuned profile written first when there is
    // one (no extra arguments, the game's upscaler kept), else the game starts without a settings write.
    void launchFromTour(const SteamGame& game);
    // The start-up automation's launch: the optimizer's selected game with its tuned profile; nothing without both.
    void launchSelectedWithTunedProfile();
    // A companion device's launch of a game (the selection, else the first game, without an id) with the game's
    // override and plan; `done` gets the refusal or the failure, or none once the game started.
    void launchFromCompanion(std::optional<std::uint32_t> requestedAppID,
                             std::function<void(std::optional<optimize::LaunchError>)> done);
    // While true a Steam game of any source is refused: the optimizer launches, or a play waits for the answer
    // whether Steam runs.
    bool launchUnderWay() const;
    // Ends every tracker the launch roads opened at once, and the running game's processes on the background
    // pool; `done` then gets the result on the GUI thread. It fails with code 15 only when nothing was ended and no
    // running game's name was known.
    void stopRunningGame(std::function<void(const StopResult&)> done = {});
    // The views' Stop: the same, its result dropped.
    Q_INVOKABLE void stopRunningGameFromView() { stopRunningGame(); }

    // Another store's game: its executable (a program of this system directly, a Windows one through
    // CrossOver's Wine in its bottle, anything else with its default application), else its store's address,
    // else its store's launcher; a banner when nothing can start it.
    void launchExternalStoreGame(const stores::ExternalStoreGame& game);
    // By its id; an id the standalone programs do not list is ignored.
    void launchExternalStoreGameWithID(const QString& id);
    // A Windows program found in the bottle, through CrossOver's Wine or the Whisky tool.
    void launchStandalone(const WindowsProgram& program);
    void launchStandaloneWithID(const QString& id);
    // An imported game by its kind: a program of this system directly, a macOS program or package not at all (a
    // banner says why), a console game in the emulation host, a Windows game or installer through CrossOver's
    // Wine (its error output's last lines logged, a failing status a banner) or the Whisky tool. Every failure is
    // a banner.
    void launchImportedGame(const importer::ImportedGame& game);

    // The executable of the direct launch under way, which the window tokens name.
    const std::optional<QString>& activeDirectExecutable() const { return activeDirectExecutable_; }
    // The names by which the running game's windows are found: the running game's name, its executable with
    // and without ".exe", the direct launch's executable with and without ".exe", the running name, then the
    // generic "Steam", "Rockstar", "CrossOver" and "wine". Duplicates stay.
    std::vector<std::string> activeGameWindowTokens() const;
    // Hands the running game's window tokens and title (the running name, else the countdown's) to the cinema
    // controller, then logs and shows the controller's answer.
    Q_INVOKABLE void toggleActiveGameFullScreen();
    // Brings the running game's window (found by the window tokens) to the front; false when none was found.
    Q_INVOKABLE bool bringGameWindowForward();
    // Opens a game's store page in the bottle's Steam, or the store's home without an id. Without CrossOver the
    // banner and the log say that nothing could be opened.
    void openInSteamStore(std::optional<std::uint32_t> appID);
    // For pages: a whole number in the 32-bit unsigned range opens its page; null or undefined the home;
    // anything else is ignored.
    void openInSteamStoreValue(const QVariant& appID);
    // Asks the bottle's Steam for its install dialog of the game. Without CrossOver the banner and the log say that
    // nothing was sent.
    void installFromSteamStore(std::uint32_t appID, const QString& title);
    // For pages: the same for a whole number in the 32-bit unsigned range; anything else is ignored.
    void installFromSteamStoreValue(const QVariant& appID, const QString& title);

signals:
    void activeDirectExecutableChanged();
    void launchUnderWayChanged();

private:
    // One direct launch of a Wine program: its token (each launch takes the next), what it published, the key it
    // is timed under, and whether its end backs the saves up into the vault.
    struct DirectLaunch {
        std::uint64_t token = 0;
        QString executableName;
        QString title;
        QString sessionKey;
        bool backsUpSaves = false;
    };

    void setActiveDirectExecutable(std::optional<QString> name);
    // The application model saw a Steam game it launched running, or let go of it: the play-time session is
    // credited only once one of our processes of the game was seen, and ends with the game.
    void notePlayOfRunningGame(std::uint32_t appID);
    void endPlaytimeOfRunningGame(std::uint32_t appID, bool gameSeen);
    void endFailedLaunch(quint32 appID, const QString& title, const QString& reason);
    // How a Steam game reaches Steam once its trackers are open: the application model's plain launch, the
    // optimizer's with the launch plan's profile (plain without a plan or a settings file), or the optimizer's with
    // its own tuned profile (plain without one).
    enum class Road { plain, optimisedWithPlan, tunedProfile };
    // The play path of every source but the companion: the guard, the refusals, the selection, then the answer
    // whether Steam already runs off the GUI thread.
    void startSteamGame(const SteamGame& game, Road road);
    // The play path after the answer whether Steam already runs: the trackers, then the road.
    void startLaunch(const SteamGame& game, Road road, const std::optional<catalogue::ResolvedLaunchPlan>& plan,
                     std::vector<std::string> extraArgs, bool steamAlreadyRunning);
    // The offline refusal of an online-only game, with its banner and log line; false when the game may start.
    bool refusedOffline(const SteamGame& game);
    // Asks off the GUI thread whether Steam already runs (only while CrossOver is the engine), then calls `then`
    // with the answer, or `stopped` when a stop came first; meanwhile every launch is refused.
    void whenSteamAnswers(std::function<void(GameLauncher&, bool steamAlreadyRunning)> then,
                          std::function<void()> stopped = {});
    void setPlayPending(bool pending);
    // The trackers every Steam launch opens: the play-time session, credited once the application model sees the
    // game, the countdown and, when asked for, the classic game's automatic full screen.
    void openSteamTrackers(const SteamGame& game, bool steamAlreadyRunning);
    // The optimizer has the game: the application model marks it running and watches it.
    void watchLaunchedGame(const SteamGame& game);
    // The trackers of a direct launch, opened before its program starts. The play-time session is credited only
    // once the program has started.
    DirectLaunch openDirectLaunch(const QString& executableName, const QString& title,
                                  const std::filesystem::path& executable, bool backsUpSaves);
    // The end of a direct launch's program (or its failure to start), on the GUI thread. It closes and clears
    // only what still belongs to the launch of the token: a later launch keeps its session and published state.
    void finishDirectLaunch(const DirectLaunch& launch, const std::optional<std::string>& startError);
    // Runs the launch's program through Wine as our child; its end comes back to `finishDirectLaunch`, or with
    // `reportsExit` to `finishWindowsImportedGame`, which also reports the program's exit and error output.
    void runDirectLaunch(platform::SpawnRequest request, const DirectLaunch& launch, bool reportsExit = false);
    // Runs the launch's program through the Whisky tool, which runs it as its own child until it ends; a stop of the
    // game ends that run.
    void runDirectLaunchInWhisky(const QString& bottle, const QString& program, const DirectLaunch& launch);
    // Starts a program of this system as our child, in the user's own environment. `started` runs before the call
    // returns when the program started (else the "Could not open" banner tells why); `ended` runs on the GUI thread
    // once it has ended. Either way the main window then comes back unless another direct launch came since.
    void runNativeProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                          const QString& title, const std::function<void()>& started,
                          std::function<void(GameLauncher&)> ended);
    // A direct launch's program ended while it was still the latest: its countdown ends and the main window,
    // minimised for the game, is shown again.
    void showStudioAfterDirectLaunch(std::uint64_t token, const QString& title);
    // The Wine request of a program in the chosen bottle, its environment the classic DirectX 9 one for a 32-bit
    // program.
    platform::SpawnRequest wineRequest(std::vector<std::string> arguments, bool is32Bit,
                                       const std::filesystem::path& workingFolder) const;
    void launchNativeImportedGame(const importer::ImportedGame& game);
    void launchConsoleImportedGame(const importer::ImportedGame& game);
    // The Windows launch's disc steps: a missing target's own disc image mounted again (the target moved onto
    // the new volume), then, for a game, its disc attached and given a drive letter. Each mount runs off the GUI
    // thread; the record is found again by id afterwards.
    void remountThenLaunch(const importer::ImportedGame& game, const std::filesystem::path& target,
                           const std::filesystem::path& workingFolder);
    void launchWhenFound(const importer::ImportedGame& game, const std::filesystem::path& target,
                         const std::filesystem::path& workingFolder);
    // A Windows game or installer whose target was found, in the working folder.
    void launchWindowsImportedGame(const importer::ImportedGame& game, const std::filesystem::path& target,
                                   const std::filesystem::path& workingFolder);
    void finishWindowsImportedGame(const DirectLaunch& launch, const platform::ProcessEnd& end);
    void showBanner(const QString& notice) const;
    // The import progress line, cleared only while it is still the one shown.
    void clearProgressLine(const QString& line) const;

    Sources sources_;
    std::optional<QString> activeDirectExecutable_;
    // The token of the latest direct launch (native programs included); each launch takes the next.
    std::uint64_t directLaunchToken_ = 0;
    // The stop of the direct launch under way through the Whisky tool, while it is the one a stop ends. The run ends
    // exactly the program it started: a program of the same name in another bottle, or started elsewhere, is no
    // concern of the stop.
    std::stop_source toolRunStop_{std::nostopstate};
    // A play waits off the GUI thread for the answer whether Steam runs; a stop moves the ticket on.
    std::uint64_t playTicket_ = 0;
    bool playPending_ = false;
};

}  // namespace tolvane::app::launch
