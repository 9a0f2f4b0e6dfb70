#pragma once

#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalCoverLoader.h"
#include "app/bottlescan/StandalonePrograms.h"
#include "app/cinema/GameFullScreenController.h"
#include "app/companion/MobileBridge.h"
#include "app/crossover/BottleSwitches.h"
#include "app/crossover/EngineBottles.h"
#include "app/crossover/HUDSettings.h"
#include "app/diagnostics/DiagnosticsActions.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/engine/AppModel.h"
#include "app/host/MachineFacts.h"
#include "app/import/ImportedGamesModel.h"
#include "app/importing/ImportRunner.h"
#include "app/input/ControllerMonitor.h"
#include "app/input/LauncherInputSettings.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/launch/PlayActions.h"
#include "app/launch/PlaytimeTracker.h"
#include "app/launch/RouteCapabilities.h"
#include "app/launch/StopError.h"
#include "app/launchers/PCLaunchers.h"
#include "app/library/GameOverridesFile.h"
#include "app/library/GameQueries.h"
#include "app/library/SteamAccountData.h"
#include "app/library/SteamLibrary.h"
#include "app/librarypage/SteamGameDetail.h"
#include "app/librarypage/SteamGameReveal.h"
#include "app/modelbase/PublishedValue.h"
#include "app/offline/NetworkMonitor.h"
#include "app/offline/OfflineBadges.h"
#include "app/optimize/OptimizerModel.h"
#include "app/optimize/OptimizerSelfTest.h"
#include "app/performance/Histories.h"
#include "app/platform/discs/DiscImages.h"
#include "app/platform/process/ChildProcesses.h"
#include "app/platform/windows/WindowService.h"
#include "app/profile/GamerProfileModel.h"
#include "app/sections/StudioSection.h"
#include "app/store/ScanResult.h"
#include "app/streaming/StreamingModel.h"
#include "app/threads/SerialWriter.h"
#include "app/toolkit/ToolkitImportRunner.h"
#include "core/catalogue/LaunchPlan.h"
#include "core/catalogue/PictureQualityMode.h"
#include "core/model/EngineIdentity.h"
#include "core/offline/OfflineRules.h"
#include "core/routing/Decision.h"
#include "core/steam/SteamAction.h"

namespace tolvane::ledger {
struct GamerLevelStatus;
}
namespace tolvane::app::gamer {
class TolvaneProfileManager;
}

namespace tolvane::app {

struct LatestRunArchive;

// What the store reads from the machine. The defaults are the real ones; tests give their own.
struct StoreSources {
    std::function<std::filesystem::path()> supportFolder;
    // Runs off the GUI thread: it must not touch the store.
    std::function<ScanResult()> scan;
    std::function<model::HostSnapshot()> hostSnapshot;
    // The CrossOver bottle in use now.
    std::function<QString()> activeBottle;
    // The bottle configuration, read for its HUD state.
    std::function<std::filesystem::path()> bottleConfig;
    std::function<EngineServices()> engineServices;
    std::function<std::shared_ptr<optimize::OptimizerRuntime>()> optimizerRuntime;
    // The PC store launchers installed now; the store's first list before any rescan.
    std::function<std::vector<PCLauncherStatus>()> launchers;
    // The desktop's windows and screens, asked on the GUI thread for the panel's size and refresh rate.
    std::shared_ptr<platform::WindowService> windows;
    // Whether the bottle draws at full resolution (the panel's size is then counted in device pixels).
    std::function<bool()> fullResolutionBottle;
    // The process's one HUD settings object; it must outlive the store.
    HUDSettings* hudSettings = nullptr;
    // The process's one gamer profile. None given: launches measure no verified session and back up no saves.
    gamer::TolvaneProfileManager* profileManager = nullptr;
    // Steam's executable in the chosen bottle (the file may not exist); none given: no Steam there.
    std::function<std::filesystem::path()> steamExecutable;
    // Hands the bottle's Steam a steam:// action and returns at once: false when Steam could not be asked
    // (CrossOver's Wine missing or not starting). None given: nothing can be opened.
    std::function<bool(const steam::SteamAction&)> openSteamAction;
    // Opens a PC store launcher (Steam through the application model) or its download page, and returns at once.
    // None given: nothing opens.
    std::function<void(const PCLauncherStatus&, AppModel&)> openLauncher;
    // The emulation library the store's emulation host talks to (the linked one unless a test scripts it).
    // Only the real sources read its catalogue at start-up; the rescan reads it in every case.
    emulation::ZentarisEngineSetup zentaris{.downloadTimeouts = {}, .loadCatalogAtStart = false};

