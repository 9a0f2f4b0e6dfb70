// Saving a frame of a running game as its cover when it has none.
#include "app/artwork/ArtKeys.h"
#include "app/artwork/CustomArtworkStore.h"
#include "app/artwork/LocalArtStore.h"
#include "app/emulation/LiveCover.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/threads/Background.h"

namespace tolvane::app::emulation {

void ZentarisEngine::maybeCaptureLiveCoverArt(const QImage& frame) {
    const QString source = activeSourcePath_;
    if (source.isEmpty() || liveCoverCapturedForSource_ == source || isProbingLiveCover_) return;
    if (!isLiveCoverProbeFrame(++liveCoverProbeCounter_)) return;
    // The user's own cover, or art already found for the game this run, stands.
    if (artwork::CustomArtworkStore::hasCustomImage(artwork::localArtKey(source)) ||
        artwork::BoundedLocalArtStore::shared().cachedArt(source)) {
        liveCoverCapturedForSource_ = source;
        return;
    }
    isProbingLiveCover_ = true;
    inBackground(
        this, [source, frame] { return probeLiveCover(source, frame); },
        [source](ZentarisEngine& engine, LiveCoverProbe outcome) {
            engine.isProbingLiveCover_ = false;
            if (outcome == LiveCoverProbe::notVivid) return;
            engine.liveCoverCapturedForSource_ = source;
            if (outcome == LiveCoverProbe::saved) artwork::CustomArtworkStore::shared().noteLocalCoverSaved();
        });
}

}  // namespace tolvane::app::emulation
