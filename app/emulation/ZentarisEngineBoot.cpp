// Opening games: the road from a file to a published session, and the publishing of an attached session.
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/emulation/ConsoleSystems.h"
#include "app/emulation/InstallKinds.h"
#include "app/emulation/SaveStateFiles.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/import/ImporterVocabulary.h"
#include "app/threads/Background.h"
#include "app/threads/SerialWriter.h"
#include "app/zentaris/BootQuestions.h"

namespace tolvane::app::emulation {
namespace {

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

QString textOr(const std::optional<std::string>& text, const QString& fallback) {
    return hasText(text) ? QString::fromStdString(*text) : fallback;
}

bool planIsClean(const ZentBootloaderPlan& plan) { return !hasText(plan.error); }

std::string canonicalStateKey(const std::string& openedPath) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(openedPath, error);
    if (error) canonical = std::filesystem::path(openedPath).lexically_normal();
    return "rom:" + canonical.string();
}

}  // namespace

void ZentarisEngine::openFile(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen) {
    openFileAnswered(path, hostRamGB, isAppleSilicon, enterFullScreen, std::nullopt);
}

void ZentarisEngine::openInspectedFile(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                                       ZentInspectAndPlan answers) {
    openFileAnswered(path, hostRamGB, isAppleSilicon, enterFullScreen, std::move(answers));
}

void ZentarisEngine::openFileAnswered(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                                      std::optional<ZentInspectAndPlan> answers) {
    // A libretro core or an emulator program opened like a game is installed, not played.
    if (const std::optional<InstallKind> kind = installKindOf(path)) {
        return *kind == InstallKind::Core ? installLibretroCore(path) : installEngineBundle(path);
    }
    const QString extension = QFileInfo(path).suffix().toLower();
    const std::uint64_t generation = ++openGeneration_;
    newestOpenPending_ = true;
    if (importer::archiveExtensions().contains(extension.toStdString())) {
        extractAndOpenArchive(path, hostRamGB, isAppleSilicon, enterFullScreen, generation);
        return;
    }
    bootResolvedFile(path, hostRamGB, isAppleSilicon, enterFullScreen, generation, std::move(answers));
}

void ZentarisEngine::bootResolvedFile(const QString& path, int hostRamGB, bool isAppleSilicon, bool enterFullScreen,
                                      std::uint64_t generation, std::optional<ZentInspectAndPlan> answers) {
    const BootRequest request{generation, path, enterFullScreen};
    setBusy(true);
    setLastInspectedPath(path);
    setBanner(QStringLiteral("Inspecting %1…").arg(QFileInfo(path).fileName()));
    // The file was read and planned already when it was handed over: reading it again would only repeat that.
    if (answers) {
        bootWithAnswers(request, *answers);
        return;
    }
    const ZentarisLibrary* lib = &lib_;
    inBackground(
        libraryCalls_, this,
        [lib, file = path.toStdString(), ram = plannedMemory(hostRamGB), isAppleSilicon] {
            return askInspectAndPlan(*lib, file, ram, isAppleSilicon);
        },
        [request](ZentarisEngine& engine, ZentInspectAndPlan answers) { engine.bootWithAnswers(request, answers); });
}

