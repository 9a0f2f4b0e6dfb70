#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/telemetry/RunSessionRecord.h"

// The telemetry archive's runs in the support folder, as a state file list.
namespace tolvane::app::statefiles {

inline constexpr const char* kRunHistoryFile = "telemetry-history.json";

std::vector<telemetry::RunSessionRecord> loadRunHistory(const std::filesystem::path& file);
std::string encodeRunHistory(const std::vector<telemetry::RunSessionRecord>& history);

}  // namespace tolvane::app::statefiles
