// Feeds arbitrary bytes to the MangoHud frame log reader; what it hands on must be samples, and its counts must
// hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/telemetry/HUDLogReader.h"
#include "core/telemetry/MangoHudLogReader.h"
#include "core/telemetry/TelemetrySummary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view csv(reinterpret_cast<const char*>(data), size);
    std::size_t frames = 0;
    const auto read = tolvane::telemetry::forEachMangoHudFrameTime(csv, [&frames](double ms) {
        if (!tolvane::telemetry::isFrameTimeSample(ms)) std::abort();
        ++frames;
    });
    if (read.skippedRows > read.rows || frames > read.rows - read.skippedRows) std::abort();
    if (!read.headerFound && read.rows != 0) std::abort();
    const auto summary = tolvane::telemetry::parseMangoHudLog(csv, 0);
    if (summary && (summary->frameCount > frames || summary->buckets.size() != 4)) std::abort();
    return 0;
}
