/*
 * Works out a game profile from benchmark numbers and explains it in text. makeProfile first
 * settles its inputs, taking 0 for a missing GPU rate and the caller's core count over the
 * report's, then derives the 120 Hz headroom and a tier row, fills the profile's fields and
 * finally builds the notes. The notes quote those fields, so they have to be built after them. The
 * tier depends on memory size and GPU rate, while the refresh rate depends on the CPU, memory and
 * GPU rates and not on memory size.
 */
#include "core/profile/ProfileEngine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "core/text/PlatformWording.h"

namespace tolvane::profile {

using text::fixedNotation;
namespace {

struct TierRow {
    const char* resolution;
    const char* upscaleMode;
    const char* qualityTier;
};

constexpr TierRow kHighTier{"2560x1440", "FSR 2 Quality", "High"};
constexpr TierRow kMediumTier{"2560x1440", "FSR 2 Balanced", "Medium"};
constexpr TierRow kLowTier{"1920x1080", "FSR 2 Performance", "Low"};

// Memory is tested first: below 9 whole GiB the GPU rate no longer matters, so 8 GiB with 200
// GFLOP/s still gets the low row. A NaN rate fails both comparisons and ends in the low row too.
// The bounds 150 and 60 are repeated in tierReason and have to change together.
const TierRow& tierFor(std::int64_t memoryGiB, double gpu) {
    if (memoryGiB < 9) return kLowTier;
    if (gpu >= 150) return kHighTier;
    if (gpu >= 60) return kMediumTier;
    return kLowTier;
}

const char* tierReason(double gpu) {
    if (gpu >= 150) return "150 GFLOP/s or more carries 1440p with FSR Quality";
    if (gpu >= 60) return "60\u2013149 GFLOP/s carries 1440p only with FSR Balanced";
    return "under 60 GFLOP/s needs 1080p with FSR Performance";
}

// Half the memory in whole units of 2 GiB, rounded up to an even number of GiB, within 4 to 16 GiB.
std::int64_t guestMemoryGiB(std::uint64_t memoryBytes) {
    // A shift by 31 divides by 2 GiB: 16 GiB gives 8, 18 GiB gives 9 and is raised to 10, and 36
    // GiB gives 18, which the clamp cuts to 16.
    std::int64_t half = static_cast<std::int64_t>(std::min<std::uint64_t>(memoryBytes >> 31, 1u << 30));
    if (half % 2 != 0) ++half;
    return std::clamp<std::int64_t>(half, 4, 16);
}

std::optional<std::string> spreadNote(const std::vector<double>& samples, NotANumberSpelling spelling) {
    std::optional<double> lowest;
    std::optional<double> highest;
    for (double sample : samples) {
        if (std::isnan(sample)) continue;
        lowest = lowest ? std::min(*lowest, sample) : sample;
        highest = highest ? std::max(*highest, sample) : sample;
    }
    // The lowest value has to be above 0 before it may divide. The ratio must exceed 1.2: 100 and
    // 130 give a note, 100 and 110 give none. An empty list, or one holding nothing but NaN,
    // leaves lowest unset and gives none either.
    if (!lowest || !(*lowest > 0) || !(*highest / *lowest > 1.2)) return std::nullopt;
    return "Graphics measurements ranged " + fixedNotation(*lowest, 0, spelling) + "\u2013" +
           fixedNotation(*highest, 0, spelling) +
           " GFLOP/s in this run, so the tier is based on the median rather than the best sample.";
}

}  // namespace

model::GameProfile makeProfile(const model::BenchmarkReport& report, std::optional<std::int64_t> performanceCores,
                               NotANumberSpelling spelling) {
    const double floatRate = report.cpuFloatGFLOPs;
    const double memoryRate = report.memoryGBps;
    // A report without a GPU rate counts as 0, which lands in the low tier and rules out 120 Hz.
    const double gpu = report.gpuGFLOPs.value_or(0);
    const std::int64_t cores = performanceCores.value_or(report.coreCount);
    const auto memoryGiB = static_cast<std::int64_t>(report.memoryBytes >> 30);
    const HeadroomThresholds& limits = kHeadroomThresholds;
    const bool headroom = floatRate >= limits.floatGFLOPs && memoryRate >= limits.memoryGBps && gpu >= limits.gpuGFLOPs;
    const TierRow& tier = tierFor(memoryGiB, gpu);

    model::GameProfile profile;
    profile.virtualCPUs = std::clamp<std::int64_t>(cores, 2, 8);
    profile.guestMemoryMiB = guestMemoryGiB(report.memoryBytes) * 1024;
    profile.refreshRateHz = headroom ? 120 : 60;
    profile.resolution = tier.resolution;
    profile.upscaleMode = tier.upscaleMode;
    profile.qualityTier = tier.qualityTier;

    // The same cut as in tierFor, where fewer than 9 GiB means the low row. If one of them moves
    // alone, this note names the wrong tier.
    if (memoryGiB <= 8) {
        profile.notes.push_back(text::platformWording("This Mac has ") + std::to_string(memoryGiB) +
                                " GiB of memory. The profile was calibrated on a 16 GiB machine, so it is deliberately "
                                "conservative here: 1080p with FSR Performance and Low quality, because the graphics "
                                "chip shares those 8 GiB.");
    } else if (!(memoryGiB == 16 && cores >= 8)) {
        // Reached above 8 GiB unless the machine has exactly 16 GiB and at least 8 cores: 16 GiB
        // with 6 cores gets this note, and so does 32 GiB.
        profile.notes.push_back(text::platformWording(
            "This Mac is not the model the tiers were measured on (a 16 GiB M2 Pro), so the quality "
            "choice is a conservative estimate rather than a measured result."));
    }
    profile.notes.push_back("Assigned " + std::to_string(profile.virtualCPUs) +
                            " virtual CPUs, clamped to 2\u20138 from the " + std::to_string(cores) +
                            text::platformWording(" performance cores this Mac reports."));
    profile.notes.push_back("Assigned " + std::to_string(profile.guestMemoryMiB / 1024) + " GiB guest RAM: half of " +
                            std::to_string(memoryGiB) +
                            " GiB physical memory, rounded to an even GiB and clamped to 4\u201316 GiB.");
    profile.notes.push_back(
        "Selected " + std::to_string(profile.refreshRateHz) + " Hz: the machine measured " +
        fixedNotation(floatRate, 2, spelling) + " GFLOP/s of float work, " + fixedNotation(memoryRate, 1, spelling) +
        " GB/s of memory and " + fixedNotation(gpu, 0, spelling) + " GFLOP/s of GPU work, which " +
        (headroom ? "clears" : "does not clear") + " the 120 Hz thresholds (" + fixedNotation(limits.floatGFLOPs, 2) +
        " / " + fixedNotation(limits.memoryGBps, 0) + " / " + fixedNotation(limits.gpuGFLOPs, 0) + ").");
    profile.notes.push_back("Selected " + profile.qualityTier + " quality at " + profile.resolution + " with " +
                            profile.upscaleMode + ": " + tierReason(gpu) + ".");
    if (report.gpuSamples) {
        if (auto note = spreadNote(*report.gpuSamples, spelling)) profile.notes.push_back(std::move(*note));
    }
    return profile;
}

}  // namespace tolvane::profile
