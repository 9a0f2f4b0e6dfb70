#include "core/telemetry/FrameTimeStatistics.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/telemetry/RepeatedAddition.h"

namespace tolvane::telemetry {

// Collects the usable frames of a piece of a log, in log order: stalls are dropped on the way in, and distinct
// values are counted in a hash table keyed by the value's bit pattern. The piece's first 20 samples are held
// apart, since whether they are warm-up depends on how many samples came before the piece. The builders of a log's
// pieces sit side by side and each is written on every frame by its own thread, so each starts a cache line of its
// own.
class alignas(64) UsableFrameTimes::Builder {
public:
    // Reserved address space costs nothing until written, so a generous guess saves the regrowing copies.
    explicit Builder(std::size_t expectedFrames) : slots_(1024) { frames_.order.reserve(expectedFrames); }

    void add(double ms) {
        if (++samples_ <= kWarmUpSamples) {
            firstSamples_.push_back(ms);
            return;
        }
        if (ms <= kLongestUsableFrameMs) addUsable(ms);
    }

    void add(std::span<const double> samples) {
        for (double ms : samples) add(ms);
    }

    // Sorts the piece's distinct frame times, on the thread that read the piece, once it is read.
    void pieceRead() {
        slots_ = {};
        std::vector<Run>& ascending = frames_.ascending;
        if (frames_.spilled) {
            std::vector<double> sorted(frames_.plain.begin(), frames_.plain.end());
            std::sort(sorted.begin(), sorted.end());
            ascending = runsOfSorted(sorted);
        } else {
            ascending = frames_.distinct;
            std::sort(ascending.begin(), ascending.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
        }
    }

    std::size_t samples() const { return samples_; }

    // The piece's frames, after `samplesBefore` samples of the log: its first samples as the rules take them there,
    // then the frames it gathered.
    Stretch finish(std::size_t samplesBefore) && {
        for (std::size_t i = 0; i < firstSamples_.size(); ++i) {
            const double ms = firstSamples_[i];
            if (samplesBefore + i + 1 > kWarmUpSamples && ms <= kLongestUsableFrameMs)
                frames_.firstFrames.push_back(ms);
        }
        return std::move(frames_);
    }

    // Each distinct value of `sorted` once, with how often it occurs.
    static std::vector<Run> runsOfSorted(const std::vector<double>& sorted) {
        std::vector<Run> runs;
        for (double ms : sorted) appendRun(runs, {ms, 1});
        return runs;
    }

private:
    void addUsable(double ms) {
        if (!frames_.spilled) {
            const std::uint32_t index = indexOf(ms);
            if (index <= std::numeric_limits<std::uint16_t>::max()) {
                frames_.order.push_back(static_cast<std::uint16_t>(index));
                ++frames_.distinct[index].count;
                return;
            }
            spill();
        }
        frames_.plain.push_back(ms);
    }

    static constexpr std::uint32_t kIndexBits = 16;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

    // Fibonacci hashing: the slot comes from the product's top bits, since whole and half milliseconds have
    // all-zero low mantissa bits and any hash read from the low bits would pile them all into one probe chain.
    static std::uint64_t hashOf(std::uint64_t bits) { return bits * 0x9E3779B97F4A7C15u; }
    // 16 further bits of the hash kept in the slot, so that most probes that miss need not read the value; odd, so
    // that no used slot is 0.
    static std::uint32_t tagOf(std::uint64_t hash) {
        return (static_cast<std::uint32_t>(hash >> 32) & kIndexMask) | 1u;
    }

    // The slot that holds `bits`, or the free slot where it belongs.
    std::size_t findSlot(std::uint64_t bits, std::uint64_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        const int shift = 64 - std::countr_zero(slots_.size());
        const std::uint32_t tag = tagOf(hash);
        for (auto slot = static_cast<std::size_t>(hash >> shift);; slot = (slot + 1) & mask) {
            const std::uint32_t entry = slots_[slot];
            if (entry == 0) return slot;
            if (entry >> kIndexBits == tag &&
                std::bit_cast<std::uint64_t>(frames_.distinct[entry & kIndexMask].ms) == bits) {
                return slot;
            }
        }
    }

    // The index of `ms` among the distinct frame times, taken in when new; above the largest two-byte index, and
    // nothing taken in, when all such indices are in use.
    std::uint32_t indexOf(double ms) {
        const auto bits = std::bit_cast<std::uint64_t>(ms);
        const std::uint64_t hash = hashOf(bits);
        const std::size_t slot = findSlot(bits, hash);
        if (slots_[slot] != 0) return slots_[slot] & kIndexMask;
        const auto index = static_cast<std::uint32_t>(frames_.distinct.size());
        if (index > kIndexMask) return index;
        frames_.distinct.push_back({ms, 0});
        slots_[slot] = (tagOf(hash) << kIndexBits) | index;
        if (frames_.distinct.size() * 2 > slots_.size()) {
            std::vector<std::uint32_t> old(slots_.size() * 2);
            old.swap(slots_);
            for (const std::uint32_t entry : old) {
                if (entry == 0) continue;
                const auto moved = std::bit_cast<std::uint64_t>(frames_.distinct[entry & kIndexMask].ms);
                slots_[findSlot(moved, hashOf(moved))] = entry;
            }
        }
        return index;
    }

    void spill() {
        frames_.plain.reserve(frames_.order.size() * 2);
        for (std::uint16_t index : frames_.order) frames_.plain.push_back(frames_.distinct[index].ms);
        frames_.spilled = true;
        frames_.order = {};
        frames_.distinct = {};
        slots_ = {};
    }

    Stretch frames_;
    // Open addressing over the distinct frame times, four bytes a slot, so that the table of a long piece stays in
    // the processor's cache: a slot holds the value's index in `distinct` in its low bits and a tag above.
    std::vector<std::uint32_t> slots_;
    std::vector<double> firstSamples_;
    std::size_t samples_ = 0;
};

namespace {

// One builder a piece, each fed on the thread that reads its piece.
template <typename Builder>
class PieceBuilders final : public PiecedValues {
public:
    explicit PieceBuilders(std::size_t expectedFrames) : expectedFrames_(expectedFrames) {}

