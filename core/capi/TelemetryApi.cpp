/*
 * Summarises a frame-time log as JSON and tests whether a command line belongs to a given
 * executable.
 */
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/telemetry/ProcessMatcher.h"
#include "core/telemetry/TelemetrySummary.h"

using namespace tolvane;

extern "C" {

char* tolvane_parse_telemetry_json(const char* log_text, double recorded_at_unix) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        const auto log = capi::readText(log_text);
        if (!log) return nullptr;
        const auto summary = telemetry::parseTelemetryLog(*log, recorded_at_unix);
        // A log without enough usable data gives null, just like an absent one.
        return summary ? capi::handOutJson(telemetry::toJson(*summary)) : nullptr;
    });
}

bool tolvane_process_matches(const char* command_line, const char* executable_name) {
    return capi::guarded(false, [&] {
        const auto line = capi::readText(command_line);
        const auto name = capi::readText(executable_name);
        // Both texts must be readable; an absent name matches nothing.
        return line && name && telemetry::processMatches(*line, *name);
    });
}
}
