// Snapshots of the running game: in memory for the published session and in the game's file.
#include <QPointer>

#include "app/emulation/SaveStateFiles.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/threads/Background.h"
#include "app/threads/SerialWriter.h"

namespace tolvane::app::emulation {

void ZentarisEngine::saveState() {
    if (!sessionInfo_) return;
    QPointer<ZentarisEngine> guard(this);
    worker_->saveState(
        [guard, key = currentStateKey_, attach = publishedAttach_](std::optional<SavedSnapshot> snapshot) {
            postToOwner(guard, [key, attach, snapshot = std::move(snapshot)](ZentarisEngine& engine) mutable {
                engine.finishSave(key, attach, std::move(snapshot));
            });
        });
}

void ZentarisEngine::finishSave(const std::optional<std::string>& keyAtCall, std::uint64_t attachAtCall,
                                std::optional<SavedSnapshot> snapshot) {
    if (!snapshot || snapshot->bytes.empty()) {
        setBanner(QStringLiteral("Save state not supported by this core."));
        return;
    }
    // The bytes belong to the session the worker had when it took them, which a game switch may have
    // replaced since the call: they are kept and written only under the key that session was published with.
    const bool ofSessionAtCall = snapshot->attachNumber == attachAtCall;
    const bool ofPublishedSession = snapshot->attachNumber == publishedAttach_;
    if (!ofSessionAtCall && !ofPublishedSession) return;
    const std::optional<std::string> key = ofSessionAtCall ? keyAtCall : currentStateKey_;
    const QString size = QString::fromStdString(snapshotSizeText(snapshot->bytes.size()));
    if (ofPublishedSession) {
        savedStateData_ = snapshot->bytes;
        setHasSaveState(true);
        setBanner(QStringLiteral("Saved snapshot (%1).").arg(size));
    }
    if (!key) return;
    QPointer<ZentarisEngine> guard(this);
    saveStateQueue().submit([guard, key = *key, attach = snapshot->attachNumber, size, file = saveStateFile(*key),
                             bytes = std::move(snapshot->bytes)] {
        const bool written = writeSnapshotFile(file, bytes);
        postToOwner(guard, [written, key, attach, size](ZentarisEngine& engine) {
            if (!written || engine.currentStateKey_ != key || engine.publishedAttach_ != attach) return;
            engine.setBanner(QStringLiteral("Saved snapshot (%1 · saved to disk).").arg(size));
        });
    });
}

void ZentarisEngine::loadState() {
    if (!sessionInfo_) return;
    if (savedStateData_) {
        if (!savedStateData_->empty()) restoreSnapshot(*savedStateData_, publishedAttach_);
        return;
    }
    if (!currentStateKey_) return;
    // Not in memory yet: the game's file is read on the snapshot queue, after any write queued before it.
    QPointer<ZentarisEngine> guard(this);
    saveStateQueue().submit(
        [guard, key = *currentStateKey_, attach = publishedAttach_, file = saveStateFile(*currentStateKey_)] {
            auto bytes = readSnapshotFile(file);
            if (!bytes) return;
            postToOwner(guard, [key, attach, bytes = std::move(*bytes)](ZentarisEngine& engine) mutable {
                // Kept only for the game it was read for; a snapshot found meanwhile stays.
                if (engine.currentStateKey_ == key && engine.publishedAttach_ == attach && !engine.savedStateData_) {
                    engine.savedStateData_ = bytes;
                }
                engine.restoreSnapshot(bytes, attach);
            });
        });
}

void ZentarisEngine::restoreSnapshot(const std::vector<std::uint8_t>& bytes, std::uint64_t attachNumber) {
    QPointer<ZentarisEngine> guard(this);
    worker_->loadState(bytes, attachNumber, [guard](bool loaded, const QImage& image, bool isPixelArt) {
        postToOwner(guard, [loaded, image, isPixelArt](ZentarisEngine& engine) {
            if (!loaded) {
                engine.setBanner(QStringLiteral("Failed to load saved state."));
                return;
            }
            if (!image.isNull()) engine.frameSink_.present(image, isPixelArt);
            engine.setBanner(QStringLiteral("Restored saved state."));
        });
    });
}

}  // namespace tolvane::app::emulation