    void open(std::size_t pieces) override {
        builders_.clear();
        builders_.reserve(pieces);
        for (std::size_t i = 0; i < pieces; ++i) builders_.emplace_back(expectedFrames_ / pieces);
    }

    ValuesSink sinkFor(std::size_t index) override {
        return [&builder = builders_[index]](std::span<const double> samples) { builder.add(samples); };
    }

    void pieceRead(std::size_t index) override { builders_[index].pieceRead(); }

    std::vector<Builder>& builders() { return builders_; }

private:
    std::size_t expectedFrames_;
    std::vector<Builder> builders_;
};

}  // namespace

void UsableFrameTimes::appendRun(std::vector<Run>& ascending, const Run& run) {
    if (!ascending.empty() && ascending.back().ms == run.ms) {
        ascending.back().count += run.count;
    } else {
        ascending.push_back(run);
    }
}

std::optional<UsableFrameTimes> UsableFrameTimes::read(std::string_view log, const HUDLogRules& rules) {
    return collect([&](PiecedValues& samples) { readFrameTimes(log, rules, samples, piecesForLog(log)); },
                   log.size() / 16);
}

std::optional<UsableFrameTimes> UsableFrameTimes::collect(const FrameTimeSource& source, std::size_t expectedFrames) {
    PieceBuilders<Builder> pieces(expectedFrames);
    source(pieces);
    UsableFrameTimes frames;
    std::size_t samples = 0;
    for (Builder& piece : pieces.builders()) {
        const std::size_t samplesBefore = samples;
        samples += piece.samples();
        frames.stretches_.push_back(std::move(piece).finish(samplesBefore));
        frames.size_ += frames.stretches_.back().size();
    }
    if (samples < kMinimumSamples || frames.size_ < kMinimumUsableFrames) return std::nullopt;
    frames.mergeAscending();
    return frames;
}

// The distinct frame times of every piece, each list sorted on the thread that read its piece, and those of the
// pieces' first frames are merged into the run's by ranges of values, one range a thread: the bounds come from the
// longest list, and each thread sorts what every list holds in its range.
void UsableFrameTimes::mergeAscending() {
    std::vector<double> firstFrames;
    for (const Stretch& stretch : stretches_) {
        firstFrames.insert(firstFrames.end(), stretch.firstFrames.begin(), stretch.firstFrames.end());
    }
    std::sort(firstFrames.begin(), firstFrames.end());
    const std::vector<Run> firstRuns = Builder::runsOfSorted(firstFrames);
    std::vector<const std::vector<Run>*> lists{&firstRuns};
    for (const Stretch& stretch : stretches_) lists.push_back(&stretch.ascending);
    const std::vector<Run>& longest = **std::max_element(
        lists.begin(), lists.end(), [](const auto* a, const auto* b) { return a->size() < b->size(); });
    const std::size_t ranges = std::clamp<std::size_t>(longest.size(), 1, stretches_.size());
    std::vector<std::vector<Run>> merged(ranges);
    runInParallel(ranges, [&](std::size_t range) {
        const auto startOf = [&](const std::vector<Run>& list, std::size_t index) {
            if (index == 0) return list.begin();
            if (index == ranges) return list.end();
            const double bound = longest[longest.size() * index / ranges].ms;
            return std::lower_bound(list.begin(), list.end(), bound,
                                    [](const Run& run, double ms) { return run.ms < ms; });
        };
        std::vector<Run> gathered;
        for (const std::vector<Run>* list : lists)
            gathered.insert(gathered.end(), startOf(*list, range), startOf(*list, range + 1));
        std::sort(gathered.begin(), gathered.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
        for (const Run& run : gathered) appendRun(merged[range], run);
    });
    for (std::vector<Run>& range : merged) ascending_.insert(ascending_.end(), range.begin(), range.end());
    for (Stretch& stretch : stretches_) stretch.ascending = {};
}

std::vector<double> UsableFrameTimes::chunkSums(std::size_t chunk) const {
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = (size_ + chunk - 1) / chunk;
    std::vector<double> sums(chunks);
    const std::size_t tasks = std::clamp<std::size_t>(chunks, 1, stretches_.size());
    runInParallel(tasks, [&](std::size_t task) {
        std::size_t index = chunks * task / tasks;
        const std::size_t end = std::min(chunks * (task + 1) / tasks * chunk, size_);
        double sum = 0;
        std::size_t length = 0;
        const auto add = [&](double ms) {
            sum += ms;
            if (++length == chunk) {
                sums[index++] = sum;
                sum = 0;
                length = 0;
            }
        };
        forEachInLogOrder(index * chunk, end, add);
        if (length > 0) sums[index] = sum;
    });
    return sums;
}

double UsableFrameTimes::valueAt(std::size_t ascendingIndex) const {
    for (const Run& run : ascending_) {
        if (ascendingIndex < run.count) return run.ms;
        ascendingIndex -= run.count;
    }
    return ascending_.back().ms;
}

double UsableFrameTimes::sumFrom(std::size_t ascendingIndex) const {
    double sum = 0;
    for (const Run& run : ascending_) {
        const std::size_t skipped = std::min(ascendingIndex, run.count);
        ascendingIndex -= skipped;
        sum = addRepeatedly(sum, run.ms, run.count - skipped);
    }
    return sum;
}

double UsableFrameTimes::mean() const { return sumFrom(0) / static_cast<double>(size()); }

double UsableFrameTimes::median() const {
    const std::size_t n = size();
    return n % 2 == 1 ? valueAt(n / 2) : (valueAt(n / 2 - 1) + valueAt(n / 2)) * 0.5;
}

double UsableFrameTimes::meanOfSlowest(std::size_t count) const {
    count = std::clamp<std::size_t>(count, 1, size());
    return sumFrom(size() - count) / static_cast<double>(count);
}

}  // namespace tolvane::telemetry