void ZentarisEngine::bootWithAnswers(const BootRequest& request, const ZentInspectAndPlan& answers) {
    // A superseded request publishes nothing, not even its inspection.
    if (openGeneration_ != request.generation) return;
    if (answers.inspection) {
        lastInspection_ = answers.inspection;
        emit lastInspectionChanged();
    }
    const std::optional<ZentBootloaderPlan>& plan = answers.plan;
    publishPlan(plan);
    const std::optional<ZentLaunchRoute> route = plan ? plan->route : std::nullopt;
    if (route == ZentLaunchRoute::BlockedEncrypted) {
        setBusy(false);
        setBanner(textOr(
            plan->boot_notes,
            QStringLiteral("Retail-encrypted PlayStation disc/package cannot boot without decrypted user files.")));
        endRequestWithoutOpen();
        return;
    }
    const QString bootPath = hasText(answers.entry) ? QString::fromStdString(*answers.entry) : request.path;
    // Consoles whose emulator is a program of its own start there; when it does not start, the game is
    // opened here after all.
    if (route == ZentLaunchRoute::Standalone && hasText(plan->system_id)) {
        setBusy(false);
        if (launchStandaloneEngine(QString::fromStdString(*plan->system_id), bootPath)) {
            endRequestWithoutOpen();
            return;
        }
    }
    const QString fileStem = QFileInfo(request.path).completeBaseName();
    const QString title = textOr(plan ? plan->title : std::nullopt,
                                 textOr(answers.inspection ? answers.inspection->title : std::nullopt, fileStem));
    const QString system =
        textOr(plan ? plan->system_name : std::nullopt,
               textOr(answers.inspection ? answers.inspection->system_name : std::nullopt, QStringLiteral("Console")));
    setBanner(QStringLiteral("Booting %1 (%2)…").arg(title, system));

    // The plan's entry opens first; a playlist's disc (its metadata file) and the path as given follow for a
    // core that cannot take the entry itself.
    std::vector<std::string> candidates{bootPath.toStdString()};
    const auto addCandidate = [&candidates](const std::string& path) {
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end()) candidates.push_back(path);
    };
    if (plan && hasText(plan->metadata_path)) addCandidate(*plan->metadata_path);
    addCandidate(request.path.toStdString());

    watchGamepads();
    QPointer<ZentarisEngine> guard(this);
    worker_->openCandidates(std::move(candidates), [guard, request, plan, bootPath](OpenOutcome outcome) {
        postToOwner(guard, [request, plan, bootPath, outcome = std::move(outcome)](ZentarisEngine& engine) mutable {
            engine.finishFileOpen(request, plan, bootPath, std::move(outcome));
        });
    });
}

void ZentarisEngine::finishFileOpen(const BootRequest& request, const std::optional<ZentBootloaderPlan>& plan,
                                    const QString& bootPath, OpenOutcome outcome) {
    if (openGeneration_ != request.generation) {
        dropOvertakenOpen(outcome);
        return;
    }
    newestOpenPending_ = false;
    stageLostToOvertakenOpen_ = false;
    setBusy(false);
    if (auto* opened = std::get_if<AttachedSession>(&outcome)) {
        applyAttachedSession(*opened, canonicalStateKey(opened->openedPath), QString::fromStdString(opened->openedPath),
                             true);
        if (request.enterFullScreen) setStageFullScreen(true);
        return;
    }
    clearStage();
    // A console that only a standalone emulator plays still starts from the failed open.
    const OptionalText planned = plan ? plan->system_id : std::nullopt;
    const OptionalText inspected = lastInspection_ ? lastInspection_->system_id : std::nullopt;
    if (const OptionalText system = hasText(planned) ? planned : inspected; hasText(system)) {
        if (launchStandaloneEngine(QString::fromStdString(*system), bootPath)) return;
    }
    const std::string& message = std::get<ZentCoreError>(outcome).message;
    if (plan && plan->route == ZentLaunchRoute::EngineInstallRequired) {
        setBanner(QStringLiteral("%1 resolved (%2) — install %3 via Install Engines to boot.")
                      .arg(textOr(plan->system_name, QStringLiteral("Console")), QFileInfo(bootPath).fileName(),
                           textOr(plan->engine_name, QStringLiteral("engine"))));
    } else if (!message.empty()) {
        setBanner(QString::fromStdString(message));
    } else {
        setBanner(QStringLiteral("Inspected %1 — install its matching core or native engine to boot.")
                      .arg(QFileInfo(request.path).fileName()));
    }
}

