#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/steam/TextVdf.h"

namespace tolvane::steam {

// The "steamapps" folders that libraryfolders.vdf lists, as host paths inside the bottle, each once in the
// order of first appearance. Both layouts of the file are read: "path" keys anywhere, and the older numbered
// keys whose value looks like a path. Nothing is checked on disk. `breaks` is the line convention of the
// caller (the C readers cut at line feeds, the application at every line end).
std::vector<std::string> parseLibrarySteamappsDirs(std::string_view vdfText, std::string_view bottlePath,
                                                   LineBreaks breaks);

}  // namespace tolvane::steam
