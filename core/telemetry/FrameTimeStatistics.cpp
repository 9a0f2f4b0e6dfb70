#include "core/telemetry/FrameTimeStatistics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

#include "core/telemetry/RepeatedAddition.h"

namespace tolvane::telemetry {

namespace {

// Sorts runs of frame times, all above 0, by their times: a radix sort of the times' bit patterns, which rise with
// the value for positive doubles, a byte a pass from the lowest, skipping the passes where every time has the same
// byte. A reader's tens of thousands of runs sort several times faster so than by comparisons.
template <typename Run>
void sortByTime(std::vector<Run>& runs) {
    std::vector<Run> sorted(runs.size());
    for (int shift = 0; shift < 64; shift += 8) {
        const auto digit = [shift](const Run& run) {
            return static_cast<std::size_t>((std::bit_cast<std::uint64_t>(run.ms) >> shift) & 0xFF);
        };
        std::array<std::size_t, 256> starts{};
        for (const Run& run : runs) ++starts[digit(run)];
        if (std::find(starts.begin(), starts.end(), runs.size()) != starts.end()) continue;
        std::size_t start = 0;
        for (std::size_t& count : starts) start += std::exchange(count, start);
        for (const Run& run : runs) sorted[starts[digit(run)]++] = run;
        runs.swap(sorted);
    }
}

}  // namespace

// A piece's frames as its reader gathers them. The pieces sit side by side and each is written on every frame by
// the thread that reads it, so each starts a cache line of its own.
struct alignas(64) UsableFrameTimes::PieceFrames {
    Stretch stretch;
    // The piece's first 20 samples are held apart, since whether they are warm-up depends on how many samples came
    // before the piece.
    std::vector<double> firstSamples;
    std::size_t samples = 0;
};

// Collects the usable frames of the pieces one reader reads, each piece's in log order: stalls are dropped on the
// way in, and distinct values are counted in a hash table keyed by the value's bit pattern, one table for all the
// reader's pieces. Each reader's builder is written on every frame by its own thread, so each starts a cache line
// of its own.
class alignas(64) UsableFrameTimes::Builder {
public:
    // Reserved address space costs nothing until written, so a generous guess saves the regrowing copies.
    Builder(std::size_t reader, std::size_t expectedFrames) : reader_(reader), slots_(1024) {
        frames_.order.reserve(expectedFrames);
    }

    // The pieces a reader reads come in log order.
    void startPiece(PieceFrames& piece) {
        endPiece();
        piece_ = &piece;
        pieces_.push_back(&piece.stretch);
        piece.stretch.reader = reader_;
        piece.stretch.spilled = spilled_;
        piece.stretch.orderBegin = frames_.order.size();
    }

    void add(std::span<const double> samples) {
        for (double ms : samples) {
            if (++piece_->samples <= kWarmUpSamples) {
                piece_->firstSamples.push_back(ms);
            } else if (ms <= kLongestUsableFrameMs) {
                addUsable(ms);
            }
        }
    }

    // Sorts the reader's distinct frame times, on its own thread, once it has read its last piece.
    void readerDone() {
        endPiece();
        slots_ = {};
        if (spilled_) {
            std::vector<double> sorted;
            for (const Stretch* stretch : pieces_)
                sorted.insert(sorted.end(), stretch->plain.begin(), stretch->plain.end());
            std::sort(sorted.begin(), sorted.end());
            for (double ms : sorted) appendRun(ascending_, {ms, 1});
        } else {
            ascending_ = frames_.distinct;
            sortByTime(ascending_);
        }
    }

    const std::vector<Run>& ascending() const { return ascending_; }
    ReaderFrames takeFrames() && { return std::move(frames_); }

private:
    void addUsable(double ms) {
        if (!spilled_) {
            const std::uint32_t index = indexOf(ms);
            if (index <= std::numeric_limits<std::uint16_t>::max()) {
                frames_.order.push_back(static_cast<std::uint16_t>(index));
                ++frames_.distinct[index].count;
                return;
            }
            spill();
        }
        piece_->stretch.plain.push_back(ms);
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

    void endPiece() {
        if (piece_ && !spilled_) piece_->stretch.orderEnd = frames_.order.size();
    }

    void spill() {
        endPiece();
        for (Stretch* stretch : pieces_) {
            stretch->plain.reserve((stretch->orderEnd - stretch->orderBegin) * 2);
            for (std::size_t i = stretch->orderBegin; i < stretch->orderEnd; ++i)
                stretch->plain.push_back(frames_.distinct[frames_.order[i]].ms);
            stretch->spilled = true;
        }
        spilled_ = true;
        frames_ = {};
        slots_ = {};
    }

    std::size_t reader_;
    std::vector<Stretch*> pieces_;
    PieceFrames* piece_ = nullptr;
    bool spilled_ = false;
    ReaderFrames frames_;
    // Open addressing over the distinct frame times, four bytes a slot, so that the table of a long run stays in
    // the processor's cache: a slot holds the value's index in `frames_.distinct` in its low bits and a tag above.
    std::vector<std::uint32_t> slots_;
    std::vector<Run> ascending_;
};

namespace {

// One builder a reader, fed on the reader's thread, and the frames of every piece.
template <typename Builder, typename PieceFrames>
class PieceBuilders final : public PiecedValues {
public:
    explicit PieceBuilders(std::size_t expectedFrames) : expectedFrames_(expectedFrames) {}

