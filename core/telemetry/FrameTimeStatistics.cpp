#include "core/telemetry/FrameTimeStatistics.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace tolvane::telemetry {

// Collects the usable frames of a log: warm-up and stalls are dropped on the way in, distinct values are
// counted in an open-addressing table keyed by the value's bit pattern.
class UsableFrameTimes::Builder {
public:
    explicit Builder(UsableFrameTimes& frames) : frames_(frames), slots_(1024) {}

    void add(double ms) {
        if (++samples_ <= kWarmUpSamples || ms > kLongestUsableFrameMs) return;
        ++frames_.size_;
        if (frames_.spilled_) {
            frames_.plain_.push_back(ms);
            return;
        }
        const std::uint32_t index = indexOf(ms);
        if (index > std::numeric_limits<std::uint16_t>::max()) {
            spill();
            frames_.plain_.push_back(ms);
            return;
        }
        frames_.order_.push_back(static_cast<std::uint16_t>(index));
        ++counts_[index];
    }

    std::size_t samples() const { return samples_; }

    void finish() {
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
            return;
        }
        for (std::size_t i = 0; i < frames_.distinct_.size(); ++i) {
            frames_.ascending_.push_back({frames_.distinct_[i], counts_[i]});
        }
        std::sort(frames_.ascending_.begin(), frames_.ascending_.end(),
                  [](const Run& a, const Run& b) { return a.ms < b.ms; });
    }

private:
    struct Slot {
        std::uint64_t bits = 0;  // 0 marks a free slot: frame times are positive, so no key is all zero bits
        std::uint32_t index = 0;
    };

    std::size_t findSlot(std::uint64_t bits) const {
        // Fibonacci hashing takes the product's top bits: whole and half milliseconds have all-zero low mantissa
        // bits, and any hash read from the low bits would pile them all into one probe chain.
        const std::size_t mask = slots_.size() - 1;
        const int shift = 64 - std::countr_zero(slots_.size());
        std::size_t slot = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> shift);
        while (slots_[slot].bits != 0 && slots_[slot].bits != bits) slot = (slot + 1) & mask;
        return slot;
    }

    std::uint32_t indexOf(double ms) {
        const auto bits = std::bit_cast<std::uint64_t>(ms);
        const std::size_t slot = findSlot(bits);
        if (slots_[slot].bits != 0) return slots_[slot].index;
        const auto index = static_cast<std::uint32_t>(frames_.distinct_.size());
        frames_.distinct_.push_back(ms);
        counts_.push_back(0);
        slots_[slot] = {bits, index};
        if (frames_.distinct_.size() * 2 > slots_.size()) {
            std::vector<Slot> old(slots_.size() * 2);
            old.swap(slots_);
            for (const Slot& entry : old) {
                if (entry.bits != 0) slots_[findSlot(entry.bits)] = entry;
            }
        }
        return index;
    }

    void spill() {
        frames_.plain_.reserve(frames_.order_.size() * 2);
        for (std::uint16_t index : frames_.order_) frames_.plain_.push_back(frames_.distinct_[index]);
        frames_.spilled_ = true;
        frames_.order_ = {};
        frames_.distinct_ = {};
    }

    UsableFrameTimes& frames_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> counts_;
    std::size_t samples_ = 0;
};

std::optional<UsableFrameTimes> UsableFrameTimes::read(std::string_view log, const HUDLogRules& rules) {
    return collect([&](const std::function<void(double)>& onFrameTime) { forEachFrameTime(log, rules, onFrameTime); },
                   log.size() / 16);
}

std::optional<UsableFrameTimes> UsableFrameTimes::collect(const FrameTimeSource& source, std::size_t expectedFrames) {
    UsableFrameTimes frames;
    // Reserved address space costs nothing until written, so a generous guess saves the regrowing copies.
    frames.order_.reserve(expectedFrames);
    Builder builder(frames);
    source([&builder](double ms) { builder.add(ms); });
    if (builder.samples() < kMinimumSamples || frames.size() < kMinimumUsableFrames) return std::nullopt;
    builder.finish();
    return frames;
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
