/*
 * Joins the game library, launcher, optimizer, importer, profile and saved files into one QObject
 * whose signals announce changes. A table of functions and pointers describes the machine; the
 * constructor builds the models from it and reads the saved files. A rescan then runs in three
 * stages: a scan in the background, publishing its result into the models, and a finishing step
 * that starts follow-up work and a queued rescan if one was asked for. Changed state is copied
 * first and encoded and written by serial writers; a failed write comes back as a queued signal
 * and is retried on a timer. Destruction waits for the queued writes.
 */
#include "app/store/TolvaneStore.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

#include "app/artwork/SteamArtwork.h"
#include "app/bottlescan/BottleScanner.h"
#include "app/bottlesteam/SteamFolders.h"
#include "app/companion/MobileBridge.h"
#include "app/crossover/CrossOverEngine.h"
#include "app/crossover/DisplayFacts.h"
#include "app/crossover/GameWindows.h"
#include "app/crossover/SteamStart.h"
#include "app/emulation/SaveStateFiles.h"
#include "app/files/SetAsideNotices.h"
#include "app/files/StaleTemporaries.h"
#include "app/files/StateFileWrites.h"
#include "app/files/StateFiles.h"
#include "app/import/ArchiveImport.h"
#include "app/import/GameExtractRoots.h"
#include "app/import/ImportedGamesFile.h"
#include "app/kit/KitFacts.h"
#include "app/kit/SteamShortcutSync.h"
#include "app/launch/DirectLaunch.h"
#include "app/launch/DriveLinks.h"
#include "app/launch/RunHistoryFile.h"
#include "app/launchers/PCLauncherHub.h"
#include "app/library/GameOverridesFile.h"
#include "app/offline/OfflineCatalog.h"
#include "app/optimize/CrossOverRuntime.h"
#include "app/optimize/SelfTestMode.h"
#include "app/paths/Paths.h"
#include "app/performance/BenchmarkHistoryFile.h"
#include "app/platform/files/FileManagerReveal.h"
#include "app/platform/process/Executable.h"
#include "app/platform/process/SelfSetVariables.h"
#include "app/platform/windows/SystemWindowService.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/settings/Defaults.h"
#include "app/settings/SettingsFile.h"
#include "app/store/MachineScan.h"
#include "app/threads/Background.h"
#include "app/whisky/Whisky.h"
#include "core/catalogue/GameCatalog.h"
#include "core/host/HostProbe.h"

Q_LOGGING_CATEGORY(storeLog, "tolvane.store")

