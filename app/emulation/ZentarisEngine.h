#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/emulation/CatalogCaches.h"
#include "app/emulation/EngineDownload.h"
#include "app/emulation/FrameMailbox.h"
#include "app/emulation/FramePacing.h"
#include "app/emulation/ZentPadState.h"
#include "app/emulation/ZentarisCoreWorker.h"
#include "app/emulation/ZentarisFrameSink.h"
#include "app/import/ImportedGame.h"
#include "app/zentaris/ZentarisLibrary.h"
#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::platform::sdl {
class SdlGamepads;
}

namespace tolvane::app::emulation {

struct ZentarisEngineSetup {
    const ZentarisLibrary* library = &ZentarisLibrary::linked();
    std::shared_ptr<PacingClock> clock = PacingClock::steady();
    // Engine and core downloads: plain http to a loopback server only where a test serves one, and the waits.
    bool allowLoopbackHttpDownloads = false;
    DownloadTimeouts downloadTimeouts;
    // Reads the catalogues once at construction (tests that script no catalogue turn it off).
    bool loadCatalogAtStart = true;
};

// The emulation host as the application sees it: one per process (the store's `zentaris`). It owns the
// emulation thread, the pad, the frame hand-over and the cached catalogues, and publishes the running
// session's state. Every property is announced only when it changes. GUI thread only.
class ZentarisEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(bool isStageFullScreen READ isStageFullScreen WRITE setStageFullScreen NOTIFY isStageFullScreenChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool hasRenderedFrame READ hasRenderedFrame NOTIFY hasRenderedFrameChanged)
    Q_PROPERTY(bool hasSaveState READ hasSaveState NOTIFY hasSaveStateChanged)
    Q_PROPERTY(QString statusBanner READ statusBanner NOTIFY statusBannerChanged)
    Q_PROPERTY(QString connectedGamepadName READ connectedGamepadName NOTIFY connectedGamepadNameChanged)
    Q_PROPERTY(QString activeSourcePath READ activeSourcePath NOTIFY activeSourcePathChanged)
    Q_PROPERTY(QString lastInspectedPath READ lastInspectedPath NOTIFY lastInspectedPathChanged)
    Q_PROPERTY(QVariantMap sessionInfo READ sessionInfoValue NOTIFY sessionInfoChanged)
    Q_PROPERTY(bool isScanningDiscs READ isScanningDiscs NOTIFY isScanningDiscsChanged)
    Q_PROPERTY(QString lastScanSummary READ lastScanSummary NOTIFY lastScanSummaryChanged)
    Q_PROPERTY(QVariantMap activeDownloads READ activeDownloadsValue NOTIFY activeDownloadsChanged)
    Q_PROPERTY(bool isDownloadingAll READ isDownloadingAll NOTIFY isDownloadingAllChanged)
    Q_PROPERTY(int readyCoresCount READ readyCoresCount NOTIFY catalogChanged)
    Q_PROPERTY(int readySystemsCount READ readySystemsCount NOTIFY catalogChanged)
    Q_PROPERTY(tolvane::app::emulation::ZentarisFrameSink* frameSink READ frameSink CONSTANT)

public:
    explicit ZentarisEngine(ZentarisEngineSetup setup = {}, QObject* parent = nullptr);
    ~ZentarisEngine() override;

    // Published state.
    bool isRunning() const { return isRunning_; }
    bool isBusy() const { return isBusy_; }
    bool isStageFullScreen() const { return isStageFullScreen_; }
    void setStageFullScreen(bool fullScreen);
    bool isMuted() const { return isMuted_; }
    bool hasRenderedFrame() const { return hasRenderedFrame_; }
    bool hasSaveState() const { return hasSaveState_; }
    QString statusBanner() const { return statusBanner_; }
    QString connectedGamepadName() const { return connectedGamepadName_; }
    QString activeSourcePath() const { return activeSourcePath_; }
    QString lastInspectedPath() const { return lastInspectedPath_; }
    const std::optional<ZentSessionInfo>& sessionInfo() const { return sessionInfo_; }
    QVariantMap sessionInfoValue() const;
    const std::optional<ZentRomInspection>& lastInspection() const { return lastInspection_; }
    const std::optional<ZentBootloaderPlan>& lastBootloaderPlan() const { return lastBootloaderPlan_; }
    ZentarisFrameSink* frameSink() { return &frameSink_; }

