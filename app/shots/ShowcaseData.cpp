/*
 * Gives the models demonstration figures to show where they hold none of their own.
 * fillShowcaseData settles on one benchmark report, seeds the optimizer with it, then fills the
 * histories and the showcase game's override, selects that game if the library has it, and ends
 * with the diagnostics and Zentaris models. A report, history or override that already exists is
 * kept. withPrebuiltKits works apart from this, on a list of imported games passed by value.
 */
#include "app/shots/ShowcaseData.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/bottlesteam/SteamFolders.h"
#include "app/diagnostics/DiagnosticsActions.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/host/MachineFacts.h"
#include "app/kit/LocalGameBundleBuilder.h"
#include "app/library/SteamLibrary.h"
#include "app/optimize/OptimizerModel.h"
#include "app/performance/Histories.h"
#include "core/model/DateForm.h"
#include "core/model/Uuid.h"
#include "core/profile/ProfileEngine.h"

namespace tolvane::app::shots {

namespace {

constexpr std::uint32_t kShowcaseGameID = 1174180;
constexpr std::uint32_t kSecondShowcaseGameID = 1782210;
// Both spans are in seconds, like nowUnix: 2 * 86,400 and 5 * 3,600.
constexpr double kTwoDays = 172'800;
constexpr double kFiveHours = 18'000;
constexpr std::uint64_t kGibibyte = 1ULL << 30;

double nowUnix() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

model::BenchmarkReport showcaseReport(const model::HostSnapshot& host, double gpuGFLOPs, std::vector<double> samples,
                                      double integerScore, double floatGFLOPs, double memoryGBps, double psi,
                                      double timestamp) {
    model::BenchmarkReport report;
    report.cpuIntegerScore = integerScore;
    report.cpuFloatGFLOPs = floatGFLOPs;
    report.memoryGBps = memoryGBps;
    report.gpuGFLOPs = gpuGFLOPs;
    report.gpuSamples = std::move(samples);
    report.psi = psi;
    report.timestamp = model::fromUnixSeconds(timestamp);
    report.machineModel = host.model;
    // The core count is a fixed figure, while the model and the memory size come from the host.
    report.coreCount = 8;
    // A negative size is raised to 0 first, since the cast would wrap it to a huge number. A host
    // of 16 gives 16 * 2^30 = 17,179,869,184 bytes.
    report.memoryBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(host.memoryGB, 0)) * kGibibyte;
    return report;
}

// The figures of a demonstration frame-rate summary; the buckets' counts and shares in the order of the four bands.
struct SummaryFigures {
    double averageFPS;
    double medianFPS;
    double low1FPS;
    double low01FPS;
    double framesOver16msPct;
    double framesOver33msPct;
    std::uint64_t frameCount;
    std::array<std::pair<std::uint64_t, double>, 4> buckets;
};

// These figures agree with one another, so change them together: 42 + 2948 + 392 + 6 is the frame
// count 3388, the last two shares, 11.6 + 0.2, make the 11.8 percent over 16 ms, and 6 / 3388 is
// the 0.18 percent over 33 ms.
constexpr SummaryFigures kSummaryA{59.2, 60.0, 34.7, 28.4,
                                   11.8, 0.18, 3388, {{{42, 1.2}, {2948, 87.0}, {392, 11.6}, {6, 0.2}}}};
// Here 3680 + 424 + 16 + 0 is 4120, and the empty last band matches the 0.0 percent over 33 ms.
constexpr SummaryFigures kSummaryB{118.4, 120.0, 92.1, 78.5,
                                   0.4,   0.0,   4120, {{{3680, 89.3}, {424, 10.3}, {16, 0.4}, {0, 0.0}}}};

telemetry::TelemetrySummary summaryOf(const SummaryFigures& figures, std::vector<double> timeline, double recordedAt) {
    telemetry::TelemetrySummary summary;
    summary.averageFPS = figures.averageFPS;
    summary.medianFPS = figures.medianFPS;
    summary.low1FPS = figures.low1FPS;
    summary.low01FPS = figures.low01FPS;
    summary.framesOver16msPct = figures.framesOver16msPct;
    summary.framesOver33msPct = figures.framesOver33msPct;
    summary.frameCount = figures.frameCount;
    // The index pairs each bucket with its label, so kBucketLabels must have an entry for all four
    // bands, in the same order.
    for (std::size_t band = 0; band < figures.buckets.size(); ++band) {
        summary.buckets.push_back(
            {std::string(telemetry::kBucketLabels[band]), figures.buckets[band].first, figures.buckets[band].second});
    }
    summary.fpsTimeline = std::move(timeline);
    summary.recordedAtUnix = recordedAt;
    return summary;
}

// The timeline is written out by hand and not derived from kSummaryA: its lowest point is 56.4,
// while low1FPS is 34.7.
telemetry::TelemetrySummary summaryA(double recordedAt) {
    return summaryOf(kSummaryA,
                     {58.4, 59.8, 60.1, 59.5, 57.2, 60.0, 59.9, 58.9, 60.2, 59.7, 56.4, 58.8, 60.0, 59.4, 59.9,
                      60.1, 58.6, 59.2, 60.0, 59.6, 57.9, 59.3, 60.1, 59.8, 59.0, 58.7, 60.0, 59.5, 59.8, 59.4},
                     recordedAt);
}

telemetry::TelemetrySummary summaryB(double recordedAt) {
    // The parentheses matter: they make 24 points of 119.0, where braces would make a list of the
    // two numbers.
    return summaryOf(kSummaryB, std::vector<double>(24, 119.0), recordedAt);
}

// Each record gets a fresh random id, so two runs of the same game stay distinct.
telemetry::RunSessionRecord runRecord(std::uint32_t appID, const char* game, const char* profile,
                                      telemetry::TelemetrySummary summary) {
    return {model::Uuid::random(), appID, game, "CrossOver", profile, std::move(summary)};
}

}  // namespace