namespace tolvane::app {

namespace {

// The process whose window decides which screen the panel size is measured on.
const std::vector<std::string> kPanelGameProcesses = {"RDR2"};

// A user-started rescan lasts at least this long, so its progress is seen.
constexpr std::chrono::milliseconds kMinimumUserRescan{720};
// The Steam artwork downloads a rescan runs at once.
constexpr int kArtworkDownloadsAtOnce = 6;
// A temporary file of a state write older than this was left by a process that ended before renaming it.
constexpr std::chrono::minutes kStaleTemporaryAge{10};
// How often a state file that could not be written is tried again, until it is.
constexpr std::chrono::seconds kRetryWritesInterval{30};

}  // namespace

// Uses the process-wide profile manager; the overload below takes another one and fills in the
// rest identically.
StoreSources StoreSources::system() { return system(gamer::TolvaneProfileManager::shared()); }

// Most entries are functions rather than values, so the machine is asked again at each call and a
// change made while the application runs is seen. The profile manager, HUD settings, bridge,
// network monitor and offline badges are stored as plain addresses, so a manager passed in here
// has to outlive the store built from these sources.
StoreSources StoreSources::system(gamer::TolvaneProfileManager& profileManager) {
    StoreSources sources;
    sources.supportFolder = [] { return Paths::support(); };
    sources.hostSnapshot = [] { return host::takeSnapshot(host::HostProbeSources::system()); };
    sources.bottleConfig = [] { return CrossOverEngine::bottleConfigURL(); };
    sources.engineServices = [] { return EngineServices::system(); };
    sources.optimizerRuntime = [] { return optimize::crossOverRuntime(); };
    sources.hudSettings = &HUDSettings::shared();
    sources.profileManager = &profileManager;
    sources.steamExecutable = [] { return CrossOverEngine::steamExecutable(); };
    sources.openSteamAction = [](const steam::SteamAction& action) { return CrossOverEngine::openSteamAction(action); };
    sources.activeBottle = [] { return QString::fromStdString(CrossOverEngine::discoverBottleName()); };
    sources.launchers = [] { return PCLauncherHub::scanInstalledLaunchers(); };
    sources.openLauncher = [](const PCLauncherStatus& status, AppModel& appModel) {
        // The address is taken because the two actions below capture it by value; capturing the
        // reference parameter by reference would tie them to this call. The model itself still has
        // to exist whenever one of the actions runs.
        AppModel* model = &appModel;
        PCLauncherHub::openOrDownload(
            status, PCLauncherHub::CrossOverFacts::current(),
            PCLauncherHub::Actions::system([model] { model->openSteam(); },
                                           [model](const QString& line) { model->note(line); }));
    };
    sources.windows = platform::systemWindowService();
    sources.fullResolutionBottle = [] { return CrossOverEngine::isBottleRetinaModeEnabled(); };
    // The snapshot function is copied into the scan at this point. Replacing hostSnapshot in the
    // table afterwards changes the snapshot taken at construction, but not the one a rescan takes.
    sources.scan = [hostSnapshot = sources.hostSnapshot] { return scanMachine(hostSnapshot); };
    sources.zentaris.loadCatalogAtStart = true;
    sources.stopPrograms = [](const std::vector<std::string>& executables) {
        return CrossOverEngine::stopGame(std::nullopt, executables);
    };
    sources.isSteamRunning = [] { return CrossOverEngine::isSteamRunning(); };
    sources.runProgram = [](const platform::SpawnRequest& request,
                            std::function<void(const platform::ProcessEnd&)> ended) {
        platform::ChildProcesses::shared().runProcessNonBlocking(request, std::move(ended));
    };
    sources.wallClock = [] { return std::chrono::system_clock::now(); };
    sources.countdown = launch::LaunchCountdownController::Sources::system();
    sources.cinema = [] { return cinema::CinemaServices::system(); };
    sources.lastRunTelemetry = [] { return CrossOverEngine::lastRunTelemetry(); };
    sources.crossOverInstalled = [] {
        return platform::isExecutableFile(CrossOverEngine::crossOverLauncher(CrossOverEngine::crossOverRoot()));
    };
    sources.hostedWine = [] { return CrossOverEngine::hostedWine(); };
    sources.launchEnvironment = [] { return CrossOverEngine::launchEnvironment(); };
    sources.nativeEnvironment = [] {
        return launch::nativeProgramEnvironment(platform::ownEnvironment(), platform::variablesSetForThisProcess());
    };
    sources.bottlesFolder = [] { return CrossOverEngine::bottlesFolder(); };
    sources.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    sources.logsFolder = [] { return Paths::logs(); };
    sources.bridge = &MobileBridge::shared();
    sources.streaming = StreamingModel::Sources::system();
    sources.selfTest = [] { return optimize::selfTestLines(optimize::systemSelfTestFacts()); };
    sources.whiskyToolAvailable = [] {
        return platform::isExecutableFile(whisky::Whisky::configured().toolPath().toStdString());
    };
    sources.toolkitImported = [] { return bottlesteam::existsAt(Paths::gptkMarker()); };
    sources.reveal = [](const std::filesystem::path& item) { platform::revealInFileManager(item); };
    sources.installToolkit = [](const std::filesystem::path& source) { return ToolkitImporter::install(source); };
    sources.discTools = [] { return platform::discs::DiscTools::system(); };
    sources.downloadsFolder = [] {
        return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString());
    };
    sources.linkBottleDrive = [](const std::filesystem::path& volume) { launch::ensureBottleDriveLink(volume); };
    // The stop token is moved into the run inside the inner callable, so that callable can pass on
    // a working token once. It borrows the bottle, the executable and the token by reference,
    // which holds because they live until keepingLaunchLog returns.
    sources.runInWhisky = [](const QString& bottle, const QString& executable, std::stop_token stop) {
        return whisky::keepingLaunchLog(Paths::lastLaunchLog(), [&](const auto& output) {
            return whisky::Whisky::configured().run(bottle, executable, {}, output, std::move(stop));
        });
    };
    sources.network = &NetworkMonitor::shared();
    sources.isOnline = [] { return NetworkMonitor::shared().isOnline(); };
    sources.offlineVerdict = [](std::uint32_t appID) -> std::optional<offline::OfflineVerdict> {
        // A game the catalogue has no entry for gives an empty result, which callers have to tell
        // apart from a verdict.
        const std::optional<offline::OfflineEntry> entry = OfflineCatalog::shared().entry(appID);
        if (!entry) return std::nullopt;
        return entry->verdict;
    };
    sources.refreshOfflineVerdicts = [](const std::vector<std::uint32_t>& appIDs) {
        OfflineCatalog::shared().refresh(appIDs);
    };
    sources.prefetchSteamArtwork = [](const std::vector<std::uint32_t>& appIDs, std::stop_token stop) {
        artwork::SteamArtwork::prefetchMissing(appIDs, kArtworkDownloadsAtOnce, std::move(stop));
    };
    sources.offlineBadges = &OfflineBadges::shared();
    return sources;
}