    // The catalogues and what is derived from the core catalogue. Each is announced only when it changed: a
    // rescan that finds the same cores would otherwise have every view of them (the console grid's cards
    // among them) built again.
    const std::optional<ZentCatalogPayload>& catalog() const { return catalog_; }
    void setCatalog(std::optional<ZentCatalogPayload> catalog);
    const std::optional<ZentDownloadCatalogPayload>& downloadCatalog() const { return downloadCatalog_; }
    void setDownloadCatalog(std::optional<ZentDownloadCatalogPayload> downloads);
    const CatalogCaches& catalogCaches() const { return caches_; }
    int readyCoresCount() const { return caches_.readyCoresCount; }
    int readySystemsCount() const { return caches_.readySystemsCount; }
    std::optional<ZentCoreEntry> activeCore(const std::string& systemID) const;
    // Reads both catalogues off the GUI thread (the core folders searched again first when asked) and
    // publishes those that decode; the others stay as they are.
    Q_INVOKABLE void refreshCatalog(bool forceRescan);

    // Pages may say something in the banner too.
    void setBanner(const QString& banner);
    // Downloads of the download catalogue's engines and cores. A built-in entry only says so; a source-only
    // project's release page opens in the browser; any other entry is fetched and installed off the GUI thread
    // (a request for an entry that is downloading is dropped), and the catalogues are read again after a
    // success. The entry is looked up by id in the published catalogue.
    void downloadEngine(const ZentDownloadEntry& entry);
    Q_INVOKABLE void downloadEngine(const QString& entryID);
    // Fetches every entry of the catalogue that is not installed, one after the other; one batch at a time.
    Q_INVOKABLE void downloadAllMissingEngines();
    // Each entry's status since the program started: "Downloading…", "Installed ✓" or the failure message.
    const std::map<std::string, QString>& activeDownloads() const { return activeDownloads_; }
    QVariantMap activeDownloadsValue() const;
    bool isDownloadingAll() const { return isDownloadingAll_; }

    // Stage controls.
    Q_INVOKABLE void pauseForBackground();
    Q_INVOKABLE void resumeFromBackgroundIfNeeded();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void resetSession();
    Q_INVOKABLE void startLoop();

    // Opening games: the file is inspected and planned in the background, then opened on the emulation
    // thread; only the newest request publishes.
    Q_INVOKABLE void openFile(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen);
    // Opens a file as openFile does, booting from the library's answers about it (inspectAndPlan's, or
    // askInspectAndPlan's with the planned memory) instead of asking again; a core, an emulator program or an
    // archive takes its own road as there, the answers unused.
    void openInspectedFile(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                           ZentInspectAndPlan answers);
    // Plans one file on the calling thread and publishes the plan when it carries no error.
    std::optional<ZentBootloaderPlan> resolveBootloader(const QString& path, int hostRamGB, bool isAppleSilicon);
    // Identifies and plans one file in one library call on the calling thread, publishing as resolveBootloader
    // does; the answers can open the file later (openInspectedFile).
    ZentInspectAndPlan inspectAndPlan(const QString& path, int hostRamGB, bool isAppleSilicon);
    // The library the host asks; its table never changes, so any thread may ask it too.
    const ZentarisLibrary& library() const { return lib_; }
    Q_INVOKABLE void openDemo(const QString& systemKey, bool autoStartLoop);

    // Starts the console's standalone emulator program, with the game when one is given, when the core that
    // runs the system is such a program. True when the program started.
    bool launchStandaloneEngine(const QString& systemKey, const std::optional<QString>& romPath);
    // Shows the folder of the engines' installer script when there is one (it is never run), else the cores
    // folder.
    Q_INVOKABLE void runModernEngineInstaller();
    // Makes the folder for the user's libretro cores and shows it in the file browser.
    Q_INVOKABLE void openCoresFolder();
    // Copies the user's own libretro core into the cores folder (replacing one of the same name in one step)
    // and probes it, or their emulator program (an AppImage or a folder holding the program) into the engines
    // folder; the catalogues are read again after a success.
    Q_INVOKABLE void installLibretroCore(const QString& path);
    Q_INVOKABLE void installEngineBundle(const QString& path);
    // The screenshot mode's still picture: the Game Boy demo and the catalogue counts, synchronously.
    void prepareShowcaseFrame();

    // Snapshots of the running game, kept in memory and in the game's file.
    Q_INVOKABLE void saveState();
    Q_INVOKABLE void loadState();

