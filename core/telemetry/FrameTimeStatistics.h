#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/memory/HugePageAllocator.h"
#include "core/telemetry/HUDLogReader.h"
#include "core/telemetry/LogPieces.h"

namespace tolvane::telemetry {

inline constexpr std::size_t kMinimumSamples = 60;
inline constexpr std::size_t kWarmUpSamples = 20;
inline constexpr double kLongestUsableFrameMs = 500.0;
inline constexpr std::size_t kMinimumUsableFrames = 40;

// The frame times of a run that enter its statistics, shared by the run measurement and the telemetry summary.
// Sums over the sorted frames are taken in ascending order, one frame at a time, so every figure is the same
// whatever order the frames arrived in.
class UsableFrameTimes {
public:
    // Absent with fewer than 60 samples in the log; otherwise the first 20 (warm-up) are dropped and frames over
    // 500 ms (loading stalls) removed, and fewer than 40 left is absent too.
    static std::optional<UsableFrameTimes> read(std::string_view log, const HUDLogRules& rules);

    // Hands every sample of a run to `samples`, piece by piece; a piece's samples in the order the run produced
    // them, and the pieces in log order.
    using FrameTimeSource = std::function<void(PiecedValues& samples)>;
    // The same rules over the samples of any reader; `expectedFrames` only sizes the first allocations. Each
    // piece's usable frames are gathered and sorted on the thread that reads it and kept as they are, in log order;
    // their sorted frame times are merged on as many threads, with the same result as one piece.
    static std::optional<UsableFrameTimes> collect(const FrameTimeSource& source, std::size_t expectedFrames);

    std::size_t size() const { return size_; }
    double mean() const;
    double median() const;
    // Mean of the `count` slowest frames (at least one).
    double meanOfSlowest(std::size_t count) const;

    // Each distinct frame time once, slowest last, with how many frames took it.
    template <typename Visit>
    void forEachAscending(Visit&& visit) const {
        for (const Run& run : ascending_) visit(run.ms, run.count);
    }

    template <typename Visit>
    void forEachInLogOrder(Visit&& visit) const {
        forEachInLogOrder(0, size_, visit);
    }

    // The sums of consecutive `chunk` frames in log order (the last chunk may be shorter), each taken from the
    // chunk's first frame one frame at a time; the chunks of a run read in pieces are summed on as many threads.
    std::vector<double> chunkSums(std::size_t chunk) const;

private:
    class Builder;
    struct PieceFrames;
    // A frame time and how often it occurs.
    struct Run {
        double ms;
        std::size_t count;
    };

    // What one reader gathered over all its pieces: each distinct frame time and, piece after piece, the frames of
    // its pieces as two-byte indices into them (a reader holds few distinct frame times).
    struct ReaderFrames {
        std::vector<Run> distinct;  // in the order of their first frames, each with its number of frames
        // Long logs hold millions of frames, written once: huge pages spare a page fault every 4 KiB.
        std::vector<std::uint16_t, memory::HugePageAllocator<std::uint16_t>> order;
    };

    // The usable frames of one piece of the log, in log order: those of the piece's first samples that fall after
    // the run's warm-up, then the piece's other frames, among its reader's `order`, or in `plain` once the reader
    // has met more distinct values than an index can name.
    struct Stretch {
        std::vector<double> firstFrames;
        std::size_t reader = 0;
        std::size_t orderBegin = 0;
        std::size_t orderEnd = 0;
        bool spilled = false;
        std::vector<double, memory::HugePageAllocator<double>> plain;
        std::size_t size() const { return firstFrames.size() + (spilled ? plain.size() : orderEnd - orderBegin); }

        // Visits the stretch's frames `from` to `to` (exclusive) in log order.
        template <typename Visit>
        void forEach(std::size_t from, std::size_t to, const ReaderFrames& frames, Visit& visit) const {
            for (std::size_t i = from; i < std::min(to, firstFrames.size()); ++i) visit(firstFrames[i]);
            const std::size_t first = from > firstFrames.size() ? from - firstFrames.size() : 0;
            const std::size_t last = to > firstFrames.size() ? to - firstFrames.size() : 0;
            if (spilled) {
                for (std::size_t i = first; i < last; ++i) visit(plain[i]);
            } else {
                for (std::size_t i = orderBegin + first; i < orderBegin + last; ++i)
                    visit(frames.distinct[frames.order[i]].ms);
            }
        }
    };

    UsableFrameTimes() = default;
    // Appends `run` to a list in ascending order, into its last run when that holds the same frame time.
    static void appendRun(std::vector<Run>& ascending, const Run& run);
    double valueAt(std::size_t ascendingIndex) const;
    double sumFrom(std::size_t ascendingIndex) const;
    void mergeAscending(const std::vector<const std::vector<Run>*>& lists);

    // Visits the run's frames `from` to `to` (exclusive) in log order.
    template <typename Visit>
    void forEachInLogOrder(std::size_t from, std::size_t to, Visit& visit) const {
        for (const Stretch& stretch : stretches_) {
            const std::size_t size = stretch.size();
            if (from < size) stretch.forEach(from, std::min(to, size), readers_[stretch.reader], visit);
            if (to <= size) return;
            from = from > size ? from - size : 0;
            to -= size;
        }
    }

    std::vector<Stretch> stretches_;  // in log order
    std::vector<ReaderFrames> readers_;
    std::size_t size_ = 0;
    std::vector<Run> ascending_;
};

}  // namespace tolvane::telemetry
