#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The first step of the setup tour: where the program runs from, which Windows engine is there and how many Steam
// games were found, as the four tiles of the road and the four readiness rows. Worked out afresh from the facts
// each time the step is drawn.
namespace tolvane::app::tutorial {

struct InstallFacts {
    // The running program lies inside the install folder.
    bool installed = false;
    // Steam's executable exists in the chosen CrossOver bottle.
    bool crossOverReady = false;
    // The Whisky tool is an executable file.
    bool whiskyReady = false;
    std::string bottleName;
    std::size_t gameCount = 0;
};

// CrossOver first, then Whisky.
bool hasAnyEngine(const InstallFacts& facts);
// "CrossOver", "Whisky" or "Needed".
std::string_view engineShortLabel(const InstallFacts& facts);

// Whether `programPath` lies inside `installFolder` (a plain, case-sensitive comparison of the start of the path
// with the folder and a slash, so a folder merely starting with the same name does not count).
bool liesInside(std::string_view programPath, std::string_view installFolder);

// A verdict: done (true), missing (false) or none.
using Verdict = std::optional<bool>;

struct FlowTile {
    std::string_view symbol;
    std::string title;
    std::string detail;
    Verdict ok;
};
std::array<FlowTile, 4> flowTiles(const InstallFacts& facts);

struct ReadinessRow {
    std::string_view symbol;
    std::string title;
    std::string detail;
    Verdict ok;
};
std::array<ReadinessRow, 4> readinessRows(const InstallFacts& facts);

// The title of the readiness row of a missing engine, also the launch step's badge without Steam.
std::string missingEngineText();

}  // namespace tolvane::app::tutorial
