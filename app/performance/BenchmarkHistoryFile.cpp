/*
 * Converts the benchmark history between its state file and reports through the shared list
 * helpers; encoding only returns the text, and storing it is left to the caller.
 */
#include "app/performance/BenchmarkHistoryFile.h"

#include "app/files/StateFileLists.h"

namespace tolvane::app::statefiles {

std::vector<model::BenchmarkReport> loadBenchmarkHistory(const std::filesystem::path& file) {
    return loadList<model::BenchmarkReport>(
        file, [](const json::JsonValue& entry) { return model::BenchmarkReport::fromJson(entry, kStateFileDates); });
}

std::string encodeBenchmarkHistory(const std::vector<model::BenchmarkReport>& history) { return encodeList(history); }

}  // namespace tolvane::app::statefiles