// Members are built in the order the header declares them, not in the order listed here, so
// sources_ has to be declared ahead of the members that read it. The support folder, engine
// services, optimizer runtime, host snapshot and active bottle are called without a check and must
// be set. Cinema services, the clock, the launcher scan and the profile manager may be absent: the
// first falls back to services without a desktop, the second to the system clock, and the other
// two are skipped.
TolvaneStore::TolvaneStore(StoreSources sources, QObject* parent)
    : QObject(parent),
      sources_(std::move(sources)),
      appModel_(library_, sources_.engineServices()),
      optimizer_(sources_.optimizerRuntime(), library_),
      hudSettings_(sources_.hudSettings),
      profileManager_(sources_.profileManager),
      zentaris_(sources_.zentaris),
      launchCountdown_(sources_.countdown),
      fullScreen_(sources_.cinema ? sources_.cinema() : cinema::CinemaServices::withoutDesktop()),
      playtime_(
          sources_.supportFolder() / launch::kPlaytimeFile,
          sources_.wallClock ? sources_.wallClock : launch::PlaytimeTracker::Clock(std::chrono::system_clock::now)),
      streaming_(sources_.streaming),
      diagnostics_(diagnosticsSources()),
      gameReveal_({.reveal = sources_.reveal,
                   .settingsTarget = [this](std::uint32_t appID) { return optimizer_.target(appID); },
                   .showBanner = [this](const QString& notice) { setBannerNotice(notice); }}),
      bottleSwitches_(bottleSwitchesSources()),
      toolkitImport_(toolkitImportSources()),
      importer_(importRunnerSources()),
      writer_(std::make_unique<SerialWriter>()),
      importedGamesWriter_(std::make_unique<SerialWriter>()),
      launcher_(launcherSources()) {
    // Without a profile manager there is no profile model either, so users of gamerProfile_ have
    // to expect null.
    if (profileManager_) {
        gamerProfile_ = std::make_unique<gamer::GamerProfileModel>(gamerProfileSources(), *profileManager_);
        connect(this, &TolvaneStore::refreshFinished, gamerProfile_.get(), &gamer::GamerProfileModel::rescanFinished);
    }
    // The host, active bottle and launchers are filled in here directly, so they have values
    // before the first rescan publishes newer ones.
    machine_.setHostSnapshot(sources_.hostSnapshot());
    // A game the emulation host unpacked from an opened archive joins the imported games.
    zentaris_.setOnExtractedGameReady(
        [this](const importer::ImportedGame& game) { importer_.registerImportedGame(game); });
    bottles_.setActiveCrossOverBottle(sources_.activeBottle());
    if (sources_.launchers) launchers_.setLaunchers(sources_.launchers());
    savedGameKeys_ = Defaults::read(prefs::kSavedGameKeys).value_or(QStringList());
    // A saved list may name a game twice; the first occurrence is kept and the order stays, so the
    // keys A, B, A become A, B.
    savedGameKeys_.removeDuplicates();
    loadPersistedState();

    // The callbacks below hold a guarded pointer that turns null once the store is destroyed, so a
    // late call does nothing instead of reaching a dead object.
    const QPointer<TolvaneStore> store(this);
    // The cinema controller reaches back only through these two: closing the game runs the stop path, bringing
    // the application forward ends the countdown.
    fullScreen_.onRequestStopTrackedGame = [store] {
        if (store) store->stopRunningGame();
    };
    fullScreen_.onRequestOpenTolvane = [store] {
        if (store) store->launchCountdown_.cancel();
    };
    optimizer_.onBenchmarkCompleted = [store](const model::BenchmarkReport& report, const model::GameProfile&) {
        if (store) store->recordBenchmark(report);
    };
    // Every launch phase the optimizer publishes moves the countdown.
    connect(&optimizer_, &optimize::OptimizerModel::launchPhaseChanged, this,
            [this] { launchCountdown_.update(optimizer_.launchPhase()); });
    connect(&launcher_, &launch::GameLauncher::activeDirectExecutableChanged, this,
            &TolvaneStore::activeDirectExecutableChanged);
    connect(&toolkitImport_, &ToolkitImportRunner::isImportingChanged, this, &TolvaneStore::isImportingToolkitChanged);
    // The engine label is derived from several values held in two models. Each of their change
    // signals is forwarded as a change of the label, and a further input to the label would need
    // its own connection here.
    connect(&appModel_, &AppModel::isCrossOverChanged, this, &TolvaneStore::activeEngineLabelChanged);
    connect(&appModel_, &AppModel::bottleNameChanged, this, &TolvaneStore::activeEngineLabelChanged);
    connect(&appModel_, &AppModel::windowsEngineMissingChanged, this, &TolvaneStore::activeEngineLabelChanged);
    connect(&bottles_, &EngineBottles::activeCrossOverBottleChanged, this, &TolvaneStore::activeEngineLabelChanged);

    // Queued delivery runs the slot later, from the event loop of the store's thread, whichever
    // thread emitted the signal. That matters because the writes run on writer threads while the
    // slots touch the banner, a timer and the failure map, none of which is locked here.
    connect(&statefiles::StateFileWrites::shared(), &statefiles::StateFileWrites::writeFailed, this,
            &TolvaneStore::reportFailedWrite, Qt::QueuedConnection);
    connect(&statefiles::StateFileWrites::shared(), &statefiles::StateFileWrites::writtenAfterAll, this,
            &TolvaneStore::reportWrittenAfterAll, Qt::QueuedConnection);
    connect(&statefiles::SetAsideNotices::shared(), &statefiles::SetAsideNotices::fileSetAside, this,
            &TolvaneStore::tellSetAsideFiles, Qt::QueuedConnection);
    retryWritesTimer_.setInterval(kRetryWritesInterval);
    // The timer is started by the first reported failure, not here. A tick that finds nothing
    // pending stops it; otherwise the retry goes through the writer, which keeps the disk work off
    // the GUI thread and in line with the other writes submitted there.
    connect(&retryWritesTimer_, &QTimer::timeout, this, [this] {
        if (!statefiles::StateFileWrites::shared().hasPending()) {
            retryWritesTimer_.stop();
            return;
        }
        writer_->submit([] { statefiles::StateFileWrites::shared().retryPending(); });
    });

    bannerTimer_.setSingleShot(true);
    connect(&bannerTimer_, &QTimer::timeout, this, [this] {
        // The text is compared with the one the timer was started for, so a notice that replaced
        // the transient one in the meantime stays visible.
        if (bannerNotice_ == bannerTimerMessage_) setBannerNotice(QString());
    });
}