void ZentarisEngine::dropOvertakenOpen(const OpenOutcome& outcome) {
    // The worker attached a session nobody will see; it goes before it plays on unseen, with sound.
    if (const auto* opened = std::get_if<AttachedSession>(&outcome)) worker_->closeIfAttached(opened->attachNumber);
    // Either way the open closed the session the stage shows. A newer request still on its way replaces the
    // stage; without one the stage is cleared now.
    if (newestOpenPending_) {
        stageLostToOvertakenOpen_ = true;
    } else {
        clearStage();
    }
}

void ZentarisEngine::endRequestWithoutOpen() {
    newestOpenPending_ = false;
    // An overtaken open already closed what the stage shows.
    if (std::exchange(stageLostToOvertakenOpen_, false)) clearStage();
}

void ZentarisEngine::clearStage() {
    publishedAttach_ = 0;
    setSessionInfo(std::nullopt);
    setActiveSourcePath(QString());
    setRunning(false);
    setHasRenderedFrame(false);
    frameSink_.present(QImage(), true);
}

void ZentarisEngine::applyAttachedSession(const AttachedSession& session, const std::string& stateKey,
                                          const QString& sourcePath, bool running) {
    publishedAttach_ = session.attachNumber;
    liveCoverProbeCounter_ = 0;
    isProbingLiveCover_ = false;
    // A file whose cover was settled earlier in this run is not probed again; a demo has no cover to take.
    if (sourcePath.isEmpty()) liveCoverCapturedForSource_.clear();
    setSessionInfo(session.info);
    setActiveSourcePath(sourcePath);
    currentStateKey_ = stateKey;
    savedStateData_.reset();
    setHasSaveState(false);
    setRunning(running);
    frameSink_.present(session.firstFrame, isPixelArtSystem(session.info.system_id));
    setHasRenderedFrame(!session.firstFrame.isNull());
    emit gameSessionStarted(sourcePath, QString::fromStdString(session.info.system_id),
                            QString::fromStdString(session.info.title));
    setBanner(QStringLiteral("Running %1 on %2 (%3×%4)")
                  .arg(QString::fromStdString(session.info.title), QString::fromStdString(session.info.core_id))
                  .arg(session.info.width)
                  .arg(session.info.height));

    // A snapshot of this game from an earlier run, read off the GUI thread; a save made meanwhile wins.
    QPointer<ZentarisEngine> guard(this);
    saveStateQueue().submit([guard, stateKey, file = saveStateFile(stateKey)] {
        auto bytes = readSnapshotFile(file);
        if (!bytes) return;
        postToOwner(guard, [stateKey, bytes = std::move(*bytes)](ZentarisEngine& engine) mutable {
            if (engine.currentStateKey_ != stateKey || engine.savedStateData_) return;
            engine.savedStateData_ = std::move(bytes);
            engine.setHasSaveState(true);
        });
    });
}

std::optional<ZentBootloaderPlan> ZentarisEngine::resolveBootloader(const QString& path, int hostRamGB,
                                                                    bool isAppleSilicon) {
    setLastInspectedPath(path);
    std::optional<ZentBootloaderPlan> plan =
        askBootloaderPlan(lib_, path.toStdString(), plannedMemory(hostRamGB), isAppleSilicon);
    publishPlan(plan);
    return plan;
}

ZentInspectAndPlan ZentarisEngine::inspectAndPlan(const QString& path, int hostRamGB, bool isAppleSilicon) {
    setLastInspectedPath(path);
    ZentInspectAndPlan answers = askInspectAndPlan(lib_, path.toStdString(), plannedMemory(hostRamGB), isAppleSilicon);
    publishPlan(answers.plan);
    return answers;
}

void ZentarisEngine::publishPlan(const std::optional<ZentBootloaderPlan>& plan) {
    // A plan with an error says nothing of the file worth showing: the previous plan stays.
    if (!plan || !planIsClean(*plan)) return;
    lastBootloaderPlan_ = plan;
    emit lastBootloaderPlanChanged();
}

}  // namespace tolvane::app::emulation
