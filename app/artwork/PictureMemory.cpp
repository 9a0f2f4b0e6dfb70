/*
 * Hands out granule-aligned blocks from mapped regions and wraps them as QImages that give their
 * block back by themselves. allocate looks through the regions for a free span that fits and maps
 * a new region when there is none; release joins the span to its free neighbours and may unmap the
 * region. The mutex guards regions, blocks and counters; kept and blank take it only through the
 * methods they call. A picture's pixels point straight into a region, so a PictureMemory must
 * outlive its pictures.
 */
#include "app/artwork/PictureMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <iterator>

namespace tolvane::app::artwork {

namespace {

constexpr std::size_t kHugePage = 2u * 1024 * 1024;

// Rounds up to a multiple of step: 5000 with a step of 4096 gives 8192, and 8192 stays 8192.
std::size_t roundedUp(std::size_t bytes, std::size_t step) { return (bytes + step - 1) / step * step; }

// What a kept picture's cleanup needs: the memory it came from and its block.
struct KeptBlock {
    PictureMemory* memory;
    void* block;
};

// QImage calls this when the last copy of the picture goes, on whichever thread that happens, so
// it relies on release taking the mutex. The KeptBlock belongs to the picture and is freed here.
void releaseKept(void* info) {
    const auto* kept = static_cast<KeptBlock*>(info);
    kept->memory->release(kept->block);
    delete kept;
}

}  // namespace

PictureMemory::PictureMemory(std::size_t regionBytes) : regionBytes_(roundedUp(regionBytes, kHugePage)) {}

// Unmaps the regions even while blocks in them are still out, so the pictures over them must be
// gone before.
PictureMemory::~PictureMemory() {
    for (const std::unique_ptr<Region>& region : regions_) unmapRegion(*region);
}

PictureMemory& PictureMemory::shared() {
    static PictureMemory* const memory = new PictureMemory();
    return *memory;
}

std::unique_ptr<PictureMemory::Region> PictureMemory::mapRegion(std::size_t bytes) {
    const std::size_t size = roundedUp(bytes, kHugePage);
    // Mapped one huge page larger, then trimmed, so the region starts on a huge page's boundary.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    char* const start = static_cast<char*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // If the mapping starts 0.5 MiB past a boundary, base moves up 1.5 MiB; that much is unmapped
    // in front and the other 0.5 MiB behind. On a boundary nothing goes in front and a whole huge
    // page goes behind.
    char* const base = start + (roundedUp(address, kHugePage) - address);
    if (base > start) munmap(start, static_cast<std::size_t>(base - start));
    if (char* const tail = base + size; tail < start + size + kHugePage) {
        munmap(tail, static_cast<std::size_t>(start + size + kHugePage - tail));
    }
#ifdef MADV_HUGEPAGE
    // A system without transparent huge pages refuses; the region then works with small pages.
    madvise(base, size, MADV_HUGEPAGE);
#endif
    auto region = std::make_unique<Region>();
    region->base = base;
    region->size = size;
    region->freeSpans.emplace(0, size);
    return region;
}

void PictureMemory::unmapRegion(Region& region) { munmap(region.base, region.size); }

// Takes the first span by offset that is large enough. The caller holds the mutex, and offset is
// set only when a block is returned.
void* PictureMemory::take(Region& region, std::size_t bytes, std::size_t& offset) {
    for (auto span = region.freeSpans.begin(); span != region.freeSpans.end(); ++span) {
        if (span->second < bytes) continue;
        // Read before the erase, which invalidates the iterator. Taking 8192 bytes from a span at
        // 0 leaves the rest as a span at 8192.
        offset = span->first;
        const std::size_t left = span->second - bytes;
        region.freeSpans.erase(span);
        if (left > 0) region.freeSpans.emplace(offset + bytes, left);
        ++region.liveBlocks;
        return region.base + offset;
    }
    return nullptr;
}

// Keeps free spans from touching, since two freed neighbours left apart could not serve one larger
// picture. With free spans at 0 (4096 long) and at 12288, giving back 8192 bytes at 4096 joins the
// one behind, then the one in front, and leaves a single span at 0.
void PictureMemory::giveBack(Region& region, std::size_t offset, std::size_t bytes) {
    auto span = region.freeSpans.emplace(offset, bytes).first;
    if (const auto next = std::next(span); next != region.freeSpans.end() && offset + bytes == next->first) {
        span->second += next->second;
        region.freeSpans.erase(next);
    }
    if (span != region.freeSpans.begin()) {
        if (const auto previous = std::prev(span); previous->first + previous->second == span->first) {
            previous->second += span->second;
            region.freeSpans.erase(span);
        }
    }
    --region.liveBlocks;
}

void* PictureMemory::allocate(std::size_t bytes) {
    // Zero bytes still take a granule, so each block has an address of its own as its key in
    // blocks_. Whole granules also keep the offsets of later blocks aligned.
    const std::size_t size = roundedUp(bytes == 0 ? 1 : bytes, kGranule);
    const std::lock_guard lock(mutex_);
    std::size_t offset = 0;
    for (const std::unique_ptr<Region>& region : regions_) {
        if (void* block = take(*region, size, offset)) {
            blocks_.emplace(block, Block{region.get(), offset, size});
            liveBytes_ += size;
            return block;
        }
    }
    // A picture larger than the usual region gets a region to its own measure. The take below
    // cannot fail, because a new region is one free span of at least size bytes.
    std::unique_ptr<Region> region = mapRegion(std::max(size, regionBytes_));
    if (!region) return nullptr;
    void* block = take(*region, size, offset);
    blocks_.emplace(block, Block{region.get(), offset, size});
    liveBytes_ += size;
    regions_.push_back(std::move(region));
    return block;
}

void PictureMemory::release(void* block) {
    const std::lock_guard lock(mutex_);
    const auto found = blocks_.find(block);
    // An address that is not handed out at the moment is ignored.
    if (found == blocks_.end()) return;
    // A copy, because the erase destroys the entry while its region and offset are still needed.
    const Block given = found->second;
    blocks_.erase(found);
    liveBytes_ -= given.size;
    giveBack(*given.region, given.offset, given.size);
    // The only region stays mapped even when empty, so a cache that empties and fills again need
    // not map a new one.
    if (given.region->liveBlocks > 0 || regions_.size() == 1) return;
    for (auto region = regions_.begin(); region != regions_.end(); ++region) {
        if (region->get() != given.region) continue;
        unmapRegion(**region);
        regions_.erase(region);
        return;
    }
}

std::size_t PictureMemory::mappedBytes() const {
    const std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const std::unique_ptr<Region>& region : regions_) total += region->size;
    return total;
}

