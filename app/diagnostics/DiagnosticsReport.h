#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/model/GameProfile.h"
#include "core/model/HostSnapshot.h"
#include "core/telemetry/TelemetrySummary.h"

// The support report that "Copy Full Diagnostics" puts on the clipboard.
namespace tolvane::app::diagnostics {

struct BridgeState {
    int port = 0;
    std::string bonjourName;        // empty while the listener is not announced
    std::string unannouncedReason;  // why not, then
};

struct ReportFacts {
    std::string version;        // empty reads "?"
    std::string kernelRelease;  // the running kernel's release
    model::HostSnapshot host;
    std::string engineLabel;
    std::size_t games = 0;
    std::size_t playableGames = 0;
    std::size_t downloadingGames = 0;
    std::optional<model::GameProfile> profile;
    std::optional<telemetry::TelemetrySummary> lastRun;
    // While the companion bridge listens. Its pairing code is never part of the report.
    std::optional<BridgeState> bridge;
    // The activity log; its last 12 non-empty lines close the report.
    std::string log;
};

// One line a fact, joined with line feeds: version, system, host, engine, games, the profile and the last run when
// there are ones, the bridge, then "log: " and each of the log's last lines.
std::string diagnosticsReport(const ReportFacts& facts);

}  // namespace tolvane::app::diagnostics