// The artwork download is asked to stop but is not waited for; its task owns its list and token
// and does not use the store. The state writes are waited for, since a queued change would
// otherwise be missing at the next start.
TolvaneStore::~TolvaneStore() {
    artworkPrefetchStop_.request_stop();
    flushWrites();
}

void TolvaneStore::setSelectedSection(StudioSection section) {
    assign(selectedSection_, section, &TolvaneStore::selectedSectionChanged);
}

void TolvaneStore::setSelectedSectionRaw(const QString& raw) {
    // A name that matches no section leaves the current selection as it is.
    if (const auto section = studioSectionFromRaw(raw.toStdString())) setSelectedSection(*section);
}

void TolvaneStore::setSearchQuery(const QString& query) {
    assign(searchQuery_, query, &TolvaneStore::searchQueryChanged);
}
void TolvaneStore::setFocusSearchTrigger(int value) {
    assign(focusSearchTrigger_, value, &TolvaneStore::focusSearchTriggerChanged);
}
void TolvaneStore::setShowTutorial(bool show) { assign(showTutorial_, show, &TolvaneStore::showTutorialChanged); }
void TolvaneStore::setShowLegal(bool show) { assign(showLegal_, show, &TolvaneStore::showLegalChanged); }
void TolvaneStore::setShowGamerProfile(bool show) {
    assign(showGamerProfile_, show, &TolvaneStore::showGamerProfileChanged);
}

void TolvaneStore::openOrDownloadLauncher(int index) {
    // The negative check has to come before the cast below, which would turn -1 into a huge index.
    // A rescan can replace the launcher list, so an index that was valid earlier may be out of
    // range by now.
    if (index < 0 || index >= launchers_.count() || !sources_.openLauncher) return;
    sources_.openLauncher(launchers_.launchers()[static_cast<std::size_t>(index)], appModel_);
}

// An empty entry means no override and removes the game from the map, so empty entries are not
// stored. This changes memory alone: a caller who wants the change to last has to call
// persistOverrides() afterwards, as the inspector's storeOverride does.
void TolvaneStore::setGameOverride(std::uint32_t appID, const catalogue::PerGameOverride& entry) {
    statefiles::GameOverrides next = gameOverrides_;
    if (entry.isEmpty()) {
        next.erase(appID);
    } else {
        next.insert_or_assign(appID, entry);
    }
    assign(gameOverrides_, std::move(next), &TolvaneStore::gameOverridesChanged);
}

void TolvaneStore::setBannerNotice(const QString& notice) {
    assign(bannerNotice_, notice, &TolvaneStore::bannerNoticeChanged);
}

void TolvaneStore::adoptWebBrowser(QObject* browser) {
    // The first browser given is kept for the life of the store; null and later ones are ignored,
    // and an ignored browser keeps its own parent. Taking over as parent makes the store delete
    // the adopted browser.
    if (webBrowser_ != nullptr || browser == nullptr) return;
    browser->setParent(this);
    webBrowser_ = browser;
    emit webBrowserChanged();
}

// Persisted state ---------------------------------------------------------------------------------------

void TolvaneStore::loadPersistedState() {
    const std::filesystem::path folder = sources_.supportFolder();
    // The support folder down to the games' asset folders and the bottles' own files, the vault, the bottles and
    // the Steam folders the kit writes into.
    std::vector<statefiles::WrittenFolder> written = {{folder, 2}};
    if (profileManager_) written.push_back({profileManager_->vaultRoot(), 1});
    if (sources_.bottlesFolder) written.push_back({sources_.bottlesFolder(), 1});
    if (sources_.steamExecutable) {
        // Steam's folder is taken as the parent of its executable, and the folders written into
        // are derived from that.
        for (std::filesystem::path& steam : kit::steamFoldersWrittenInto(sources_.steamExecutable().parent_path())) {
            written.push_back({std::move(steam), 0});
        }
    }
    // The count doubles as the condition, so a run that removed nothing leaves no line in the log.
    if (const int removed = statefiles::removeStaleTemporariesWithin(written, kStaleTemporaryAge)) {
        qCInfo(storeLog) << "removed" << removed << "temporary files an earlier run left unfinished";
    }
    for (const std::filesystem::path& root : importer::gameExtractRoots()) {
        if (const int removed = importer::removeLeftStagingFolders(root)) {
            qCInfo(storeLog) << "removed" << removed << "unpacking folders an import that never finished left in"
                             << QString::fromStdString(root.string());
        }
    }
    histories_.setBenchmarkHistory(statefiles::loadBenchmarkHistory(folder / statefiles::kBenchmarkHistoryFile));
    histories_.setRunHistory(statefiles::loadRunHistory(folder / statefiles::kRunHistoryFile));
    gameOverrides_ = statefiles::loadGameOverrides(folder / statefiles::kGameOverridesFile);
    importedGames_.setGames(statefiles::loadImportedGames(folder / statefiles::kImportedGamesFile));
    // The settings file was checked before anything read it, the play time was read by its tracker and the vault
    // by the profile: all are told in one banner.
    tellSetAsideFiles();
}

