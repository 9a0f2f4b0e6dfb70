/*
 * Keeps the state the interface binds to and turns its commands into jobs for the emulation
 * worker. Frames and session news come back from the emulation thread through callbacks that post
 * to the engine, where they are matched against publishedAttach_ before they change anything.
 * Catalogue reads run in the background and hand their answers over to the engine when done. The
 * published members change through small setters tied to their signals, and reset, resume and
 * start do nothing while sessionInfo_ is empty.
 */
#include "app/emulation/ZentarisEngine.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/modelbase/PublishedValue.h"
#include "app/platform/sdl/SdlGamepads.h"
#include "app/threads/Background.h"

namespace tolvane::app::emulation {
namespace {

// An empty member means that the library gave no text or that it could not be decoded.
struct CatalogAnswers {
    std::optional<ZentCatalogPayload> catalog;
    std::optional<ZentDownloadCatalogPayload> downloads;
};

CatalogAnswers readCatalogs(const ZentarisLibrary& lib, bool forceRescan) {
    CatalogAnswers answers;
    const auto catalog = lib.takeText(forceRescan ? lib.refresh_catalog_json() : lib.catalog_json());
    if (catalog) answers.catalog = decodeCatalogPayload(*catalog);
    if (const auto downloads = lib.takeText(lib.download_catalog_json())) {
        answers.downloads = decodeDownloadCatalogPayload(*downloads);
    }
    return answers;
}

}  // namespace

ZentarisEngine::ZentarisEngine(ZentarisEngineSetup setup, QObject* parent)
    : QObject(parent),
      lib_(*setup.library),
      allowLoopbackHttpDownloads_(setup.allowLoopbackHttpDownloads),
      downloadTimeouts_(setup.downloadTimeouts) {
    QPointer<ZentarisEngine> guard(this);
    ZentarisCoreWorker::Callbacks callbacks;
    // Runs on the emulation thread, so it captures the mailbox itself and leaves the engine to the
    // posted call; that call is made only when put returns true.
    callbacks.frameReady = [mailbox = frameMailbox_, guard](const QImage& image, bool isPixelArt,
                                                            std::uint64_t attach) {
        if (mailbox->put(image, isPixelArt, attach)) {
            postToOwner(guard, [](ZentarisEngine& engine) { engine.deliverFrame(); });
        }
    };
    callbacks.sessionInfoUpdate = [guard](const ZentSessionInfo& info, std::uint64_t attachNumber) {
        postToOwner(guard,
                    [info, attachNumber](ZentarisEngine& engine) { engine.takeSessionInfoUpdate(info, attachNumber); });
    };
    worker_ = std::make_unique<ZentarisCoreWorker>(lib_, padState_, std::move(setup.clock), std::move(callbacks));

    if (setup.loadCatalogAtStart) refreshCatalog(false);

    gamepadPollTimer_.setTimerType(Qt::PreciseTimer);
    gamepadPollTimer_.setSingleShot(true);
    // A single-shot timer armed again at the end of its own handler cannot pile up polls when one
    // runs long. pollingGamepad_ is tested after the pump, so a change made there counts at once,
    // and a false value ends the chain.
    connect(&gamepadPollTimer_, &QTimer::timeout, this, [this] {
        pumpGamepadEvents();
        if (!pollingGamepad_) return;
        publishPad();
        armGamepadPoll();
    });
    // With no controller only SDL's device events are looked at, and slowly.
    devicePumpTimer_.setInterval(1000);
    connect(&devicePumpTimer_, &QTimer::timeout, this, &ZentarisEngine::pumpGamepadEvents);

    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { closeSessionForQuit(2.5); });
    }
}

