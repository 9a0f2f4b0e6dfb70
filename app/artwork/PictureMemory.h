#pragma once

#include <QImage>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tolvane::app::artwork {

// Memory for the pictures the artwork caches keep. It is taken from large regions the system is asked to back
// with huge pages, so filling a cache of a hundred megabytes costs a few dozen page faults instead of tens of
// thousands, and a picture that leaves a cache hands its block back to the region for the next one instead of
// to the system. A region nothing lives in any more is returned to the system, except the last one.
class PictureMemory {
public:
    static constexpr std::size_t kRegionBytes = 64u * 1024 * 1024;
    static constexpr std::size_t kGranule = 4096;

    explicit PictureMemory(std::size_t regionBytes = kRegionBytes);
    ~PictureMemory();
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;

    // The one memory of the process. It lives until the process ends, since cached pictures may outlast
    // every other static object.
    static PictureMemory& shared();

    // A copy of `picture` whose pixels live here; the block comes back when the last copy of the result goes.
    // A null picture, one whose pixels already live here, or one the system gives no memory for, comes back as
    // it is.
    QImage kept(const QImage& picture);
    // A picture of the size and format whose pixels live here, not yet drawn on; a null image when the system
    // gives no memory.
    QImage blank(QSize size, QImage::Format format);

    // A block of at least `bytes`, aligned to the granule; nullptr when the system gives no memory.
    void* allocate(std::size_t bytes);
    // Hands back a block `allocate` gave.
    void release(void* block);

    // What the regions take from the system, and what the blocks handed out take of that.
    std::size_t mappedBytes() const;
    std::size_t liveBytes() const;

private:
    struct Region {
        char* base = nullptr;
        std::size_t size = 0;
        // Free spans by their offset in the region, never touching one another.
        std::map<std::size_t, std::size_t> freeSpans;
        std::size_t liveBlocks = 0;
    };
    struct Block {
        Region* region;
        std::size_t offset;
        std::size_t size;
    };

    QImage imageOver(void* block, QSize size, qsizetype bytesPerLine, QImage::Format format);
    bool holds(const void* block) const;
    static std::unique_ptr<Region> mapRegion(std::size_t bytes);
    static void unmapRegion(Region& region);
    static void* take(Region& region, std::size_t bytes, std::size_t& offset);
    static void giveBack(Region& region, std::size_t offset, std::size_t bytes);

    const std::size_t regionBytes_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Region>> regions_;
    std::unordered_map<const void*, Block> blocks_;
    std::size_t liveBytes_ = 0;
};

}  // namespace tolvane::app::artwork