// Gathers the files set aside in the settings, support, vault and bottle folders into one banner,
// since separate banners would replace one another. It runs at loading and again on the
// fileSetAside signal. When nothing is found the current banner is left alone, so a second signal
// for files already told does not blank it.
void TolvaneStore::tellSetAsideFiles() {
    const std::filesystem::path folder = sources_.supportFolder();
    std::vector<std::filesystem::path> places = {Defaults::settingsFile().parent_path(), folder};
    if (profileManager_) places.push_back(profileManager_->vaultRoot());
    if (sources_.bottlesFolder) places.push_back(sources_.bottlesFolder());
    std::vector<statefiles::SetAsideFile> setAside;
    for (const std::filesystem::path& place : places) {
        for (statefiles::SetAsideFile& each : statefiles::takeSetAside(place)) setAside.push_back(std::move(each));
    }
    if (!setAside.empty()) setBannerNotice(QString::fromStdString(statefiles::setAsideBanner(setAside, folder)));
}

// Replaces the whole list in memory first and then writes it. The writer gets its own copy of the
// list and the finished path, so later edits do not reach a write already queued. Imported games
// have a writer of their own, apart from the one persist() uses, and flushWrites() has to drain
// both.
void TolvaneStore::setImportedGames(std::vector<importer::ImportedGame> games) {
    importedGames_.setGames(std::move(games));
    const std::filesystem::path file = sources_.supportFolder() / statefiles::kImportedGamesFile;
    importedGamesWriter_->submit(
        [file, copy = importedGames_.games()] { statefiles::writeFile(file, statefiles::encodeImportedGames(copy)); });
}

// The entry is edited in a copy of the list. If no game has the id, or change returns false, the
// copy is dropped: nothing is stored or written, even if change had already altered the entry
// before refusing.
void TolvaneStore::updateImportedGame(const model::Uuid& id,
                                      const std::function<bool(importer::ImportedGame&)>& change) {
    std::vector<importer::ImportedGame> games = importedGames();
    const auto entry =
        std::find_if(games.begin(), games.end(), [&](const importer::ImportedGame& game) { return game.id == id; });
    if (entry == games.end() || !change(*entry)) return;
    setImportedGames(std::move(games));
}

// Called while the constructor still initialises members. It asks bottleSwitches_ for its picture
// mode, so that member has to be declared before launcher_ in the class. The machine functions are
// copied out of sources_, and replacing one there later would not reach the launcher.
launch::GameLauncher::Sources TolvaneStore::launcherSources() {
    launch::GameLauncher::Machine machine{
        .isOnline = sources_.isOnline,
        .offlineVerdict = sources_.offlineVerdict,
        .isSteamRunning = sources_.isSteamRunning,
        .crossOverInstalled = sources_.crossOverInstalled,
        .hostedWine = sources_.hostedWine,
        .launchEnvironment = sources_.launchEnvironment,
        .nativeEnvironment = sources_.nativeEnvironment,
        .bottlesFolder = sources_.bottlesFolder,
        .openUrl = sources_.openUrl,
        .openSteamAction = sources_.openSteamAction,
        .openLauncher = sources_.openLauncher,
        .runInWhisky = sources_.runInWhisky,
        .stopPrograms = sources_.stopPrograms,
        .bringWindowForward =
            [windows = sources_.windows](const std::vector<std::string>& names) {
                // Without a window service the answer is false, as if no window had been brought
                // forward.
                return windows && CrossOverEngine::bringWineWindowForward(*windows, names);
            },
        .runProgram = sources_.runProgram,
        .discTools = sources_.discTools,
        .downloadsFolder = sources_.downloadsFolder,
        .linkBottleDrive = sources_.linkBottleDrive,
        .telemetryAfterStop = sources_.telemetryAfterStop,
    };
    // The launcher is the store's member: these never outlive the store.
    launch::GameLauncher::Actions actions{
        .showBanner = [this](const QString& notice) { setBannerNotice(notice); },
        .applyGraphicsToBottle =
            [this](std::optional<model::GraphicsBackendID> backend) { applyGraphicsSettingsToBottle(backend); },
        .beginVerifiedSession = [this](const QString& title,
                                       const QString& file) { beginVerifiedSession(title, file); },
        .endVerifiedSession =
            [this] {
                if (profileManager_) profileManager_->endVerifiedSessionIfNeeded();
            },
        .backupSavesAfterRun =
            [this] {
                // After a run the saves are backed up only when automatic backup is on. A rescan
                // the user started is more generous and backs up without that setting; see
                // finishRescan().
                if (profileManager_ && profileManager_->autoBackupSaves()) backupSavesInBackground();
            },
        .refreshTelemetry = [this] { refreshTelemetry(); },
        .showConsoles = [this] { setSelectedSection(StudioSection::consoles); },
        .progressLine = [this] { return importer_.importStatusMessage(); },
        .setProgressLine = [this](const QString& line) { importer_.setProgressLine(line); },
        .updateImportedGame =
            [this](const model::Uuid& id, const std::function<bool(importer::ImportedGame&)>& change) {
                updateImportedGame(id, change);
            },
    };
    return {.library = library_,
            .appModel = appModel_,
            .optimizer = optimizer_,
            .host = machine_,
            .countdown = launchCountdown_,
            .fullScreen = fullScreen_,
            .playtime = playtime_,
            .bottles = bottles_,
            .launchers = launchers_,
            .standalone = standalone_,
            .zentaris = zentaris_,
            .pictureMode = bottleSwitches_.pictureMode(),
            .gameOverrides = gameOverrides_,
            .machine = std::move(machine),
            .actions = std::move(actions)};
}

