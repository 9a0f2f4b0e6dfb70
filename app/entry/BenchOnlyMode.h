#pragma once

#include <cstdio>
#include <string>

#include "core/model/BenchmarkReport.h"
#include "core/model/GameProfile.h"

// The headless benchmark of the application entry: measure, derive the profile, print both, exit. It runs
// before any application object exists, so it needs no display and touches no file of the support folder.
namespace tolvane::app {

// True only for the exact text "1" ("true", "01", " 1" and the empty text do not count).
bool isSwitchOn(const char* value);

// One JSON object with the members "profile" and "report", pretty-printed with sorted keys, the report's date in
// ISO 8601, followed by a newline.
std::string benchOnlyDocument(const model::BenchmarkReport& report, const model::GameProfile& profile);

// Runs the benchmark with a 55 s budget, a 256 MiB buffer and 3 iterations, derives the profile and writes the
// document to `out`. The exit status of the mode: always 0.
int runBenchOnly(std::FILE* out);

}  // namespace tolvane::app