std::size_t PictureMemory::liveBytes() const {
    const std::lock_guard lock(mutex_);
    return liveBytes_;
}

bool PictureMemory::holds(const void* block) const {
    const std::lock_guard lock(mutex_);
    return blocks_.contains(block);
}

QImage PictureMemory::imageOver(void* block, QSize size, qsizetype bytesPerLine, QImage::Format format) {
    return QImage(static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format, releaseKept,
                  new KeptBlock{this, block});
}

QImage PictureMemory::kept(const QImage& picture) {
    if (picture.isNull() || holds(picture.constBits())) return picture;
    const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
    void* block = allocate(bytes);
    if (block == nullptr) return picture;
    std::memcpy(block, picture.constBits(), bytes);
    // The copy keeps the source's row length, so the bytes copied in one piece, padding included,
    // put each row where it belongs.
    QImage copy = imageOver(block, picture.size(), picture.bytesPerLine(), picture.format());
    if (!picture.colorTable().isEmpty()) copy.setColorTable(picture.colorTable());
    if (picture.devicePixelRatio() != 1.0) copy.setDevicePixelRatio(picture.devicePixelRatio());
    return copy;
}

QImage PictureMemory::blank(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid) return {};
    // Rows padded to four bytes, as QImage lays out its own pictures.
    const qsizetype bytesPerLine =
        (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    // Five pixels of 24 bits are 120 bits, rounded up to 128, so such a row takes 16 bytes.
    void* block = allocate(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height()));
    if (block == nullptr) return {};
    return imageOver(block, size, bytesPerLine, format);
}

}  // namespace tolvane::app::artwork
