#pragma once

#include <optional>
#include <string_view>

namespace tolvane::host {

// The number a field of this process's status (/proc/self/status) holds: "VmRSS:" and "VmHWM:" in kB,
// "Threads:" a count. Nothing where the system keeps no such file or the field is missing.
std::optional<long> ownStatusFigure(std::string_view field);

// The figure of `field` in the text of a status file, as above.
std::optional<long> statusFigure(std::string_view status, std::string_view field);

}  // namespace tolvane::host