    // The keyboard half of the pad: the consoles page passes each mapped key's mask.
    Q_INVOKABLE void setKeyButton(int mask, bool down);
    // Reads the controller list again: the name, and the 1/60 s poll while a controller is there. The first
    // read starts SDL's controllers.
    void refreshGamepadStatus();
    // Starts following the controllers, once: the first console session does, so a run that opens none never
    // starts SDL for them.
    void watchGamepads();
    bool isPollingGamepad() const { return pollingGamepad_; }
    ZentPadState padState() const { return padState_->copy(); }

    // Closes the session, waiting at most `timeoutSeconds` (the application does so when it quits).
    void closeSessionForQuit(double timeoutSeconds);

    // Told of every game an opened archive gave (the store adds it to its imported games).
    void setOnExtractedGameReady(std::function<void(const importer::ImportedGame&)> handler) {
        onExtractedGameReady_ = std::move(handler);
    }

    // Looks for console games in `folders`, or, when none are given, in the usual download folders that
    // exist; one scan at a time (a request while one runs is dropped). The games and the summary are
    // published when the scan ends.
    Q_INVOKABLE void scanForConsoleGames(const QStringList& folders = {});
    bool isScanningDiscs() const { return isScanningDiscs_; }
    // The folder scan's published results (the screenshot picture fills them from the Downloads folder).
    const std::vector<ZentScannedConsoleItem>& scannedGames() const { return scannedGames_; }
    QString lastScanSummary() const { return lastScanSummary_; }

    ZentarisCoreWorker& worker() { return *worker_; }
    std::uint64_t openGeneration() const { return openGeneration_; }

signals:
    void isRunningChanged();
    void isBusyChanged();
    void isStageFullScreenChanged();
    void isMutedChanged();
    void hasRenderedFrameChanged();
    void hasSaveStateChanged();
    void statusBannerChanged();
    void connectedGamepadNameChanged();
    void activeSourcePathChanged();
    void lastInspectedPathChanged();
    void sessionInfoChanged();
    void catalogChanged();
    void downloadCatalogChanged();
    void lastInspectionChanged();
    void lastBootloaderPlanChanged();
    void isScanningDiscsChanged();
    void activeDownloadsChanged();
    void isDownloadingAllChanged();
    void scannedGamesChanged();
    void lastScanSummaryChanged();
    // A game's session was put on the stage (its file, when it was opened from one), once its info and file are
    // both published; the still showcase picture is no game session.
    void gameSessionStarted(const QString& sourcePath, const QString& systemID, const QString& title);

private:
    struct BootRequest {
        std::uint64_t generation = 0;
        QString path;
        bool enterFullScreen = false;
    };

    void setRunning(bool running);
    void setBusy(bool busy);
    void setHasRenderedFrame(bool rendered);
    void setHasSaveState(bool has);
    void setSessionInfo(std::optional<ZentSessionInfo> info);
    void setActiveSourcePath(const QString& path);
    void setLastInspectedPath(const QString& path);
    void setConnectedGamepadName(const QString& name);

    void openFileAnswered(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                          std::optional<ZentInspectAndPlan> answers);
    // The boot of a file that is neither a core, an emulator program nor an archive, for open `generation`; the
    // library is asked about it unless its answers are given.
    void bootResolvedFile(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                          std::uint64_t generation, std::optional<ZentInspectAndPlan> answers = std::nullopt);
    // Publishes the plan as the latest when it carries no error.
    void publishPlan(const std::optional<ZentBootloaderPlan>& plan);
    // Lets the importer unpack the archive (on a worker) and boots the console game it finds, for open
    // `generation`; an overtaken open publishes nothing.
    void extractAndOpenArchive(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                               std::uint64_t generation);
    void deliverFrame();
    // Looks at a shown frame of a game opened from a file now and then, and saves one that looks like a title
    // or gameplay screen as the game's cover when it has none.
    void maybeCaptureLiveCoverArt(const QImage& frame);
    void takeSessionInfoUpdate(const ZentSessionInfo& info, std::uint64_t attachNumber);
    void bootWithAnswers(const BootRequest& request, const ZentInspectAndPlan& answers);
    void finishFileOpen(const BootRequest& request, const std::optional<ZentBootloaderPlan>& plan,
                        const QString& bootPath, OpenOutcome outcome);
    void finishDemoOpen(std::uint64_t generation, const QString& key, bool autoStartLoop, OpenOutcome outcome);
    // A worker result for a request that a newer one overtook: its session goes, and the stage with it.
    void dropOvertakenOpen(const OpenOutcome& outcome);
    void clearStage();
    // The newest request ends without opening anything (refused, or played outside the host).
    void endRequestWithoutOpen();
    void applyAttachedSession(const AttachedSession& session, const std::string& stateKey, const QString& sourcePath,
                              bool running);
    void finishSave(const std::optional<std::string>& key, std::uint64_t attachAtCall,
                    std::optional<SavedSnapshot> snapshot);
    // Restores `bytes` into the session of `attachNumber` (any other session refuses them).
    void restoreSnapshot(const std::vector<std::uint8_t>& bytes, std::uint64_t attachNumber);
    void readCatalogsNow();
    void setDownloadStatus(const std::string& entryID, const QString& status);
    EngineDownloadSetup downloadSetup(const ZentDownloadEntry& entry) const;
    // Starts the download of `entry` on the downloads pool; `then` gets the result on the GUI thread.
    void startDownload(const ZentDownloadEntry& entry,
                       std::function<void(ZentarisEngine&, const EngineDownloadResult&)> then);
    struct DownloadBatch;
    void continueBatch(std::shared_ptr<DownloadBatch> batch);
    void publishPad();
    void pumpGamepadEvents();
    // Arms the poll timer for the next tick of 1/60 s after the last one's deadline.
    void armGamepadPoll();

