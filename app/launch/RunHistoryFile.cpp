/*
 * Binds the shared state-file list reader and writer to run records, decoding each entry with the
 * date form that state files use.
 */
#include "app/launch/RunHistoryFile.h"

#include "app/files/StateFileLists.h"

namespace tolvane::app::statefiles {

std::vector<telemetry::RunSessionRecord> loadRunHistory(const std::filesystem::path& file) {
    return loadList<telemetry::RunSessionRecord>(file, [](const json::JsonValue& entry) {
        return telemetry::RunSessionRecord::fromJson(entry, kStateFileDates);
    });
}

std::string encodeRunHistory(const std::vector<telemetry::RunSessionRecord>& history) { return encodeList(history); }

}  // namespace tolvane::app::statefiles
