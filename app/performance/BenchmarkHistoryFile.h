#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/BenchmarkReport.h"

// The benchmark history in the support folder, the latest runs first, as a state file list.
namespace tolvane::app::statefiles {

inline constexpr const char* kBenchmarkHistoryFile = "benchmark-history.json";
inline constexpr std::size_t kBenchmarkHistoryLimit = 25;

std::vector<model::BenchmarkReport> loadBenchmarkHistory(const std::filesystem::path& file);
std::string encodeBenchmarkHistory(const std::vector<model::BenchmarkReport>& history);

}  // namespace tolvane::app::statefiles
