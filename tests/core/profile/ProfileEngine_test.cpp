/*
 * Checks how measured figures become a game profile, and the exact wording of the notes that
 * explain it. Core count and memory size set the virtual CPUs and guest memory, while the float,
 * memory and graphics rates set the refresh rate, tier and resolution. Notes come in a fixed
 * order, and the tests read them by index. A machine unlike the reference one gets an extra note
 * in front, which moves the others up by one.
 */
#include "core/profile/ProfileEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/GermanLocale.h"
#include "tests/support/Prerequisite.h"

namespace tolvane::profile {
namespace {

constexpr std::uint64_t kGiB = 1ULL << 30;

// An empty gpu stands for a machine without a graphics figure. Samples feed the spread note and
// are left out unless a test is about it.
model::BenchmarkReport report(std::uint64_t memoryGiB, std::int64_t cores, double floatRate, double memoryRate,
                              std::optional<double> gpu, std::optional<std::vector<double>> samples = std::nullopt) {
    model::BenchmarkReport result;
    result.cpuFloatGFLOPs = floatRate;
    result.memoryGBps = memoryRate;
    result.gpuGFLOPs = gpu;
    result.gpuSamples = std::move(samples);
    result.coreCount = cores;
    // Reports count bytes while profiles count guest memory in MiB, so 16 GiB goes in here and
    // 8192 comes out.
    result.memoryBytes = memoryGiB * kGiB;
    return result;
}

const std::string kNotTheModel =
    "This Linux machine is not the model the tiers were measured on (a 16 GiB M2 Pro), so the quality choice is a "
    "conservative "
    "estimate rather than a measured result.";

// The four notes of a machine that matches the reference, with no calibration note in front. The
// 10 cores are clamped to 8, and half of 16 GiB is 8 GiB, or 8192 MiB.
const std::vector<std::string> kSixteenGiBTenCoreNotes = {
    "Assigned 8 virtual CPUs, clamped to 2\u20138 from the 10 performance cores this Linux machine reports.",
    "Assigned 8 GiB guest RAM: half of 16 GiB physical memory, rounded to an even GiB and clamped to 4\u201316 GiB.",
    "Selected 120 Hz: the machine measured 1.10 GFLOP/s of float work, 95.0 GB/s of memory and 180 GFLOP/s of GPU "
    "work, which clears the 120 Hz thresholds (0.30 / 20 / 120).",
    "Selected High quality at 2560x1440 with FSR 2 Quality: 150 GFLOP/s or more carries 1440p with FSR Quality.",
};

// Kept as a function so that the locale test at the end can run the very same comparison.
void expectSixteenGiBExample() {
    const model::GameProfile profile = makeProfile(report(16, 10, 1.1, 95, 180.0), std::nullopt);
    EXPECT_EQ(profile,
              (model::GameProfile{8, 8192, 120, "2560x1440", "FSR 2 Quality", "High", kSixteenGiBTenCoreNotes}));
}

TEST(ProfileEngine, SixteenGiBTenCoreExampleIsByteExact) { expectSixteenGiBExample(); }

TEST(ProfileEngine, CalibrationNoteComesFirst) {
    // Same figures as the example except for 6 cores instead of 10, which is enough to bring in
    // the calibration note.
    const model::GameProfile sixCores = makeProfile(report(16, 6, 1.1, 95, 180.0), std::nullopt);
    ASSERT_EQ(sixCores.notes.size(), 5u);
    EXPECT_EQ(sixCores.notes[0], kNotTheModel);
    EXPECT_EQ(sixCores.notes[1],
              "Assigned 6 virtual CPUs, clamped to 2\u20138 from the 6 performance cores this Linux machine reports.");

    // 8 GiB of memory forces 1080p and Low although 200 GFLOP/s would carry more. The last note
    // still quotes the band the graphics figure falls in.
    const model::GameProfile small = makeProfile(report(8, 8, 1.1, 95, 200.0), std::nullopt);
    EXPECT_EQ(small.resolution, "1920x1080");
    EXPECT_EQ(small.upscaleMode, "FSR 2 Performance");
    EXPECT_EQ(small.qualityTier, "Low");
    ASSERT_EQ(small.notes.size(), 5u);
    EXPECT_EQ(
        small.notes[0],
        "This Linux machine has 8 GiB of memory. The profile was calibrated on a 16 GiB machine, so it is deliberately "
        "conservative here: 1080p with FSR Performance and Low quality, because the graphics chip shares those "
        "8 GiB.");
    EXPECT_EQ(small.notes[4],
              "Selected Low quality at 1920x1080 with FSR 2 Performance: 150 GFLOP/s or more carries 1440p with FSR "
              "Quality.");

    // A performance-core count given by the caller replaces the report's.
    EXPECT_EQ(makeProfile(report(16, 6, 1.1, 95, 180.0), 10).notes, kSixteenGiBTenCoreNotes);
}

TEST(ProfileEngine, GuestMemoryAndVirtualCpus) {
    struct Case {
        std::uint64_t memoryGiB;
        std::int64_t cores;
        std::int64_t guestMemoryMiB;
        std::int64_t virtualCPUs;
    };
    // Half the memory is rounded to an even number and then clamped to 4 to 16 GiB. For 14 GiB,
    // half is 7, which becomes 8, or 8192 MiB; for 64 GiB, half is 32, cut to 16. Core counts of
    // 1, 0 and even -3 are raised to 2, and 12 is cut to 8.
    const std::vector<Case> cases = {{12, 1, 6144, 2}, {14, 12, 8192, 8}, {10, 4, 6144, 4},
                                     {6, -3, 4096, 2}, {64, 8, 16384, 8}, {0, 0, 4096, 2}};
    for (const Case& c : cases) {
        const model::GameProfile profile = makeProfile(report(c.memoryGiB, c.cores, 1, 50, 100.0), std::nullopt);
        EXPECT_EQ(profile.guestMemoryMiB, c.guestMemoryMiB) << c.memoryGiB;
        EXPECT_EQ(profile.virtualCPUs, c.virtualCPUs) << c.cores;
    }
}

TEST(ProfileEngine, RefreshRateAndTierThresholds) {
    struct Case {
        double floatRate;
        double memoryRate;
        std::optional<double> gpu;
        std::int64_t refresh;
        std::string tier;
        std::string resolution;
    };
    // Thresholds are inclusive: 0.3, 20 and 120 just reach 120 Hz, and 0.29 misses it however high
    // the other two are. The tier looks at the graphics figure alone: Low under 60, Medium from
    // 60, High from 150. A missing figure counts as 0, and a NaN float rate clears nothing.
    const std::vector<Case> cases = {
        {0.3, 20, 120.0, 120, "Medium", "2560x1440"}, {0.29, 200, 500.0, 60, "High", "2560x1440"},
        {1, 50, 150.0, 120, "High", "2560x1440"},     {1, 50, 60.0, 60, "Medium", "2560x1440"},
        {1, 50, 59.9, 60, "Low", "1920x1080"},        {1, 50, std::nullopt, 60, "Low", "1920x1080"},
        {NAN, 50, 200.0, 60, "High", "2560x1440"},
    };
    for (const Case& c : cases) {
        const model::GameProfile profile = makeProfile(report(32, 8, c.floatRate, c.memoryRate, c.gpu), std::nullopt);
        EXPECT_EQ(profile.refreshRateHz, c.refresh) << c.floatRate << " " << c.memoryRate;
        EXPECT_EQ(profile.qualityTier, c.tier);
        EXPECT_EQ(profile.resolution, c.resolution);
        // Index 3 holds the refresh rate note because a 32 GiB machine has the calibration note in
        // front. The wording must agree with the rate chosen.
        const bool clears = profile.notes[3].find("which clears") != std::string::npos;
        EXPECT_EQ(clears, c.refresh == 120);
    }
    const model::GameProfile none = makeProfile(report(32, 8, 0.29, 200, std::nullopt), std::nullopt);
    EXPECT_NE(
        none.notes[3].find("0.29 GFLOP/s of float work, 200.0 GB/s of memory and 0 GFLOP/s of GPU work, which does "
                           "not clear"),
        std::string::npos);
    EXPECT_EQ(none.notes[4],
              "Selected Low quality at 1920x1080 with FSR 2 Performance: under 60 GFLOP/s needs 1080p "
              "with FSR Performance.");
}

TEST(ProfileEngine, NotANumberReadsAsEachFormatterWritesIt) {
    // NaN reaches the note as text, so its spelling is part of the output: "nan" by default and
    // "NaN" when asked for.
    const model::BenchmarkReport figures = report(32, 8, NAN, 50, 100.0);
    EXPECT_NE(makeProfile(figures, std::nullopt).notes[3].find("measured nan GFLOP/s"), std::string::npos);
    EXPECT_NE(makeProfile(figures, std::nullopt, NotANumberSpelling::capitalised).notes[3].find("measured NaN GFLOP/s"),
              std::string::npos);
    EXPECT_NE(
        makeProfile(figures, std::nullopt).notes[4].find("60\u2013149 GFLOP/s carries 1440p only with FSR Balanced"),
        std::string::npos);
}

TEST(ProfileEngine, SpreadNoteWhenSamplesDifferByMoreThanATwentieth) {
    struct Case {
        std::vector<double> samples;
        std::optional<std::string> note;
    };
    // 50 is 1.25 times 40 and brings the note, 120 is 1.2 times 100 and does not. A lowest sample
    // of 0 gives no note, nor does an empty list. NaN samples are passed over, and the ends are
    // rounded to whole numbers, 40.4 to 40 and 60.6 to 61.
    const std::vector<Case> cases = {
        {{40, 50},
         "Graphics measurements ranged 40\u201350 GFLOP/s in this run, so the tier is based on the median rather "
         "than the best sample."},
        {{100, 120}, std::nullopt},
        {{0, 50}, std::nullopt},
        {{NAN, 40.4, 60.6},
         "Graphics measurements ranged 40\u201361 GFLOP/s in this run, so the tier is based on the "
         "median rather than the best sample."},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Uses the reference machine, which has four notes of its own, so a fifth can only be the
        // spread note, and it comes last.
        const model::GameProfile profile = makeProfile(report(16, 10, 1.1, 95, 180.0, c.samples), std::nullopt);
        if (c.note) {
            ASSERT_EQ(profile.notes.size(), 5u);
            EXPECT_EQ(profile.notes.back(), *c.note);
        } else {
            EXPECT_EQ(profile.notes.size(), 4u);
        }
    }
}

// Notes are the same whatever the process locale: a German locale writes "1,10" with printf.
using GermanLocale = testing::GermanLocale;

TEST_F(GermanLocale, NotesUseAPointForDecimals) {
    // Without a locale that writes a decimal comma the comparison would pass and prove nothing.
    if (!germanNumbers()) TOLVANE_SKIP_MISSING("the de_DE.UTF-8 locale (locales)");
    expectSixteenGiBExample();
}

}  // namespace
}  // namespace tolvane::profile