// Imported games are started through the importer by their id, while the other play actions come
// from the launcher. The result refers to this store and must not be used after it.
launch::PlayActions TolvaneStore::playActions() {
    return launch::playActionsOf(launcher_, [this](const QString& id) { importer_.launchImportedGameWithID(id); });
}

// The functions read the store when they are called, so a holder sees current values without being
// handed new ones. They capture the store by plain pointer and must not be called once it is gone.
GameQueries TolvaneStore::gameQueries() {
    return {.playtimeMinutes = [this](std::uint32_t appID) { return playtimeMinutes(appID); },
            .isPlayedRealSteamGame = [this](std::uint32_t appID) { return isPlayedRealSteamGame(appID); },
            .totalTrackedPlaytimeMinutes = [this] { return totalTrackedPlaytimeMinutes(); },
            .savedGameKeys = [this] { return savedGameKeys(); },
            .isGameSaved = [this](std::uint32_t appID) { return isGameSaved(appID); },
            .effectiveProfile = [this](std::uint32_t appID) { return effectiveProfile(appID); },
            .watchSavedGameKeys = watchSignals(*this, &TolvaneStore::savedGameKeysChanged),
            .watchGameOverrides = watchSignals(*this, &TolvaneStore::gameOverridesChanged)};
}

SteamGameDetail::Inputs TolvaneStore::steamGameDetailInputs() {
    return {.library = library_,
            .appModel = appModel_,
            .account = steamAccount_,
            .playtime = playtime_,
            .queries = gameQueries(),
            .revealGameFolder = [this](const SteamGame& game) { gameReveal_.revealGameFolder(game); }};
}

SteamGameInspector::Inputs TolvaneStore::steamGameInspectorInputs() {
    return {.library = library_,
            .appModel = appModel_,
            .optimizer = optimizer_,
            .bottleSwitches = bottleSwitches_,
            .bottles = bottles_,
            .account = steamAccount_,
            .playtime = playtime_,
            .queries = gameQueries(),
            .watchRefreshes = watchSignals(*this, &TolvaneStore::refreshFinished),
            .routeDecision = [this](const SteamGame& game) { return routeDecision(game); },
            .gameOverride = [this](std::uint32_t appID) { return gameOverride(appID); },
            .storeOverride =
                [this](std::uint32_t appID, const catalogue::PerGameOverride& entry) {
                    // The order counts: persistOverrides() copies the map as it stands at that
                    // moment, so persisting first would write the file without this change.
                    setGameOverride(appID, entry);
                    persistOverrides();
                },
            .play = [this](const SteamGame& game, bool optimizeFirst) { play(game, optimizeFirst); },
            .openInSteamStore = [this](std::uint32_t appID) { openInSteamStore(appID); },
            .revealGameFolder = [this](const SteamGame& game) { gameReveal_.revealGameFolder(game); },
            .revealGameSettingsFile = [this](const SteamGame& game) { gameReveal_.revealGameSettingsFile(game); },
            .setBannerNotice = [this](const QString& notice) { setBannerNotice(notice); }};
}

void TolvaneStore::recordBenchmark(const model::BenchmarkReport& report) {
    // The limit is applied as the report is recorded, so the copy written next is already within
    // it.
    histories_.recordBenchmark(report, statefiles::kBenchmarkHistoryLimit);
    persistBenchmarkHistory();
    qCInfo(storeLog) << "benchmark recorded; writing a history of" << histories_.benchmarkCount() << "reports";
}

// The member is copied here, on the GUI thread; encoding and writing happen on the writer thread.
void TolvaneStore::persist(const char* fileName, std::function<std::string()> encode) {
    // The path is worked out before the work is queued, so the writer thread does not call into
    // sources_. The encode function does run on that thread and must own its data; that is why the
    // callers below capture a copy instead of the store.
    const std::filesystem::path file = sources_.supportFolder() / fileName;
    writer_->submit([file, encode = std::move(encode)] { statefiles::writeFile(file, encode()); });
}

void TolvaneStore::persistOverrides() {
    persist(statefiles::kGameOverridesFile, [copy = gameOverrides_] { return statefiles::encodeGameOverrides(copy); });
}

void TolvaneStore::persistRunHistory() {
    persist(statefiles::kRunHistoryFile,
            [copy = histories_.runHistory()] { return statefiles::encodeRunHistory(copy); });
}

void TolvaneStore::persistBenchmarkHistory() {
    persist(statefiles::kBenchmarkHistoryFile,
            [copy = histories_.benchmarkHistory()] { return statefiles::encodeBenchmarkHistory(copy); });
}

