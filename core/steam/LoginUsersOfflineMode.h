#pragma once

#include <string>
#include <string_view>

namespace tolvane::steam {

// loginusers.vdf rewritten so that Steam starts the active account offline (or online) without its offline
// warning. Only the active account's WantsOfflineMode and SkipOfflineModeWarning lines change or are added
// before its closing brace; every other byte (line ends, byte order mark, spacing, other accounts) stays.
// The caller must not write the result while Steam runs: Steam rewrites the file on exit.
std::string patchingOfflineMode(std::string_view vdfText, bool offline);

}  // namespace tolvane::steam
