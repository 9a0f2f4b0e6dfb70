/*
 * Puts a process-wide store in front of one bounded cache, which keeps both found pictures and
 * misses under target path keys.
 */
#include "app/artwork/LocalArtStore.h"

#include "app/artwork/PictureMemory.h"

namespace tolvane::app::artwork {

BoundedLocalArtStore::BoundedLocalArtStore() : cache_(kCountLimit, kByteBudget, kMissLimit) {}

BoundedLocalArtStore& BoundedLocalArtStore::shared() {
    static BoundedLocalArtStore store;
    return store;
}

ExtractedArt BoundedLocalArtStore::storeHit(const ExtractedArt& art, const QString& key) {
    ExtractedArt kept = art;
    kept.image = PictureMemory::shared().kept(art.image);
    // The cost is measured on the image that stays in the cache, and the caller gets that same
    // image back, so both share one set of pixels.
    cache_.insert(key, kept, pictureCost(kept.image.width(), kept.image.height()));
    return kept;
}

void BoundedLocalArtStore::storeMiss(const QString& key) { cache_.addMiss(key); }

void BoundedLocalArtStore::clear(const std::optional<QString>& key) {
    if (key) {
        cache_.forget(*key);
    } else {
        cache_.clear();
    }
}

std::optional<ExtractedArt> BoundedLocalArtStore::cachedArt(const QString& key) { return cache_.find(key); }

bool BoundedLocalArtStore::hasKnownOutcome(const QString& key) const {
    return cache_.contains(key) || cache_.isMiss(key);
}

}  // namespace tolvane::app::artwork
