#include "app/artwork/LocalArtStore.h"

namespace tolvane::app::artwork {

BoundedLocalArtStore::BoundedLocalArtStore() : cache_(kCountLimit, kByteBudget, kMissLimit) {}

BoundedLocalArtStore& BoundedLocalArtStore::shared() {
    static BoundedLocalArtStore store;
    return store;
}

void BoundedLocalArtStore::storeHit(const ExtractedArt& art, const QString& key) {
    cache_.insert(key, art, pictureCost(art.image.width(), art.image.height()));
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