void fillShowcaseData(const ShowcaseTargets& targets) {
    optimize::OptimizerModel& optimizer = targets.optimizer;
    Histories& histories = targets.histories;
    const double now = nowUnix();
    const model::HostSnapshot& host = targets.machine.hostSnapshot();
    // The optimizer's own report wins if it has one; the literal figures serve only when it has
    // none. The value is copied, so seeding the optimizer below cannot change it, and the same
    // report heads the benchmark history.
    const model::BenchmarkReport report =
        optimizer.report()
            ? *optimizer.report()
            : showcaseReport(host, 267.6, {290.6, 276.4, 267.6, 267.0, 263.0}, 381305542.0, 0.42, 31.5, 0.4, now);
    optimizer.seedShowcase(report, profile::makeProfile(report, std::nullopt));

    // The current report comes first, then one dated two days earlier, whose 259.4 GPU figure is
    // about 3 percent below the demonstration report's 267.6.
    if (histories.benchmarkHistory().empty()) {
        histories.setBenchmarkHistory({report, showcaseReport(host, 259.4, {272.0, 261.2, 259.4, 255.1, 249.8},
                                                              374900000.0, 0.41, 30.8, 0.39, now - kTwoDays)});
    }
    // The run history is looked at only inside this branch: when a latest telemetry summary
    // exists, an empty run history stays empty. The first run and the latest summary share the
    // same figures and time, and the second run lies five hours back.
    if (!histories.latestTelemetry()) {
        histories.setLatestTelemetry(summaryA(now));
        if (histories.runHistory().empty()) {
            histories.setRunHistory(
                {runRecord(kShowcaseGameID, "Red Dead Redemption 2", "2560\u00d71440 \u00b7 FSR 2 Quality \u00b7 High",
                           summaryA(now)),
                 runRecord(kSecondShowcaseGameID, "Crab Game", "2560\u00d71440 \u00b7 Native \u00b7 120 Hz",
                           summaryB(now - kFiveHours))});
        }
    }
    if (!targets.hasOverride(kShowcaseGameID)) {
        catalogue::PerGameOverride showcase;
        showcase.resolution = "2560x1440";
        showcase.upscaleMode = "FSR 2 Balanced";
        showcase.qualityTier = "High";
        showcase.refreshRateHz = 120;
        showcase.fillScreen = true;
        targets.setOverride(kShowcaseGameID, showcase);
    }
    const std::vector<SteamGame>& games = targets.library.games();
    const auto showcaseGame =
        std::find_if(games.begin(), games.end(), [](const SteamGame& game) { return game.appID == kShowcaseGameID; });
    // Without the showcase game in the library, the selection in both models is left alone.
    if (showcaseGame != games.end()) {
        // Copied because the iterator points into the list; the copy stays valid whatever the two
        // setters do to it.
        const SteamGame chosen = *showcaseGame;
        targets.library.setSelectedGameID(chosen.appID);
        optimizer.setSelectedGame(chosen);
    }
    targets.diagnostics.fillSelfTestIfEmpty();
    targets.zentaris.prepareShowcaseFrame();
}

// Attaches a pack to each game that has no metadata and whose target exists on disk. The result is
// the whole list, unchanged games included, or nullopt when nothing was built. Of three games, one
// with metadata and one with a missing target, only the third gets a pack, yet all three come
// back.
std::optional<std::vector<importer::ImportedGame>> withPrebuiltKits(std::vector<importer::ImportedGame> games) {
    bool built = false;
    for (importer::ImportedGame& game : games) {
        if (game.metadata || !bottlesteam::existsAt(game.targetPath)) continue;
        game.metadata = kit::buildPack(game, false).toJson();
        built = true;
    }
    if (!built) return std::nullopt;
    return games;
}

}  // namespace tolvane::app::shots
