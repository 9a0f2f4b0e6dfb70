#pragma once

#include <string_view>

namespace tolvane::telemetry {

// Whether one line of a process listing runs the given game executable. The name must stand as a whole word of
// the line: after the start, white space, a path separator or a quote, and before the end, white space or a
// quote. Lines whose program is a search, viewer or editor tool (grep RDR2.exe, vim RDR2.exe) never match, so
// a watcher does not mistake them for the game. Letter case is folded in ASCII.
bool processMatches(std::string_view commandLine, std::string_view executableName);

}  // namespace tolvane::telemetry
