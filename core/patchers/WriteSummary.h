#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/patchers/FileSystem.h"

namespace tolvane::patchers {

// The parts with `separator` between each two of them.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

// The line a successful write of a settings file reports: "Wrote <count> [<label> ]settings", the notes, then
// "backup <file name>", joined by " · ".
std::string writeSummary(std::size_t changedCount, std::string_view label, const std::vector<std::string>& notes,
                         const Path& backup);

}  // namespace tolvane::patchers