    const ZentarisLibrary& lib_;
    bool allowLoopbackHttpDownloads_ = false;
    DownloadTimeouts downloadTimeouts_;
    // Downloads run long: a pool of their own, told to stop when the engine goes.
    QThreadPool downloads_;
    std::shared_ptr<std::atomic<bool>> downloadsCancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::map<std::string, QString> activeDownloads_;
    bool isDownloadingAll_ = false;
    // The library calls made off the GUI thread (catalogues, inspections, plans). The engine waits for the
    // running ones when it goes: one still running while the process exits would use the library's state as
    // the exit tears it down.
    QThreadPool libraryCalls_;
    std::shared_ptr<LockedPadState> padState_ = std::make_shared<LockedPadState>();
    std::shared_ptr<FrameMailbox> frameMailbox_ = std::make_shared<FrameMailbox>();
    ZentarisFrameSink frameSink_;
    std::unique_ptr<ZentarisCoreWorker> worker_;
    // Null until the controllers are first watched.
    std::unique_ptr<platform::sdl::SdlGamepads> gamepads_;
    // One tick at a time, each timed from the last one's deadline: a repeating timer counts whole milliseconds.
    QTimer gamepadPollTimer_;
    bool pollingGamepad_ = false;
    double nextPollDeadline_ = 0;
    std::shared_ptr<PacingClock> pollClock_ = PacingClock::steady();
    QTimer devicePumpTimer_;

    std::optional<ZentCatalogPayload> catalog_;
    std::optional<ZentDownloadCatalogPayload> downloadCatalog_;
    CatalogCaches caches_;

    std::optional<ZentSessionInfo> sessionInfo_;
    bool hasRenderedFrame_ = false;
    bool isRunning_ = false;
    bool isBusy_ = false;
    bool isStageFullScreen_ = false;
    bool isMuted_ = false;
    QString statusBanner_;
    std::optional<ZentRomInspection> lastInspection_;
    std::optional<ZentBootloaderPlan> lastBootloaderPlan_;
    QString lastInspectedPath_;
    QString activeSourcePath_;
    bool hasSaveState_ = false;
    QString connectedGamepadName_;
    bool isScanningDiscs_ = false;
    std::vector<ZentScannedConsoleItem> scannedGames_;
    QString lastScanSummary_;

    std::function<void(const importer::ImportedGame&)> onExtractedGameReady_;

    // The source whose live cover is settled (found or saved), the frames shown since the session was attached
    // (not counted while a probe runs), and whether a probe runs.
    QString liveCoverCapturedForSource_;
    std::uint64_t liveCoverProbeCounter_ = 0;
    bool isProbingLiveCover_ = false;

    std::optional<std::vector<std::uint8_t>> savedStateData_;
    std::optional<std::string> currentStateKey_;
    // The attach number of the published session: snapshots and loads belong to it alone.
    std::uint64_t publishedAttach_ = 0;
    std::uint16_t keyboardButtons_ = 0;
    bool pausedForBackgroundTab_ = false;
    std::uint64_t openGeneration_ = 0;
    // The newest open request has not finished yet.
    bool newestOpenPending_ = false;
    // An overtaken open closed the published session while the newest request was still pending.
    bool stageLostToOvertakenOpen_ = false;
};

}  // namespace tolvane::app::emulation
