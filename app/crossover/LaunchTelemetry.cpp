#include "app/crossover/LaunchTelemetry.h"

#include <chrono>
#include <string>

#include "app/paths/Paths.h"
#include "core/patchers/FileSystem.h"

namespace tolvane::app::CrossOverEngine {

namespace {

double secondsSinceEpoch(std::chrono::system_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

double modificationTime(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return secondsSinceEpoch(std::chrono::system_clock::now());
    return secondsSinceEpoch(std::chrono::file_clock::to_sys(written));
}

}  // namespace

std::optional<telemetry::TelemetrySummary> lastRunTelemetry(const std::optional<std::filesystem::path>& log) {
    const std::filesystem::path file = log.value_or(Paths::lastLaunchLog());
    std::string text;
    try {
        text = patchers::localFileSystem().readText(file);
    } catch (const std::exception&) {
        return std::nullopt;  // no launch yet, unreadable, or not UTF-8
    }
    return telemetry::parseTelemetryLog(text, modificationTime(file));
}

std::optional<telemetry::RunMeasurement> lastRunMeasurement(const std::optional<std::filesystem::path>& log) {
    const auto summary = lastRunTelemetry(log);
    if (!summary) return std::nullopt;
    return telemetry::RunMeasurement{summary->averageFPS, summary->low1FPS,
                                     static_cast<std::int64_t>(summary->frameCount), summary->recordedAtUnix};
}

}  // namespace tolvane::app::CrossOverEngine
