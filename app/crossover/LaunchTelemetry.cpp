#include "app/crossover/LaunchTelemetry.h"

#include <chrono>
#include <string>
#include <system_error>

#include "app/paths/Paths.h"
#include "core/files/FileTimes.h"
#include "core/files/WholeFile.h"
#include "core/patchers/FileSystem.h"
#include "core/telemetry/MangoHudLogReader.h"

namespace tolvane::app::CrossOverEngine {

namespace {

namespace fs = std::filesystem;

double secondsSinceEpoch(std::chrono::system_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// A file's date for the summary: its last write, or now when that cannot be read.
double dateOf(const fs::path& file) {
    return secondsSinceEpoch(files::modificationTime(file).value_or(std::chrono::system_clock::now()));
}

bool isFrameLog(const fs::path& file) {
    const std::string name = file.filename().string();
    return file.extension() == ".csv" && !name.ends_with("_summary.csv");
}

// The newest frame log in `folder` written since the launch log was made (the run's start), or any newest one
// where the file system does not record when the launch log was made.
std::optional<fs::path> frameLogOfTheRun(const fs::path& folder, const fs::path& launchLog) {
    const auto runStart = files::creationTime(launchLog);
    std::optional<fs::path> newest;
    std::chrono::system_clock::time_point newestTime;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (!isFrameLog(entry->path()) || !entry->is_regular_file(error)) continue;
        const auto written = files::modificationTime(entry->path());
        if (!written || (runStart && *written < *runStart)) continue;
        if (!newest || *written > newestTime) {
            newest = entry->path();
            newestTime = *written;
        }
    }
    return newest;
}

}  // namespace

std::optional<telemetry::TelemetrySummary> lastRunTelemetry(const std::optional<fs::path>& log,
                                                            const std::optional<fs::path>& frameLogFolder) {
    const fs::path file = log.value_or(Paths::lastLaunchLog());
    std::string text;
    try {
        text = patchers::localFileSystem().readText(file);
    } catch (const std::exception&) {
        std::error_code error;
        if (!fs::exists(file, error)) return std::nullopt;  // no launch yet
        // The game's own output, which it writes into the log, need not be text; the log still dates the run.
    }
    if (auto summary = telemetry::parseTelemetryLog(text, dateOf(file))) return summary;
    // No HUD lines in Wine's output: the frame log MangoHud wrote of the same run, if any.
    const auto frameLog = frameLogOfTheRun(frameLogFolder.value_or(Paths::frameLogs()), file);
    if (!frameLog) return std::nullopt;
    const auto csv = files::readWholeFile(*frameLog, telemetry::kLargestMangoHudLog);
    if (!csv) return std::nullopt;
    return telemetry::parseMangoHudLog(*csv, dateOf(*frameLog));
}

fs::path frameLogFolderMade() {
    const fs::path folder = Paths::frameLogs();
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

std::optional<telemetry::RunMeasurement> lastRunMeasurement(const std::optional<fs::path>& log) {
    const auto summary = lastRunTelemetry(log);
    if (!summary) return std::nullopt;
    return telemetry::RunMeasurement{summary->averageFPS, summary->low1FPS,
                                     static_cast<std::int64_t>(summary->frameCount), summary->recordedAtUnix};
}

}  // namespace tolvane::app::CrossOverEngine