// The queues are drained first and failed files retried last, so that a write failing during the
// draining still gets one more attempt. What retryPending() returns here is reported as lost,
// because no later retry follows when the store is being destroyed. The call blocks until the
// queues are empty.
void TolvaneStore::flushWrites() {
    writer_->drain();
    importedGamesWriter_->drain();
    playtime_.flushWrites();
    artwork::CustomArtworkStore::shared().drain();
    emulation::saveStateQueue().drain();
    for (const std::filesystem::path& file : statefiles::StateFileWrites::shared().retryPending()) {
        qCWarning(storeLog).noquote() << "still cannot write" << QString::fromStdString(file.string())
                                      << "- what was recorded since its last write is lost";
    }
}

void TolvaneStore::reportFailedWrite(const QString& file, const QString& cause) {
    // The map is keyed by file, so a file that fails again has its cause replaced and is named
    // once in the banner.
    failedWrites_.insert_or_assign(file, cause);
    setBannerNotice(statefiles::failedWritesBanner(failedWrites_));
    // Starting a running timer would begin its 30 seconds anew. Failures arriving every 20 seconds
    // would then postpone the retry for as long as they kept coming.
    if (!retryWritesTimer_.isActive()) retryWritesTimer_.start();
}

void TolvaneStore::reportWrittenAfterAll(const QString& file) {
    // The banner text has to be built before the file is erased, for comparison with what is on
    // screen. With A and B unwritten and A now written, the screen is compared with the text for A
    // and B, then gets the text for B alone.
    const QString shown = statefiles::failedWritesBanner(failedWrites_);
    // A file that was not reported as failed changes nothing and must not touch the banner.
    if (failedWrites_.erase(file) == 0) return;
    // Another notice since then stays; the failure banner names only what is still unwritten.
    if (bannerNotice_ == shown) setBannerNotice(statefiles::failedWritesBanner(failedWrites_));
}

// Rescan --------------------------------------------------------------------------------------------------

void TolvaneStore::bootstrap() {
    const QPointer<TolvaneStore> store(this);
    // The first rescan waits until the application model has finished its own start. The store may
    // be destroyed before that callback comes, hence the guarded pointer.
    appModel_.bootstrap([store] {
        if (!store) return;
        store->refreshEverything(false);
        store->installPhoneBenchmark();
        store->syncBridgeBinding();
    });
}

void TolvaneStore::refreshEverything(bool userInitiated) {
    // One scan runs at a time, and requests during it merge into a single rescan afterwards. If
    // the requests pass false, true, false, the flag goes false, true, true, so one rescan follows
    // and counts as started by the user.
    if (isRefreshing_) {
        rescanQueued_ = true;
        queuedRescanUserInitiated_ = queuedRescanUserInitiated_ || userInitiated;
        return;
    }
    startRescan(userInitiated);
}

// Must be entered with no rescan running; refreshEverything() and finishRescan() see to that. The
// start time is taken here because the minimum duration covers the scan and the publishing
// together. The refreshing flag stays set until finishRescan(), so requests in between are queued.
void TolvaneStore::startRescan(bool userInitiated) {
    assign(isRefreshing_, true, &TolvaneStore::isRefreshingChanged);
    rescanStartedAt_ = std::chrono::steady_clock::now();
    measurePanel();
    inBackground(this, sources_.scan, [this, userInitiated](ScanResult result) {
        publish(std::move(result));
        importer_.enrichMissingLocalGameMetadataIfNeeded();
        zentaris_.refreshCatalog(false);
        const auto elapsed = std::chrono::steady_clock::now() - rescanStartedAt_;
        // A user's rescan that took 200 ms waits another 520 ms before it finishes; one that took
        // 900 ms finishes at once, as do rescans the user did not ask for. The new data is already
        // published during the wait. The store is the timer's context object, so the call is
        // dropped if the store is destroyed first.
        if (userInitiated && elapsed < kMinimumUserRescan) {
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(kMinimumUserRescan - elapsed);
            QTimer::singleShot(rest, this, [this, userInitiated] { finishRescan(userInitiated); });
        } else {
            finishRescan(userInitiated);
        }
    });
}

// The display is asked on the GUI thread, before the scan starts.
void TolvaneStore::measurePanel() {
    // Without a window service both panel values keep what they had.
    if (!sources_.windows) return;
    const bool fullResolution = sources_.fullResolutionBottle && sources_.fullResolutionBottle();
    // When no screen size can be determined the previous resolution stays. A width of 2560 and a
    // height of 1440 are stored as the text 2560x1440.
    if (const auto size =
            CrossOverEngine::targetScreenDimensions(*sources_.windows, kPanelGameProcesses, fullResolution)) {
        machine_.setPanelPixelResolution(QString::number(size->width) + QLatin1Char('x') +
                                         QString::number(size->height));
    }
    machine_.setPanelRefreshHz(CrossOverEngine::panelRefreshRate(*sources_.windows));
}

