/*
 * Answers one benchmark request on the calling thread: it looks for a running game, measures
 * through the runtime, stores the derived profile in the defaults and builds a JSON answer. A
 * running game ends the call before anything is measured or stored.
 */
#include "app/optimize/CompanionBenchmark.h"

#include <algorithm>

#include "app/settings/Defaults.h"

namespace tolvane::app::optimize {

json::JsonValue companionBenchmark(OptimizerRuntime& runtime,
                                   const std::function<void(model::BenchmarkReport)>& record) {
    const std::vector<SteamGame> games = runtime.games();
    const auto running =
        std::ranges::find_if(games, [&runtime](const SteamGame& game) { return runtime.isGameRunning(game); });
    json::JsonValue answer = json::JsonValue::object();
    if (running != games.end()) {
        answer.add("error", (running->name + QStringLiteral(" is running; close it before measuring.")).toStdString());
        return answer;
    }
    auto [report, profile] = runtime.benchmark();
    Defaults::write(prefs::kLastProfile, profile.toJson());
    json::JsonValue derived = json::JsonValue::object();
    derived.add("resolution", profile.resolution);
    derived.add("upscaleMode", profile.upscaleMode);
    derived.add("qualityTier", profile.qualityTier);
    derived.add("refreshRateHz", profile.refreshRateHz);
    // A report without a graphics figure is answered as 0.0, so the member is present in every
    // successful answer.
    answer.add("gpuGFLOPs", report.gpuGFLOPs.value_or(0.0));
    answer.add("cpuFloatGFLOPs", report.cpuFloatGFLOPs);
    answer.add("memoryGBps", report.memoryGBps);
    answer.add("profile", std::move(derived));
    // Comes last because the report is moved away here.
    record(std::move(report));
    return answer;
}

}  // namespace tolvane::app::optimize