ZentarisEngine::~ZentarisEngine() {
    // The flag goes up first so that a running download can see it before it is waited for; what
    // has not started is dropped. Both waits come before the members go, since the background work
    // may still be using the library.
    downloadsCancelled_->store(true);
    downloads_.clear();
    downloads_.waitForDone();
    libraryCalls_.clear();
    libraryCalls_.waitForDone();
    gamepadPollTimer_.stop();
    devicePumpTimer_.stop();
    worker_->closeSession();
}

void ZentarisEngine::closeSessionForQuit(double timeoutSeconds) { worker_->closeSessionSynchronously(timeoutSeconds); }

// --- Published state ---

void ZentarisEngine::setRunning(bool running) {
    publishValue(this, isRunning_, running, &ZentarisEngine::isRunningChanged);
}
void ZentarisEngine::setBusy(bool busy) { publishValue(this, isBusy_, busy, &ZentarisEngine::isBusyChanged); }
void ZentarisEngine::setStageFullScreen(bool fullScreen) {
    publishValue(this, isStageFullScreen_, fullScreen, &ZentarisEngine::isStageFullScreenChanged);
}
void ZentarisEngine::setBanner(const QString& banner) {
    publishValue(this, statusBanner_, banner, &ZentarisEngine::statusBannerChanged);
}
void ZentarisEngine::setHasRenderedFrame(bool rendered) {
    publishValue(this, hasRenderedFrame_, rendered, &ZentarisEngine::hasRenderedFrameChanged);
}
void ZentarisEngine::setHasSaveState(bool has) {
    publishValue(this, hasSaveState_, has, &ZentarisEngine::hasSaveStateChanged);
}
void ZentarisEngine::setSessionInfo(std::optional<ZentSessionInfo> info) {
    publishValue(this, sessionInfo_, std::move(info), &ZentarisEngine::sessionInfoChanged);
}
void ZentarisEngine::setActiveSourcePath(const QString& path) {
    publishValue(this, activeSourcePath_, path, &ZentarisEngine::activeSourcePathChanged);
}
void ZentarisEngine::setLastInspectedPath(const QString& path) {
    publishValue(this, lastInspectedPath_, path, &ZentarisEngine::lastInspectedPathChanged);
}
void ZentarisEngine::setConnectedGamepadName(const QString& name) {
    publishValue(this, connectedGamepadName_, name, &ZentarisEngine::connectedGamepadNameChanged);
}

QVariantMap ZentarisEngine::sessionInfoValue() const {
    if (!sessionInfo_) return {};
    return {{"coreId", QString::fromStdString(sessionInfo_->core_id)},
            {"systemId", QString::fromStdString(sessionInfo_->system_id)},
            {"systemName", QString::fromStdString(sessionInfo_->system_name)},
            {"title", QString::fromStdString(sessionInfo_->title)},
            {"width", static_cast<qulonglong>(sessionInfo_->width)},
            {"height", static_cast<qulonglong>(sessionInfo_->height)},
            {"fps", sessionInfo_->fps},
            {"frames", static_cast<qulonglong>(sessionInfo_->frames)}};
}

// --- Catalogue ---

void ZentarisEngine::setCatalog(std::optional<ZentCatalogPayload> catalog) {
    // Written out instead of using publishValue because the caches must match the new catalogue
    // before the signal goes out; a slot calling activeCore would otherwise get the old core.
    if (catalog == catalog_) return;
    catalog_ = std::move(catalog);
    caches_ = CatalogCaches::of(catalog_);
    emit catalogChanged();
}

void ZentarisEngine::setDownloadCatalog(std::optional<ZentDownloadCatalogPayload> downloads) {
    publishValue(this, downloadCatalog_, std::move(downloads), &ZentarisEngine::downloadCatalogChanged);
}

std::optional<ZentCoreEntry> ZentarisEngine::activeCore(const std::string& systemID) const {
    // Looks in the caches setCatalog rebuilds and returns a copy, which stays valid when the next
    // catalogue replaces them.
    const auto found = caches_.activeCoreBySystemID.find(systemID);
    if (found == caches_.activeCoreBySystemID.end()) return std::nullopt;
    return found->second;
}

