#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tolvane::telemetry {

class PiecedValues;

// MangoHud's frame log is a CSV file: a few lines of system facts, in newer versions a "FRAME METRICS" rule,
// then a header row naming the columns ("fps,frametime,...,elapsed") and one row a frame. The frame time column
// is in microseconds in the 0.6 series and in milliseconds later; the unit is told from the first row whose
// frame rate and frame time agree with one of the two.
inline constexpr std::size_t kLargestMangoHudLog = 200u << 20;

struct MangoHudLogRead {
    bool headerFound = false;
    std::size_t rows = 0;         // rows after the header, blank lines left out
    std::size_t skippedRows = 0;  // rows without a readable frame time, a cut last row among them
};

// Hands the frame time (ms) of every frame row to `onFrameTime`, in log order, when it is a sample by the same
// rule as the HUD lines' frame times. Only the first `kLargestMangoHudLog` bytes are read; a row cut there is
// skipped.
MangoHudLogRead forEachMangoHudFrameTime(std::string_view csv, const std::function<void(double)>& onFrameTime);

// The same frame times handed to `samples` piece by piece, the frame rows read in `pieces` pieces on as many
// threads (1 reads them on the calling thread).
MangoHudLogRead readMangoHudFrameTimes(std::string_view csv, PiecedValues& samples, std::size_t pieces);

}  // namespace tolvane::telemetry