    // Whether the machine is online, and the offline catalogue's verdict for a game. None given: online.
    std::function<bool()> isOnline;
    std::function<std::optional<offline::OfflineVerdict>(std::uint32_t appID)> offlineVerdict;
    // Asks the offline catalogue about the Steam games a rescan found; returns at once. None given: nothing asked.
    std::function<void(const std::vector<std::uint32_t>& appIDs)> refreshOfflineVerdicts;
    // Downloads the Steam artwork that no local source has for the listed games (repeats allowed); blocks, runs
    // off the GUI thread and starts no further download once `stop` is requested. None given: nothing is fetched.
    std::function<void(const std::vector<std::uint32_t>& appIDs, std::stop_token stop)> prefetchSteamArtwork;
    // The network monitor and the offline badges the pages bind to. None given: the pages read online and unknown.
    NetworkMonitor* network = nullptr;
    OfflineBadges* offlineBadges = nullptr;
    // The companion bridge the store binds, and the port it listens on. None given: sharing starts nothing.
    MobileBridge* bridge = nullptr;
    std::uint16_t bridgePort = MobileBridge::kDefaultPort;
    // What the streaming model probes and starts. None given: it probes nothing and finds no host.
    StreamingModel::Sources streaming;
    // Direct launches: whether CrossOver is installed (its Wine launcher), the hosted Wine and the launch
    // environment of the chosen bottle, the bottles folder, and the desktop's opening of files and addresses.
    std::function<bool()> crossOverInstalled;
    std::function<std::filesystem::path()> hostedWine;
    std::function<std::map<std::string, std::string>()> launchEnvironment;
    // The whole environment of a program of this system: the user's own, less our automation variables.
    std::function<std::map<std::string, std::string>()> nativeEnvironment;
    std::function<std::filesystem::path()> bottlesFolder;
    std::function<bool(const QUrl&)> openUrl;
    // The support folder's Logs folder, where Wine's launch log is written.
    std::function<std::filesystem::path()> logsFolder;
    // Whether the Whisky command-line tool is an executable file, and whether the toolkit was imported.
    std::function<bool()> whiskyToolAvailable;
    std::function<bool()> toolkitImported;
    // Shows a file (selected in its folder) or a folder in the desktop's file manager; returns at once.
    std::function<void(const std::filesystem::path&)> reveal;
    // Copies the toolkit's runtime in; blocks, and throws the importer's errors. Runs off the GUI thread.
    std::function<ToolkitImporter::Result(const std::filesystem::path&)> installToolkit;
    // Runs a program of a Whisky bottle through the Whisky tool; blocks until the tool returns. A stop asked through
    // the token ends that run's program.
    std::function<std::optional<whisky::ToolRun>(const QString& bottle, const QString& executable,
                                                 std::stop_token stop)>
        runInWhisky;
    // Ends our processes that run one of the executables (a direct launch's program); true when one was asked.
    std::function<bool(const std::vector<std::string>& executables)> stopPrograms;
    // Whether our Steam already runs in the chosen bottle; asked only while CrossOver is the engine.
    std::function<bool()> isSteamRunning;
    // Starts a program as our child; `ended` is called from any thread once it has ended (or could not start).
    std::function<void(const platform::SpawnRequest&, std::function<void(const platform::ProcessEnd&)> ended)>
        runProgram;
    // The wall clock of play time, and the countdown's clock and window minimising.
    std::function<std::chrono::system_clock::time_point()> wallClock;
    launch::LaunchCountdownController::Sources countdown;
    // Disc images at an imported game's launch: the tools that mount and detach them, the folder searched for a
    // game's companion disc, and the drive letter a mounted volume gets in the chosen bottle (made off the GUI
    // thread). No tools given: no disc is mounted at launch, and eject uses the system's.
    std::function<platform::discs::DiscTools()> discTools;
    std::function<std::filesystem::path()> downloadsFolder;
    std::function<void(const std::filesystem::path& volume)> linkBottleDrive;
    // The cinema mode's desktop. None given: a desktop without windows (the controller acts as headless).
    std::function<cinema::CinemaServices()> cinema;
    // The frame-rate summary of the last launch log; runs off the GUI thread.
    std::function<std::optional<telemetry::TelemetrySummary>()> lastRunTelemetry;
    // The sandboxed self-test of the settings writers, the telemetry reader and the emulation layer; blocks, runs off
    // the GUI thread. None given: the self-test cannot run.
    std::function<optimize::SelfTestResult()> selfTest;
    // How long after a stop the last run's figures are read (Wine writes the log's last lines on its way out).
    std::chrono::milliseconds telemetryAfterStop{1500};

