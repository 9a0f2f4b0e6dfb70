/*
 * Runs the benchmark, derives a game profile from its report and prints both as one JSON document.
 * Building the document is separate from measuring, so it works on any given report and profile.
 */
#include "app/entry/BenchOnlyMode.h"

#include <cstring>

#include "core/benchmark/Benchmark.h"
#include "core/json/JsonWriter.h"
#include "core/profile/ProfileEngine.h"

namespace tolvane::app {

// The null check must come first: getenv gives null for an unset variable, and strcmp may not
// receive it.
bool isSwitchOn(const char* value) { return value != nullptr && std::strcmp(value, "1") == 0; }

std::string benchOnlyDocument(const model::BenchmarkReport& report, const model::GameProfile& profile) {
    json::JsonValue document = json::JsonValue::object();
    document.add("report", report.toJson(model::DateForm::iso8601));
    document.add("profile", profile.toJson());
    return document.to_json_string(json::WriteOptions{.pretty = true, .sortKeys = true}) + "\n";
}

int runBenchOnly(std::FILE* out) {
    // The buffer size is in bytes: 256 × 1024 × 1024 = 268,435,456.
    const model::BenchmarkReport report =
        benchmark::runBenchmark(benchmark::BenchmarkOptions::clamped(55, 268'435'456, 3));
    const model::GameProfile profile = profile::makeProfile(report, std::nullopt);
    const std::string document = benchOnlyDocument(report, profile);
    std::fwrite(document.data(), 1, document.size(), out);
    std::fflush(out);
    return 0;
}

}  // namespace tolvane::app
