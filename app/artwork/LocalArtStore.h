#pragma once

#include <QString>

#include <optional>

#include "app/artwork/BoundedArtCache.h"
#include "app/artwork/ExtractedArt.h"

namespace tolvane::app::artwork {

// The outcomes of local artwork resolutions in memory: at most 96 pictures and 96 MiB at 4 bytes a pixel, and up
// to 512 target paths remembered to have none. Keys are target paths exactly as the callers give them.
class BoundedLocalArtStore {
public:
    static constexpr std::size_t kCountLimit = 96;
    static constexpr std::size_t kByteBudget = 96u * 1024 * 1024;
    static constexpr std::size_t kMissLimit = 512;

    BoundedLocalArtStore();

    // The one store of the process.
    static BoundedLocalArtStore& shared();

    // Keeps the art under the key and returns the copy kept, whose pixels live in the picture memory.
    ExtractedArt storeHit(const ExtractedArt& art, const QString& key);
    void storeMiss(const QString& key);
    // Forgets one key's picture and miss; with no key, everything.
    void clear(const std::optional<QString>& key);
    std::optional<ExtractedArt> cachedArt(const QString& key);
    // The key has a picture in memory or is a remembered miss.
    bool hasKnownOutcome(const QString& key) const;
    std::size_t cachedBytes() const { return cache_.bytes(); }
    std::size_t missCount() const { return cache_.missCount(); }

private:
    BoundedArtCache<ExtractedArt> cache_;
};

}  // namespace tolvane::app::artwork