    // The machine's sources, with the process's one gamer profile.
    static StoreSources system();
    // The machine's sources with the given gamer profile instead: a run that must leave the user's keyring and
    // vault alone brings its own.
    static StoreSources system(gamer::TolvaneProfileManager& profileManager);
};

// The application's one observable object: the state every page, menu and the settings window read, the
// long-lived models, the persisted histories and the full rescan. It lives on the GUI thread.
//
// Change rules: a setter runs its side effects (storing a preference) on every assignment, and announces a
// change only when the value really changed (publishValue). Derived values (counts, the selected game, labels) are
// properties of their own, announced whenever one of their inputs changes.
class TolvaneStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QString selectedSection READ selectedSectionRaw WRITE setSelectedSectionRaw NOTIFY selectedSectionChanged)
    Q_PROPERTY(QString selectedSectionTitle READ selectedSectionTitle NOTIFY selectedSectionChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(
        int focusSearchTrigger READ focusSearchTrigger WRITE setFocusSearchTrigger NOTIFY focusSearchTriggerChanged)
    Q_PROPERTY(bool showTutorial READ showTutorial WRITE setShowTutorial NOTIFY showTutorialChanged)
    Q_PROPERTY(bool showLegal READ showLegal WRITE setShowLegal NOTIFY showLegalChanged)
    Q_PROPERTY(bool showGamerProfile READ showGamerProfile WRITE setShowGamerProfile NOTIFY showGamerProfileChanged)
    Q_PROPERTY(tolvane::app::SteamLibrary* steamLibrary READ steamLibrary CONSTANT)
    Q_PROPERTY(tolvane::app::ImportedGamesModel* importedGames READ importedGamesModel CONSTANT)
    Q_PROPERTY(tolvane::app::AppModel* appModel READ appModel CONSTANT)
    Q_PROPERTY(tolvane::app::optimize::OptimizerModel* optimizer READ optimizer CONSTANT)
    Q_PROPERTY(tolvane::app::launch::GameLauncher* gameLauncher READ gameLauncher CONSTANT)
    Q_PROPERTY(tolvane::app::HUDSettings* hudSettings READ hudSettings CONSTANT)
    Q_PROPERTY(tolvane::app::emulation::ZentarisEngine* zentaris READ zentaris CONSTANT)
    Q_PROPERTY(tolvane::app::launch::LaunchCountdownController* launchCountdown READ launchCountdown CONSTANT)
    Q_PROPERTY(tolvane::app::cinema::GameFullScreenController* fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(tolvane::app::launch::PlaytimeTracker* playtime READ playtime CONSTANT)
    Q_PROPERTY(tolvane::app::MachineFacts* machine READ machine CONSTANT)
    Q_PROPERTY(tolvane::app::EngineBottles* bottles READ bottles CONSTANT)
    Q_PROPERTY(tolvane::app::PCLaunchers* launchers READ launchers CONSTANT)
    Q_PROPERTY(tolvane::app::StandalonePrograms* standalone READ standalone CONSTANT)
    Q_PROPERTY(tolvane::app::SteamAccountData* steamAccount READ steamAccount CONSTANT)
    Q_PROPERTY(tolvane::app::Histories* histories READ histories CONSTANT)
    Q_PROPERTY(tolvane::app::artwork::CustomArtworkStore* customArtwork READ customArtwork CONSTANT)
    Q_PROPERTY(tolvane::app::NetworkMonitor* network READ network CONSTANT)
    Q_PROPERTY(tolvane::app::OfflineBadges* offlineBadges READ offlineBadges CONSTANT)
    Q_PROPERTY(tolvane::app::MobileBridge* bridge READ bridge CONSTANT)
    Q_PROPERTY(tolvane::app::StreamingModel* streaming READ streaming CONSTANT)
    // The in-application browser of the web games, which the program adds when it starts with the web engine
    // (none otherwise); the shell reads its immersive mode.
    Q_PROPERTY(QObject* webBrowser READ webBrowser NOTIFY webBrowserChanged)
    Q_PROPERTY(tolvane::app::artwork::LocalCoverLoader* localCovers READ localCovers CONSTANT)
    // The gamer profile sheet's and rail badge's model; null in a store without a profile manager.
    Q_PROPERTY(tolvane::app::gamer::GamerProfileModel* gamerProfile READ gamerProfile CONSTANT)
    // The connected controllers (refreshed at each rescan and by the input page) and the shared input preferences.
    Q_PROPERTY(tolvane::app::input::ControllerMonitor* controllerMonitor READ controllerMonitor CONSTANT)
    Q_PROPERTY(tolvane::app::input::LauncherInputSettings* inputSettings READ inputSettings CONSTANT)
    Q_PROPERTY(QString activeDirectExecutable READ activeDirectExecutableText NOTIFY activeDirectExecutableChanged)
    Q_PROPERTY(QString activeEngineLabel READ activeEngineLabel NOTIFY activeEngineLabelChanged)
    Q_PROPERTY(bool isImportingToolkit READ isImportingToolkit NOTIFY isImportingToolkitChanged)
    // The HUD, picture mode and graphics switches the bottle follows.
    Q_PROPERTY(tolvane::app::BottleSwitches* bottleSwitches READ bottleSwitches CONSTANT)
    Q_PROPERTY(QStringList savedGameKeys READ savedGameKeys NOTIFY savedGameKeysChanged)
    Q_PROPERTY(int gameOverrideCount READ gameOverrideCount NOTIFY gameOverridesChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(int refreshRevision READ refreshRevision NOTIFY refreshRevisionChanged)
    Q_PROPERTY(QDateTime lastRefreshedAt READ lastRefreshedAt NOTIFY lastRefreshedAtChanged)
    Q_PROPERTY(QString bannerNotice READ bannerNotice WRITE setBannerNotice NOTIFY bannerNoticeChanged)
    // The import batches, the imported games' own roads and the import progress line.
    Q_PROPERTY(tolvane::app::importer::ImportRunner* importer READ importer CONSTANT)
    // The self-test and the support actions.
    Q_PROPERTY(tolvane::app::diagnostics::DiagnosticsActions* diagnostics READ diagnostics CONSTANT)

public:
    explicit TolvaneStore(StoreSources sources = StoreSources::system(), QObject* parent = nullptr);
    ~TolvaneStore() override;

    StudioSection selectedSection() const { return selectedSection_; }
    void setSelectedSection(StudioSection section);
    QString selectedSectionRaw() const { return rawText(selectedSection_); }
    // Texts that name no section are ignored.
    void setSelectedSectionRaw(const QString& raw);
    QString selectedSectionTitle() const { return titleText(selectedSection_); }

    QString searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& query);
    int focusSearchTrigger() const { return focusSearchTrigger_; }
    void setFocusSearchTrigger(int value);
    bool showTutorial() const { return showTutorial_; }
    void setShowTutorial(bool show);
    bool showLegal() const { return showLegal_; }
    void setShowLegal(bool show);
    bool showGamerProfile() const { return showGamerProfile_; }
    void setShowGamerProfile(bool show);

    AppModel* appModel() { return &appModel_; }
    optimize::OptimizerModel* optimizer() { return &optimizer_; }
    HUDSettings* hudSettings() { return hudSettings_; }
    // The Steam games and the selection among them.
    SteamLibrary* steamLibrary() { return &library_; }
    const SteamLibrary& steamLibrary() const { return library_; }
    launch::LaunchCountdownController* launchCountdown() { return &launchCountdown_; }
    // The one road every launch takes.
    launch::GameLauncher* gameLauncher() { return &launcher_; }
    cinema::GameFullScreenController* fullScreen() { return &fullScreen_; }
    launch::PlaytimeTracker* playtime() { return &playtime_; }
    input::ControllerMonitor* controllerMonitor() { return &controllerMonitor_; }
    input::LauncherInputSettings* inputSettings() { return &input::LauncherInputSettings::shared(); }
    const std::optional<QString>& activeDirectExecutable() const { return launcher_.activeDirectExecutable(); }
    QString activeDirectExecutableText() const { return activeDirectExecutable().value_or(QString()); }
    // "CrossOver · <bottle>", "Whisky · <bottle>" (or "Whisky · Steam"), else "No engine".
    QString activeEngineLabel() const;
    ImportedGamesModel* importedGamesModel() { return &importedGames_; }
    const std::vector<importer::ImportedGame>& importedGames() const { return importedGames_.games(); }
    // Every change of the list is followed by a write of the whole new list.
    void setImportedGames(std::vector<importer::ImportedGame> games);
    emulation::ZentarisEngine* zentaris() { return &zentaris_; }
    // What the rescans find, each part with its owner.
    MachineFacts* machine() { return &machine_; }
    const MachineFacts* machine() const { return &machine_; }
    EngineBottles* bottles() { return &bottles_; }
    const EngineBottles* bottles() const { return &bottles_; }
    PCLaunchers* launchers() { return &launchers_; }
    const PCLaunchers* launchers() const { return &launchers_; }
    StandalonePrograms* standalone() { return &standalone_; }
    const StandalonePrograms* standalone() const { return &standalone_; }
    SteamAccountData* steamAccount() { return &steamAccount_; }
    const SteamAccountData* steamAccount() const { return &steamAccount_; }
    // The user's own covers: the process's one store, which every art view and cover control observes.
    artwork::CustomArtworkStore* customArtwork() { return &artwork::CustomArtworkStore::shared(); }
    // The process's network monitor and offline badges (none in stores built without them).
    NetworkMonitor* network() { return sources_.network; }
    OfflineBadges* offlineBadges() { return sources_.offlineBadges; }
    // The companion bridge the store binds (none in stores built without it) and the streaming host's model.
    MobileBridge* bridge() { return sources_.bridge; }
    StreamingModel* streaming() { return &streaming_; }
    QObject* webBrowser() const { return webBrowser_; }
    // Takes the browser for the rest of the run; a second one is refused.
    void adoptWebBrowser(QObject* browser);
    // The loads of local games' cover tiles.
    artwork::LocalCoverLoader* localCovers() { return &artwork::LocalCoverLoader::shared(); }
    // The benchmark and run histories and the last run's frame-rate summary.
    Histories* histories() { return &histories_; }
    const Histories* histories() const { return &histories_; }

    BottleSwitches* bottleSwitches() { return &bottleSwitches_; }
    const BottleSwitches* bottleSwitches() const { return &bottleSwitches_; }
    QStringList savedGameKeys() const { return savedGameKeys_; }

    const statefiles::GameOverrides& gameOverrides() const { return gameOverrides_; }
    int gameOverrideCount() const { return static_cast<int>(gameOverrides_.size()); }
    // Sets or, with an empty override, removes one game's override; callers then persist.
    void setGameOverride(std::uint32_t appID, const catalogue::PerGameOverride& entry);

    // Newest first, at most 25; written to the support folder.
    void recordBenchmark(const model::BenchmarkReport& report);
    // Each returns at once; the file is written on the store's writer thread.
    void persistOverrides();
    void persistRunHistory();
    void persistBenchmarkHistory();
    // Returns when every write submitted so far is on disk.
    void flushWrites();

    bool isRefreshing() const { return isRefreshing_; }
    int refreshRevision() const { return refreshRevision_; }
    QDateTime lastRefreshedAt() const { return lastRefreshedAt_; }
    QString bannerNotice() const { return bannerNotice_; }
    void setBannerNotice(const QString& notice);

    // The start-up sequence: engine detection, then a first full rescan that the user did not ask for.
    Q_INVOKABLE void bootstrap();
    // The full rescan: gathers off the GUI thread, publishes on it in a fixed order. A rescan asked for while
    // one runs is not lost: exactly one more runs afterwards (user-started when any of the waiting requests was).
    Q_INVOKABLE void refreshEverything(bool userInitiated);
    // Shows the notice and clears it after max(seconds, 1) unless a newer notice replaced it meanwhile.
    Q_INVOKABLE void showTransientBanner(const QString& message, double seconds);
    // Starts Steam quietly in the chosen bottle (the Game menu's "Open Steam in Bottle").
    Q_INVOKABLE void openSteamInBottle() { appModel_.openSteam(); }
    // Opens the launcher at this place of pcLaunchers, or its download page; another place is ignored.
    Q_INVOKABLE void openOrDownloadLauncher(int index);

    // Importing games ---------------------------------------------------------------------------------------
    importer::ImportRunner* importer() { return &importer_; }
    // The views' drop and add panel: the local files of the URLs, and a function called once the batch added a game.
    Q_INVOKABLE void importLocalFiles(const QList<QUrl>& urls, const QJSValue& onImported = QJSValue()) {
        importer_.importLocalFiles(urls, onImported);
    }
    Q_INVOKABLE void removeImportedGame(const QString& id) { importer_.removeImportedGame(id); }
    Q_INVOKABLE void ejectDisc(const QString& id) { importer_.ejectDisc(id); }
    Q_INVOKABLE void revealImportedGame(const QString& id) { importer_.revealImportedGame(id); }
    Q_INVOKABLE void syncLocalGameToSteam(const QString& id) { importer_.syncLocalGameToSteam(id); }
    Q_INVOKABLE void rebuildLocalGameBundle(const QString& id) { importer_.rebuildLocalGameBundle(id); }
    Q_INVOKABLE void syncAllLocalGamesToSteam() { importer_.syncAllLocalGamesToSteam(); }
    // Starts an imported game by its kind and returns at once: a program of this system directly, a macOS
    // program or package not at all (a banner says why), a console game in the emulation host, a Windows game
    // or installer through CrossOver's Wine (its error output's last lines logged, a failing status a banner)
    // or the Whisky tool. Every failure is a banner.
    void launchImportedGame(const importer::ImportedGame& game) { launcher_.launchImportedGame(game); }
    Q_INVOKABLE void launchImportedGameWithID(const QString& id) { importer_.launchImportedGameWithID(id); }

    // Engine and bottle switches ---------------------------------------------------------------------------
    // When the bottle holds Steam, writes the graphics switches and the saved HUD choices into its
    // configuration on the store's writer thread (no backend means D3DMetal). Returns at once.
    void applyGraphicsSettingsToBottle(std::optional<model::GraphicsBackendID> preferredBackend) {
        bottleSwitches_.applyGraphicsSettingsToBottle(preferredBackend);
    }
    // The HUD switch: each call rewrites the bottle configuration exactly once, re-reads its HUD state and logs.
    Q_INVOKABLE void setHUDVisible(bool visible) { bottleSwitches_.setHUDVisible(visible); }
    Q_INVOKABLE void setHUDCompact(bool compact) { bottleSwitches_.setHUDCompact(compact); }
    // The names by which the running game's windows are found, the game's own first.
    std::vector<std::string> activeGameWindowTokens() const { return launcher_.activeGameWindowTokens(); }
    // Brings the running game's window (or, failing that, another Wine window the tokens name) forward
    // through the window service; true when one was activated.
    Q_INVOKABLE bool bringGameWindowForward() { return launcher_.bringGameWindowForward(); }
    // Opens a game's store page in the bottle's Steam, or the store's home without an id.
    void openInSteamStore(std::optional<std::uint32_t> appID) { launcher_.openInSteamStore(appID); }
    // For pages: the store page of an id value.
    Q_INVOKABLE void openInSteamStoreValue(const QVariant& appID) { launcher_.openInSteamStoreValue(appID); }

    // Companion bridge --------------------------------------------------------------------------------------------
    // Starts the bridge with the store's snapshot, launch and stop handlers while library sharing is on (a
    // running bridge keeps its listener and code and only takes the handlers again), else stops it.
    Q_INVOKABLE void syncBridgeBinding();

    // Play and stop --------------------------------------------------------------------------------------------
    // The launch plan of a game from the tuned profile, the picture mode, the fill-screen choice and the game's
    // override; none without a tuned profile.
    std::optional<catalogue::ResolvedLaunchPlan> resolvedLaunchPlan(std::uint32_t appID) const {
        return launcher_.resolvedLaunchPlan(appID);
    }
    std::optional<model::GameProfile> effectiveProfile(std::uint32_t appID) const {
        return launcher_.effectiveProfile(appID);
    }
    // Starts a Steam game of the chosen bottle: refused while a launch is under way (or waits for its start),
    // while the game is still downloading, or offline for an online-only game; otherwise it selects the game,
    // asks off the GUI thread whether Steam runs, then opens the play-time session and the countdown and launches
    // through the optimizer (optimised, when a profile and a settings target exist) or the application model.
    // Returns at once.
    void play(const SteamGame& game, bool optimizeFirst) { launcher_.play(game, optimizeFirst); }
    // The menu's "Optimize & Play Selected" and the views: the selected game, when it may launch.
    Q_INVOKABLE void playSelectedGame(bool optimizeFirst) { launcher_.playSelectedGame(optimizeFirst); }
    // The views' Play of one game: the library's first game of the id (a whole number in the 32-bit unsigned
    // range); anything else is ignored.
    Q_INVOKABLE void playGameValue(const QVariant& appID, bool optimizeFirst) {
        launcher_.playGameValue(appID, optimizeFirst);
    }
    // Ends every tracker the launch paths opened at once, and the running game's processes on the background
    // pool; `done` then gets the result on the GUI thread. It fails with code 15 only when nothing was ended and no
    // running game's name was known.
    void stopRunningGame(std::function<void(const launch::StopResult&)> done = {}) {
        launcher_.stopRunningGame(std::move(done));
    }
    // The views' Stop: the same, its result dropped.
    Q_INVOKABLE void stopRunningGameFromView() { stopRunningGame(); }
    // The Game menu's, the header's, the banner's and the rail's full-screen toggle for the running game.
    Q_INVOKABLE void toggleActiveGameFullScreen() { launcher_.toggleActiveGameFullScreen(); }
    // Another store's game: its executable (a program of this system directly, a Windows one through
    // CrossOver's Wine in its bottle, anything else with its default application), else its store's address,
    // else its store's launcher; a banner when nothing can start it.
    void launchExternalStoreGame(const stores::ExternalStoreGame& game) { launcher_.launchExternalStoreGame(game); }
    // The views' Play of another store's game, by its id; an id the store does not list is ignored.
    Q_INVOKABLE void launchExternalStoreGameWithID(const QString& id) { launcher_.launchExternalStoreGameWithID(id); }
    // A Windows program found in the bottle, through CrossOver's Wine or the Whisky tool.
    void launchStandalone(const WindowsProgram& program) { launcher_.launchStandalone(program); }
    // The views' Launch of a bottle's program, by its id; an id the store does not list is ignored.
    Q_INVOKABLE void launchStandaloneWithID(const QString& id) { launcher_.launchStandaloneWithID(id); }
    // The launcher's play and stop operations, for the pages.
    launch::PlayActions playActions();
    // The store's own answers and published state the game pages read.
    GameQueries gameQueries();
    // The detail modal's inputs: the store's sub-models, its queries and its folder reveal.
    SteamGameDetail::Inputs steamGameDetailInputs();
    // The library inspector's inputs: the store's sub-models, its queries and the operations it runs.
    SteamGameInspector::Inputs steamGameInspectorInputs();
    // Reads the last run's frame-rate summary off the GUI thread, publishes it and archives it when new, then
    // calls `done` (when given) on the GUI thread.
    void refreshTelemetry(std::function<void()> done = {});
    // Game queries and commands ----------------------------------------------------------------------------
    // The game's override, or one with every field unset.
    catalogue::PerGameOverride gameOverride(std::uint32_t appID) const;
    // Which engine would run the game and why, from the host, the installed engines and the game's override.
    routing::Decision routeDecision(const SteamGame& game) const;
    // What of the Windows engines is there now (Steam in the chosen bottle, the Whisky tool, the toolkit) and
    // whether CrossOver's Wine is installed; looked at again at each call.
    launch::WineFacts wineFacts() const;
    bool isCrossOverInstalled() const;
    bool isGameSaved(std::uint32_t appID) const;
    // Adds the key to the saved games, or takes it out when it is there; stored at once.
    Q_INVOKABLE void toggleSavedKey(const QString& key);
    // The larger of Steam's minutes and our own for the game.
    std::int64_t playtimeMinutes(std::uint32_t appID) const;
    // Steam's app info when it has the id; else the catalogue; else whether the library holds it.
    bool isPlayedRealSteamGame(std::uint32_t appID) const;
    // The minutes of every played Steam game that is a real game, and of every imported game.
    std::int64_t totalTrackedPlaytimeMinutes() const;
    int downloadingGamesCount() const;
    int playableGamesCount() const;
    // Asks the bottle's Steam for its install dialog of the game. Without CrossOver the banner and the log say that
    // nothing was sent.
    void installFromSteamStore(std::uint32_t appID, const QString& title) {
        launcher_.installFromSteamStore(appID, title);
    }
    // For pages: the same for a whole number in the 32-bit unsigned range; anything else is ignored.
    Q_INVOKABLE void installFromSteamStoreValue(const QVariant& appID, const QString& title) {
        launcher_.installFromSteamStoreValue(appID, title);
    }
    // A Steam game's install folder and settings file in the file manager.
    const SteamGameReveal& gameReveal() const { return gameReveal_; }

    // The self-test, the support report, the scorecard export and the Logs folder.
    app::diagnostics::DiagnosticsActions* diagnostics() { return &diagnostics_; }
    // Copies the latest benchmark (this run's, else the newest archived) to the clipboard as pretty-printed JSON.
    Q_INVOKABLE void exportBenchmarkJSON() { diagnostics_.exportBenchmarkJSON(); }
    Q_INVOKABLE void openLogsFolder() { diagnostics_.openLogsFolder(); }
    Q_INVOKABLE void runInAppSelfTest() { diagnostics_.runSelfTest(); }
    // Puts the support report on the clipboard (version, system, host, engine, games, profile, last run, bridge
    // and the activity log's last lines).
    Q_INVOKABLE void copyDiagnostics() { diagnostics_.copyDiagnostics(); }

    // Imports the toolkit from a disk image or folder in the background, then rescans; ignored while one runs.
    Q_INVOKABLE void importToolkit(const QUrl& source) { toolkitImport_.importFrom(source); }
    bool isImportingToolkit() const { return toolkitImport_.isImporting(); }

    // Chooses the CrossOver bottle (stored, then a rescan).
    Q_INVOKABLE void selectCrossOverBottle(const QString& name);
    // Chooses the Wine bottle of the Steam games (stored, then the engine detected again and a rescan).
    void selectWineBottle(const QString& name);

    // The screenshot run's sample content, on the run's own store ------------------------------------------
    // Fills what is empty with demonstration data so the pages have something to show: a benchmark report and the
    // profile derived from it (the optimizer's own report wins), a benchmark history of two reports, the latest
    // frame-rate summary with two runs, a per-game override for 1174180, that game selected when the library has
    // it, the self-test's lines and the emulation host's demonstration frames. Nothing of it is written to the
    // store's files.
    void prepareShowcaseDataForShots();
    // Builds the asset kit of every imported game without one whose target exists, and saves the list once when
    // one was built.
    void syncPrebuiltMetadataForShots();

    // The gamer profile (none in stores built without one).
    gamer::TolvaneProfileManager* profileManager() { return profileManager_; }
    gamer::GamerProfileModel* gamerProfile() { return gamerProfile_.get(); }
    // What the gamer profile reads of this store's library and asks of it.
    gamer::GamerProfileSources gamerProfileSources();
    // A Steam game's name: the library's, the catalogue's, Steam's app info, the achievements' own, or
    // "Steam App " and the id.
    QString steamGameTitle(std::uint32_t appID) const;
    // The player's points and level from Steam's achievements, the imported games and the sealed sessions.
    ledger::GamerLevelStatus gamerLevelStatus() const;
    // Every launch route's start of a verified play session: a game started from a file is keyed by that file and
    // fingerprinted; a console game without one by its system and title.
    void beginVerifiedSession(const QString& title, const QString& launchedFile, const QString& consoleSystemID = {});
    // The end of a rescan the user asked for: "Synced · <games> games · <points> verified pts" for 3.2 s.
    void showSyncedBanner();
    // Backs every imported game's saves up into the vault now, with the banner that says so.
    Q_INVOKABLE void backupAllSavesToVaultNow();

    // Files opened with the application.
    void handleIncomingExternalFiles(const QList<QUrl>& urls, bool enterFullScreenForConsole) {
        importer_.handleIncomingExternalFiles(urls, enterFullScreenForConsole);
    }

signals:
    void webBrowserChanged();
    void selectedSectionChanged();
    void searchQueryChanged();
    void focusSearchTriggerChanged();
    void showTutorialChanged();
    void showLegalChanged();
    void showGamerProfileChanged();
    void savedGameKeysChanged();
    void gameOverridesChanged();
    void isRefreshingChanged();
    void refreshRevisionChanged();
    void lastRefreshedAtChanged();
    void bannerNoticeChanged();
    void activeDirectExecutableChanged();
    void activeEngineLabelChanged();
    void isImportingToolkitChanged();
    // One full rescan has published its results and set isRefreshing back.
    void refreshFinished(bool userInitiated);

private:
    // Hands the bridge the phone's benchmark; it holds the store weakly.
    void installPhoneBenchmark();
    // The diagnostics actions' view of the store: its report facts, latest benchmark, banner and log.
    app::diagnostics::DiagnosticsActions::Sources diagnosticsSources();
    void loadPersistedState();
    // Shows, in one banner, the files set aside since the last time: the settings file, the support folder's, the
    // vault's and the bottles' files.
    void tellSetAsideFiles();
    void startRescan(bool userInitiated);
    void measurePanel();
    void publish(ScanResult result);
    void finishRescan(bool userInitiated);
    // A rescan's artwork follow-up: misses forgotten when the user asked for it, then the games' missing Steam
    // artwork fetched in the background.
    void prefetchSteamArtwork(bool userInitiated);
    void persist(const char* fileName, std::function<std::string()> encode);
    // A state file that could not be written: a banner naming it with the others still unwritten, and retries
    // until it is written; the banner goes once every one of them was written.
    void reportFailedWrite(const QString& file, const QString& cause);
    void reportWrittenAfterAll(const QString& file);
    // The bottle switches' view of the store: the bottle, the HUD settings, the panel, the writer and the log.
    BottleSwitches::Sources bottleSwitchesSources();
    ToolkitImportRunner::Sources toolkitImportSources();
    // The import runner's inputs: the imported games, the host and the emulation host, and the store's own actions.
    importer::ImportRunner::Sources importRunnerSources();
    void archiveLatestTelemetryIfNew();
    LatestRunArchive latestRunArchive();
    // The launcher's inputs: the sub-models it drives, the machine's launch sources and the store's own actions.
    launch::GameLauncher::Sources launcherSources();
    // Starts the vault pass over the imported games in the chosen bottle.
    void backupSavesInBackground();
    // Changes the entry with the id and saves the list when the change says it changed something.
    void updateImportedGame(const model::Uuid& id, const std::function<bool(importer::ImportedGame&)>& change);
    template <typename T, typename V>
    bool assign(T& member, V&& value, void (TolvaneStore::*changed)()) {
        return publishValue(this, member, std::forward<V>(value), changed);
    }

    StoreSources sources_;
    StudioSection selectedSection_ = StudioSection::home;
    QString searchQuery_;
    int focusSearchTrigger_ = 0;
    bool showTutorial_ = false;
    bool showLegal_ = false;
    bool showGamerProfile_ = false;
    MachineFacts machine_;
    // Before the models that read it.
    SteamLibrary library_;
    AppModel appModel_;
    optimize::OptimizerModel optimizer_;
    HUDSettings* hudSettings_;
    gamer::TolvaneProfileManager* profileManager_;
    // Created with the store, so the emulation thread starts with it and lives as long.
    emulation::ZentarisEngine zentaris_;
    launch::LaunchCountdownController launchCountdown_;
    cinema::GameFullScreenController fullScreen_;
    launch::PlaytimeTracker playtime_;
    input::ControllerMonitor controllerMonitor_;
    StreamingModel streaming_;
    QObject* webBrowser_ = nullptr;
    ImportedGamesModel importedGames_;
    EngineBottles bottles_;
    PCLaunchers launchers_;
    StandalonePrograms standalone_;
    SteamAccountData steamAccount_;
    Histories histories_;
    app::diagnostics::DiagnosticsActions diagnostics_;
    SteamGameReveal gameReveal_;
    BottleSwitches bottleSwitches_;
    ToolkitImportRunner toolkitImport_;
    importer::ImportRunner importer_;
    statefiles::GameOverrides gameOverrides_;
    QStringList savedGameKeys_;
    bool isRefreshing_ = false;
    int refreshRevision_ = 0;
    QDateTime lastRefreshedAt_;
    QString bannerNotice_;

    std::chrono::steady_clock::time_point rescanStartedAt_;
    // Requests that arrived while a rescan ran: they fold into one more rescan.
    bool rescanQueued_ = false;
    bool queuedRescanUserInitiated_ = false;
    // Stops the artwork downloads of the rescans when the store goes.
    std::stop_source artworkPrefetchStop_;
    QTimer bannerTimer_;
    QString bannerTimerMessage_;
    QTimer retryWritesTimer_;
    // The state files whose last write failed, with the system's account of why.
    std::map<QString, QString> failedWrites_;
    std::unique_ptr<SerialWriter> writer_;
    // The imported games have a queue of their own, so a long list never waits behind the histories.
    std::unique_ptr<SerialWriter> importedGamesWriter_;
    // After every model it drives, so it goes before them.
    launch::GameLauncher launcher_;
    // Last, so it goes first: it listens to the sub-models above.
    std::unique_ptr<gamer::GamerProfileModel> gamerProfile_;
};

}  // namespace tolvane::app
