#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tolvane::telemetry {

class PiecedValues;

// The performance HUD writes lines such as "... metal-HUD: <f0>,<f1>,<f2>,<ms>,<x>,<ms>,<x>,..." into the launch
// log. Two readers of those lines exist and differ in two ways, so both are parameters of the one reader.
enum class MarkerChoice {
    FirstInLine,  // the payload starts after the first marker of a line
    LastInLine,   // the payload starts after the last marker of a line
};

enum class LineBreaks {
    LineFeedOnly,      // only "\n" ends a line (a carriage return alone does not)
    AllUnicodeBreaks,  // LF, VT, FF, CR, CR LF, U+0085, U+2028 and U+2029 each end a line
};

struct HUDLogRules {
    MarkerChoice marker;
    LineBreaks lineBreaks;
};

// The run measurement reads the first marker and breaks lines at every Unicode line break.
inline constexpr HUDLogRules kRunMeasurementRules{MarkerChoice::FirstInLine, LineBreaks::AllUnicodeBreaks};
// The telemetry summary reads the last marker and breaks lines at line feeds only.
inline constexpr HUDLogRules kTelemetrySummaryRules{MarkerChoice::LastInLine, LineBreaks::LineFeedOnly};

inline constexpr std::string_view kHUDMarker = "metal-HUD:";

// A frame time (ms) counts as a sample when it is finite, above 0.5 and below 5000: whatever reader found it.
bool isFrameTimeSample(double ms);

// Hands every frame time (ms) of the log's HUD lines to `onFrameTime`, in log order. The payload is cut at commas
// into fields 0, 1, ...; fields 3, 5, 7, ... are frame times, each taken only when the field after it exists. A
// taken field is a sample when, trimmed of white space, it reads as a finite number above 0.5 and below 5000.
// One pass over the text; lines without the marker are skipped without being split.
// Long logs are read in pieces on several threads; `onFrameTime` still runs on the calling thread, in log order.
void forEachFrameTime(std::string_view log, const HUDLogRules& rules, const std::function<void(double)>& onFrameTime);

// The same with the number of pieces chosen by the caller (1 reads the whole log on the calling thread).
void forEachFrameTimeInPieces(std::string_view log, const HUDLogRules& rules,
                              const std::function<void(double)>& onFrameTime, std::size_t pieces);

// The same frame times handed to `samples` piece by piece, each piece's on the thread that reads it.
void readFrameTimes(std::string_view log, const HUDLogRules& rules, PiecedValues& samples, std::size_t pieces);

}  // namespace tolvane::telemetry
