#include "core/telemetry/FrameTimeStatistics.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace tolvane::telemetry {

// Collects the usable frames of a stretch of a log, in log order: stalls are dropped on the way in, and distinct
// values are counted in a hash table keyed by the value's bit pattern. The stretch's first 20 samples are held
// apart, since whether they are warm-up depends on how many samples came before the stretch; a later stretch is
// appended once it is complete. The builders of a log's pieces sit side by side and each is written on every
// frame by its own thread, so each starts a cache line of its own.
class alignas(64) UsableFrameTimes::Builder {
public:
    explicit Builder(std::size_t expectedFrames) : slots_(1024) { reserve(expectedFrames); }

    // Reserved address space costs nothing until written, so a generous guess saves the regrowing copies.
    void reserve(std::size_t frames) { frames_.order_.reserve(frames); }

    void add(double ms) {
        if (++samples_ <= kWarmUpSamples) {
            firstSamples_.push_back(ms);
            return;
        }
        if (ms <= kLongestUsableFrameMs) addUsable(ms);
    }

    // Appends the stretch that follows this one in the log: its first samples by the rules above, as if they
    // arrived here, then its usable frames as they stand.
    void append(const Builder& later) {
        for (double ms : later.firstSamples_) {
            if (++samples_ > kWarmUpSamples && ms <= kLongestUsableFrameMs) addUsable(ms);
        }
        samples_ += later.samples_ - later.firstSamples_.size();
        if (!frames_.spilled_ && !later.frames_.spilled_ && appendIndexed(later)) return;
        later.frames_.forEachInLogOrder([this](double ms) { addUsable(ms); });
    }

    std::size_t samples() const { return samples_; }
    std::size_t size() const { return frames_.size_; }

    UsableFrameTimes finish() && {
        if (frames_.spilled_) {
            auto sorted = frames_.plain_;
            std::sort(sorted.begin(), sorted.end());
            for (double ms : sorted) {
                if (!frames_.ascending_.empty() && frames_.ascending_.back().ms == ms) {
                    ++frames_.ascending_.back().count;
                } else {
                    frames_.ascending_.push_back({ms, 1});
                }
            }
        } else {
            frames_.ascending_ = frames_.distinct_;
            std::sort(frames_.ascending_.begin(), frames_.ascending_.end(),
                      [](const Run& a, const Run& b) { return a.ms < b.ms; });
        }
        return std::move(frames_);
    }

private:
    void addUsable(double ms) {
        ++frames_.size_;
        if (!frames_.spilled_) {
            const std::uint32_t index = indexOf(ms);
            if (index <= std::numeric_limits<std::uint16_t>::max()) {
                frames_.order_.push_back(static_cast<std::uint16_t>(index));
                ++frames_.distinct_[index].count;
                return;
            }
            spill();
        }
        frames_.plain_.push_back(ms);
    }

    // Appends `later`'s frames by their indices, its distinct values looked up here once each; false (with
    // nothing appended) when together they hold more distinct values than an index can name.
    bool appendIndexed(const Builder& later) {
        std::vector<std::uint16_t> here(later.frames_.distinct_.size());
        for (std::size_t i = 0; i < here.size(); ++i) {
            const std::uint32_t index = indexOf(later.frames_.distinct_[i].ms);
            if (index > std::numeric_limits<std::uint16_t>::max()) return false;
            here[i] = static_cast<std::uint16_t>(index);
        }
        for (std::size_t i = 0; i < here.size(); ++i)
            frames_.distinct_[here[i]].count += later.frames_.distinct_[i].count;
        frames_.size_ += later.frames_.size_;
        const std::size_t before = frames_.order_.size();
        frames_.order_.resize(before + later.frames_.order_.size());
        std::transform(later.frames_.order_.begin(), later.frames_.order_.end(), frames_.order_.begin() + before,
                       [&here](std::uint16_t index) { return here[index]; });
        return true;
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
                std::bit_cast<std::uint64_t>(frames_.distinct_[entry & kIndexMask].ms) == bits) {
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
        const auto index = static_cast<std::uint32_t>(frames_.distinct_.size());
        if (index > kIndexMask) return index;
        frames_.distinct_.push_back({ms, 0});
        slots_[slot] = (tagOf(hash) << kIndexBits) | index;
        if (frames_.distinct_.size() * 2 > slots_.size()) {
            std::vector<std::uint32_t> old(slots_.size() * 2);
            old.swap(slots_);
            for (const std::uint32_t entry : old) {
                if (entry == 0) continue;
                const auto moved = std::bit_cast<std::uint64_t>(frames_.distinct_[entry & kIndexMask].ms);
                slots_[findSlot(moved, hashOf(moved))] = entry;
            }
        }
        return index;
    }

    void spill() {
        frames_.plain_.reserve(frames_.order_.size() * 2);
        for (std::uint16_t index : frames_.order_) frames_.plain_.push_back(frames_.distinct_[index].ms);
        frames_.spilled_ = true;
        frames_.order_ = {};
        frames_.distinct_ = {};
        slots_ = {};
    }

    UsableFrameTimes frames_;
    // Open addressing over the distinct frame times, four bytes a slot, so that the table of a long run stays in
    // the processor's cache: a slot holds the value's index in `distinct_` in its low bits and a tag above.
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

    std::function<void(double)> sinkFor(std::size_t index) override {
        return [&builder = builders_[index]](double ms) { builder.add(ms); };
    }

    std::vector<Builder>& builders() { return builders_; }

private:
    std::size_t expectedFrames_;
    std::vector<Builder> builders_;
};

}  // namespace

std::optional<UsableFrameTimes> UsableFrameTimes::read(std::string_view log, const HUDLogRules& rules) {
    return collect([&](PiecedValues& samples) { readFrameTimes(log, rules, samples, piecesForLog(log)); },
                   log.size() / 16);
}

std::optional<UsableFrameTimes> UsableFrameTimes::collect(const FrameTimeSource& source, std::size_t expectedFrames) {
    PieceBuilders<Builder> pieces(expectedFrames);
    source(pieces);
    std::vector<Builder>& read = pieces.builders();
    if (read.empty()) return std::nullopt;
    // The first piece begins the run: the samples it held apart are the run's warm-up.
    Builder run = std::move(read.front());
    if (read.size() > 1) run.reserve(expectedFrames);
    for (auto piece = read.begin() + 1; piece != read.end(); ++piece) run.append(*piece);
    if (run.samples() < kMinimumSamples || run.size() < kMinimumUsableFrames) return std::nullopt;
    return std::move(run).finish();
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
        for (std::size_t i = skipped; i < run.count; ++i) sum += run.ms;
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