// Spreads one scan result over the models, moving its parts out, so the result is used up
// afterwards. The games go in before the optimizer chooses one and before the library selects one
// at the end; earlier, both would work from the list of the previous scan.
void TolvaneStore::publish(ScanResult result) {
    machine_.setHostSnapshot(std::move(result.host));
    library_.setGames(std::move(result.games));
    optimizer_.chooseGame();
    // A game an import unpacked into a bottle is listed as the imported game, not a second time as a program.
    std::vector<std::filesystem::path> unpacked;
    for (const importer::ImportedGame& game : importedGames()) {
        // Imported games without an unpacked folder give an empty result and hide no program.
        if (std::optional<std::filesystem::path> folder = kit::unpackedGameFolder(game)) unpacked.push_back(*folder);
    }
    standalone_.setPrograms(BottleScanner::withoutProgramsIn(std::move(result.programs), unpacked));
    bottles_.setCrossOverBottles(std::move(result.cxBottles));
    // The active bottle is asked for again instead of being taken from the scan, so a switch made
    // while the scan ran is picked up.
    bottles_.setActiveCrossOverBottle(sources_.activeBottle());
    bottles_.setWhiskyBottles(std::move(result.whiskyBottles));
    launchers_.setLaunchers(std::move(result.launchers));
    standalone_.setExternalStoreGames(std::move(result.externalGames));
    bottles_.setBottleHUDState(std::move(result.hudState));
    bottles_.setBottleGraphicsState(std::move(result.gfxState));
    steamAccount_.setSignedInSteamAccount(std::move(result.steamAccount));
    steamAccount_.setSteamCloudStates(std::move(result.cloudStates));
    steamAccount_.setSteamPlaytime(std::move(result.playtimeRecords));
    steamAccount_.setSteamAppInfo(std::move(result.appInfoNames));
    steamAccount_.setSteamAchievements(std::move(result.achievements));
    steamAccount_.setSteamPlayerLevel(result.steamLevel);
    histories_.setLatestTelemetry(std::move(result.telemetry));
    machine_.setSteamOSVMInstalled(result.vmInstalled);
    machine_.setFreeDiskGB(result.freeGB);
    library_.selectWhenUnselected();
}

// Runs on the data publish() has just stored. The refreshing flag is cleared before
// refreshFinished is emitted, so listeners find the store idle, and the queued rescan is started
// last, after they have been told about this one.
void TolvaneStore::finishRescan(bool userInitiated) {
    assign(lastRefreshedAt_, QDateTime::currentDateTimeUtc(), &TolvaneStore::lastRefreshedAtChanged);
    assign(isRefreshing_, false, &TolvaneStore::isRefreshingChanged);
    archiveLatestTelemetryIfNew();
    controllerMonitor_.refreshWhenRead();
    if (sources_.refreshOfflineVerdicts) {
        std::vector<std::uint32_t> appIDs;
        for (const SteamGame& game : library_.games()) appIDs.push_back(game.appID);
        sources_.refreshOfflineVerdicts(appIDs);
    }
    prefetchSteamArtwork(userInitiated);
    // A backup needs a profile manager, at least one imported game, and either the automatic
    // setting or a user's request. With the setting off, a rescan after start makes none, but one
    // the user asks for does.
    if (profileManager_ && (profileManager_->autoBackupSaves() || userInitiated) && !importedGames().empty()) {
        backupSavesInBackground();
    }
    if (userInitiated) {
        // The counter grows for the user's rescans alone, so it tells them apart from automatic
        // ones, which still emit refreshFinished.
        assign(refreshRevision_, refreshRevision_ + 1, &TolvaneStore::refreshRevisionChanged);
        showSyncedBanner();
    }
    emit refreshFinished(userInitiated);
    if (rescanQueued_) {
        // The flags are cleared before the next rescan starts. Left set, they would make it start
        // another when it finishes, and so on without end; cleared later, they could swallow a
        // request made during the new one.
        const bool queuedUser = queuedRescanUserInitiated_;
        rescanQueued_ = false;
        queuedRescanUserInitiated_ = false;
        startRescan(queuedUser);
    }
}

// The remembered misses are cleared even when no prefetch function is set, because that check
// comes after it.
void TolvaneStore::prefetchSteamArtwork(bool userInitiated) {
    // Art that was not found before is looked for again when the user asks for a refresh.
    if (userInitiated) artwork::SteamArtwork::clearMisses();
    if (!sources_.prefetchSteamArtwork) return;
    // Every Steam game a page may show: the catalogue's, the library's and those with play time.
    std::vector<std::uint32_t> appIDs;
    // A game can be in more than one of these sources; the ids are joined without removing
    // duplicates, so the same id may be handed over twice.
    for (const catalogue::GameDefinition& definition : catalogue::definitions()) appIDs.push_back(definition.appID);
    for (const SteamGame& game : library_.games()) appIDs.push_back(game.appID);
    for (const auto& [appID, record] : steamAccount_.steamPlaytime()) appIDs.push_back(appID);
    // The task owns copies of the function, the ids and the stop token, so it can go on after the
    // store is gone. The token is its one link back, through which the destructor asks it to stop.
    backgroundPool().start([prefetch = sources_.prefetchSteamArtwork, appIDs = std::move(appIDs),
                            stop = artworkPrefetchStop_.get_token()] { prefetch(appIDs, stop); });
}

// Shows a message that clears itself unless another notice has replaced it by then. The text is
// remembered for that comparison when the timer fires. Durations below one second are raised to
// one: 0.2 gives 1000 ms, while 2.5 gives 2500 ms. A second call restarts the timer for its own
// message, so the earlier deadline cannot cut it short.
void TolvaneStore::showTransientBanner(const QString& message, double seconds) {
    bannerTimer_.stop();
    setBannerNotice(message);
    bannerTimerMessage_ = message;
    bannerTimer_.start(std::chrono::milliseconds(static_cast<std::int64_t>(std::max(seconds, 1.0) * 1000.0)));
}

}  // namespace tolvane::app
