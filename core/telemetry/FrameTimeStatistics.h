#pragma once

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
    // piece's usable frames are gathered on the thread that reads it, then put together in log order, with the
    // same result as one piece.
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
        if (spilled_) {
            for (double ms : plain_) visit(ms);
        } else {
            for (std::uint16_t index : order_) visit(distinct_[index].ms);
        }
    }

private:
    class Builder;
    // A frame time and how often it occurs.
    struct Run {
        double ms;
        std::size_t count;
    };

    UsableFrameTimes() = default;
    double valueAt(std::size_t ascendingIndex) const;
    double sumFrom(std::size_t ascendingIndex) const;

    // A run holds few distinct frame times, so frames are kept as two-byte indices into `distinct_`; a log with
    // more distinct values than an index can name spills into `plain_`.
    std::vector<Run> distinct_;  // in the order of their first frames, each with its number of frames
    // Long logs hold millions of frames, written once: huge pages spare a page fault every 4 KiB.
    std::vector<std::uint16_t, memory::HugePageAllocator<std::uint16_t>> order_;
    bool spilled_ = false;
    std::vector<double, memory::HugePageAllocator<double>> plain_;
    std::size_t size_ = 0;
    std::vector<Run> ascending_;
};

}  // namespace tolvane::telemetry