void ZentarisEngine::refreshCatalog(bool forceRescan) {
    const ZentarisLibrary* lib = &lib_;
    inBackground(
        libraryCalls_, this, [lib, forceRescan] { return readCatalogs(*lib, forceRescan); },
        [](ZentarisEngine& engine, CatalogAnswers answers) {
            // An answer that did not come leaves the earlier one standing, so a failed refresh
            // does not empty the lists.
            if (answers.catalog) engine.setCatalog(std::move(answers.catalog));
            if (answers.downloads) engine.setDownloadCatalog(std::move(answers.downloads));
        });
}

// --- Frames and session updates from the emulation thread ---

void ZentarisEngine::deliverFrame() {
    const std::optional<DeliveredFrame> frame = frameMailbox_->take();
    // Only the published session draws on the stage: a session the engine dropped or has not published yet
    // stays off the canvases.
    if (!frame || frame->attachNumber != publishedAttach_) return;
    // Presented before the flag is published, so whoever reacts to the flag finds the frame
    // already handed to the sink.
    frameSink_.present(frame->image, frame->isPixelArt);
    setHasRenderedFrame(true);
    maybeCaptureLiveCoverArt(frame->image);
}

void ZentarisEngine::takeSessionInfoUpdate(const ZentSessionInfo& info, std::uint64_t attachNumber) {
    // Only the published session's own news: a late update of a closed session must not bring it back.
    if (attachNumber != publishedAttach_ || !sessionInfo_) return;
    // A changed frame count or fps alone is not published, so the periodic updates of a running
    // game do not raise sessionInfoChanged each time.
    if (sessionInfo_->width == info.width && sessionInfo_->height == info.height && sessionInfo_->title == info.title &&
        sessionInfo_->core_id == info.core_id) {
        return;
    }
    setSessionInfo(info);
}

// --- Stage controls ---

void ZentarisEngine::pauseForBackground() {
    // Releases the held keys, so that a key whose release arrives elsewhere does not stay pressed
    // in the pad.
    if (keyboardButtons_ != 0) {
        keyboardButtons_ = 0;
        publishPad();
    }
    // The flag is set only for a session that was running; one the player had paused stays paused
    // on return.
    if (isRunning_) {
        pausedForBackgroundTab_ = true;
        setRunning(false);
        worker_->stopLoop();
    }
}

void ZentarisEngine::resumeFromBackgroundIfNeeded() {
    if (!pausedForBackgroundTab_ || !sessionInfo_) return;
    pausedForBackgroundTab_ = false;
    startLoop();
}

void ZentarisEngine::togglePause() {
    // Clearing the flag keeps a later resumeFromBackgroundIfNeeded from starting a session the
    // player has just paused.
    pausedForBackgroundTab_ = false;
    if (isRunning_) {
        setRunning(false);
        worker_->stopLoop();
    } else {
        startLoop();
    }
}

void ZentarisEngine::toggleMute() {
    isMuted_ = !isMuted_;
    emit isMutedChanged();
    worker_->setMuted(isMuted_);
}

void ZentarisEngine::resetSession() {
    if (!sessionInfo_) return;
    QPointer<ZentarisEngine> guard(this);
    // The completion runs on the emulation thread and hands over through the guard. The banner
    // appears even when the reset gave no picture.
    worker_->reset([guard](const QImage& image, bool isPixelArt) {
        postToOwner(guard, [image, isPixelArt](ZentarisEngine& engine) {
            if (!image.isNull()) engine.frameSink_.present(image, isPixelArt);
            engine.setBanner(QStringLiteral("Console hardware reset."));
        });
    });
}

void ZentarisEngine::startLoop() {
    if (!sessionInfo_) return;
    // Published before the worker has acted; the loop itself begins when the job is reached.
    setRunning(true);
    worker_->startLoop();
}

}  // namespace tolvane::app::emulation