    void open(std::size_t pieces, std::size_t readers) override {
        pieces_ = std::vector<PieceFrames>(pieces);
        readers_.clear();
        readers_.reserve(readers);
        for (std::size_t i = 0; i < readers; ++i) readers_.emplace_back(i, expectedFrames_ / readers);
    }

    ValuesSink sinkFor(std::size_t piece, std::size_t reader) override {
        Builder& builder = readers_[reader];
        builder.startPiece(pieces_[piece]);
        return [&builder](std::span<const double> samples) { builder.add(samples); };
    }

    void readerDone(std::size_t reader) override { readers_[reader].readerDone(); }

    std::vector<PieceFrames>& pieces() { return pieces_; }
    std::vector<Builder>& readers() { return readers_; }

private:
    std::size_t expectedFrames_;
    std::vector<PieceFrames> pieces_;
    std::vector<Builder> readers_;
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
    PieceBuilders<Builder, PieceFrames> read(expectedFrames);
    source(read);
    UsableFrameTimes frames;
    std::size_t samples = 0;
    std::vector<double> firstFrames;
    for (PieceFrames& piece : read.pieces()) {
        // The first piece begins the run: the samples it held apart are the run's warm-up.
        for (std::size_t i = 0; i < piece.firstSamples.size(); ++i) {
            const double ms = piece.firstSamples[i];
            if (samples + i + 1 > kWarmUpSamples && ms <= kLongestUsableFrameMs)
                piece.stretch.firstFrames.push_back(ms);
        }
        samples += piece.samples;
        firstFrames.insert(firstFrames.end(), piece.stretch.firstFrames.begin(), piece.stretch.firstFrames.end());
        frames.size_ += piece.stretch.size();
        frames.stretches_.push_back(std::move(piece.stretch));
    }
    if (samples < kMinimumSamples || frames.size_ < kMinimumUsableFrames) return std::nullopt;
    std::sort(firstFrames.begin(), firstFrames.end());
    std::vector<Run> firstRuns;
    for (double ms : firstFrames) appendRun(firstRuns, {ms, 1});
    std::vector<const std::vector<Run>*> lists{&firstRuns};
    for (const Builder& reader : read.readers()) lists.push_back(&reader.ascending());
    frames.mergeAscending(lists);
    for (Builder& reader : read.readers()) frames.readers_.push_back(std::move(reader).takeFrames());
    return frames;
}

// The readers' distinct frame times, each list sorted on its reader's thread, and those of the pieces' first
// frames are merged into the run's by ranges of values, one range a thread: the bounds come from the longest list,
// and each thread merges what every list holds in its range.
void UsableFrameTimes::mergeAscending(const std::vector<const std::vector<Run>*>& lists) {
    const std::vector<Run>& longest = **std::max_element(
        lists.begin(), lists.end(), [](const auto* a, const auto* b) { return a->size() < b->size(); });
    const std::size_t ranges = std::clamp<std::size_t>(longest.size(), 1, lists.size() - 1);
    std::vector<std::vector<Run>> merged(ranges);
    runInParallel(ranges, [&](std::size_t range) {
        const auto startOf = [&](const std::vector<Run>& list, std::size_t index) {
            if (index == 0) return list.begin();
            if (index == ranges) return list.end();
            const double bound = longest[longest.size() * index / ranges].ms;
            return std::lower_bound(list.begin(), list.end(), bound,
                                    [](const Run& run, double ms) { return run.ms < ms; });
        };
        // Each list's share of the range is sorted already, so the shares are merged pairwise, as a merge sort's
        // last passes.
        std::vector<Run> gathered;
        std::vector<std::size_t> ends{0};
        for (const std::vector<Run>* list : lists) {
            gathered.insert(gathered.end(), startOf(*list, range), startOf(*list, range + 1));
            ends.push_back(gathered.size());
        }
        const auto at = [&gathered](std::size_t index) {
            return gathered.begin() + static_cast<std::ptrdiff_t>(index);
        };
        while (ends.size() > 2) {
            std::vector<std::size_t> joined{0};
            for (std::size_t i = 2; i < ends.size(); i += 2) {
                std::inplace_merge(at(ends[i - 2]), at(ends[i - 1]), at(ends[i]),
                                   [](const Run& a, const Run& b) { return a.ms < b.ms; });
                joined.push_back(ends[i]);
            }
            if (ends.size() % 2 == 0) joined.push_back(ends.back());
            ends = std::move(joined);
        }
        for (const Run& run : gathered) appendRun(merged[range], run);
    });
    for (std::vector<Run>& range : merged) ascending_.insert(ascending_.end(), range.begin(), range.end());
}

std::vector<double> UsableFrameTimes::chunkSums(std::size_t chunk) const {
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = (size_ + chunk - 1) / chunk;
    std::vector<double> sums(chunks);
    const std::size_t tasks = std::clamp<std::size_t>(chunks, 1, std::max<std::size_t>(readers_.size(), 1));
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
