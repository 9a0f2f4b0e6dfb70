#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/import/ImportedGame.h"
#include "core/catalogue/PerGameOverride.h"

namespace tolvane::app {
class Histories;
class MachineFacts;
class SteamLibrary;
namespace diagnostics {
class DiagnosticsActions;
}
namespace emulation {
class ZentarisEngine;
}
namespace optimize {
class OptimizerModel;
}
}  // namespace tolvane::app

// The screenshot run's sample content, so its pages have something to show.
namespace tolvane::app::shots {

// What the sample content fills, each part with its owner.
struct ShowcaseTargets {
    optimize::OptimizerModel& optimizer;
    Histories& histories;
    const MachineFacts& machine;
    SteamLibrary& library;
    diagnostics::DiagnosticsActions& diagnostics;
    emulation::ZentarisEngine& zentaris;
    // Whether a game has an override, and the setting of one (its owner decides when it is persisted).
    std::function<bool(std::uint32_t appID)> hasOverride;
    std::function<void(std::uint32_t appID, const catalogue::PerGameOverride&)> setOverride;
};

// Fills what is empty with demonstration data: a benchmark report and the profile derived from it (the
// optimizer's own report wins), a benchmark history of two reports, the latest frame-rate summary with two runs, a
// per-game override for 1174180, that game selected when the library has it, the self-test's lines and the
// emulation host's demonstration frames. Nothing of it is written to any file.
void fillShowcaseData(const ShowcaseTargets& targets);

// The games with the asset kit built for every one without one whose target exists; none when none was built.
std::optional<std::vector<importer::ImportedGame>> withPrebuiltKits(std::vector<importer::ImportedGame> games);

}  // namespace tolvane::app::shots
